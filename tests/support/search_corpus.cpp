// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/search_corpus.h"

#include <cstring>
#include <unordered_set>

namespace {

constexpr double WASTE_LIMIT = 6.88;
constexpr double ENDGAME_LIMIT = 6.77;

class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % uint64_t(n)); }

private:
    uint64_t s_;
};

// A local copy of the table and the rules, enough to play a game forward.
struct Table {
    uint8_t rank[53], suit[53], faceDown[53];
    uint8_t piles[PILE_COUNT][53];
    uint8_t count[PILE_COUNT];
    bool drawOne, thoughtful;
    PlayStyle style = PlayStyle::Random;
    int recycles = 0;

    int top(int p) const { return piles[p][count[p]]; }
    void push(int c, int p) { piles[p][++count[p]] = uint8_t(c); }
    int pop(int p) { return piles[p][count[p]--]; }
    bool otherColour(int a, int b) const { return ((suit[a] + suit[b]) & 1) != 0; }
    int wastePile() const {
        return count[WASTE_3] ? WASTE_3 : count[WASTE_2] ? WASTE_2 : count[WASTE] ? WASTE : NONE;
    }

    void deal(Rng& rng) {
        uint8_t face[53];
        for (int c = 1; c <= 52; ++c) face[c] = uint8_t(c);
        for (int c = 52; c > 1; --c) {
            const int k = 1 + rng.below(c);
            const uint8_t t = face[c];
            face[c] = face[k];
            face[k] = t;
        }
        std::memset(count, 0, sizeof count);
        std::memset(piles, 0, sizeof piles);
        for (int c = 1; c <= 52; ++c) {
            rank[c] = uint8_t((face[c] - 1) % 13 + 1);
            suit[c] = uint8_t((face[c] - 1) / 13);
        }
        for (int c = 1; c <= 24; ++c) {
            push(c, STOCK);
            faceDown[c] = 1;
        }
        int next = 25;
        for (int k = 1; k <= 7; ++k)
            for (int i = 1; i <= k; ++i) {
                push(next, COLUMN_1 + k - 1);
                faceDown[next] = (!thoughtful && i < k) ? 1 : 0;
                ++next;
            }
    }

    bool fitsFoundation(int x, int f) const {
        return count[f] == 0 ? rank[x] == 1 : suit[top(f)] == suit[x] && rank[top(f)] + 1 == rank[x];
    }
    bool fitsColumn(int x, int c) const {
        return count[c] == 0 ? rank[x] == 13
                             : !faceDown[top(c)] && rank[top(c)] == rank[x] + 1 && otherColour(top(c), x);
    }
    bool validRun(int s, int p) const {
        if (!thoughtful) return true;
        for (int k = count[s]; k > p; --k)
            if (rank[piles[s][k - 1]] != rank[piles[s][k]] + 1 || !otherColour(piles[s][k - 1], piles[s][k]))
                return false;
        return true;
    }
    void moveRun(int s, int p, int t) {
        const int n = count[s];
        for (int k = p; k <= n; ++k) push(piles[s][k], t);
        count[s] = uint8_t(p - 1);
    }

    void draw() {
        if (drawOne) {
            const int c = pop(STOCK);
            faceDown[c] = 0;
            push(c, WASTE);
            return;
        }
        for (int p : {WASTE_2, WASTE_3})
            if (count[p]) push(pop(p), WASTE);
        for (int p : {WASTE, WASTE_2, WASTE_3}) {
            if (count[STOCK] == 0) break;
            const int c = pop(STOCK);
            faceDown[c] = 0;
            push(c, p);
        }
    }

    void recycle() {
        for (int p : {WASTE_3, WASTE_2})
            if (count[p]) push(pop(p), STOCK);
        while (count[WASTE]) push(pop(WASTE), STOCK);
        for (int i = 1; i <= count[STOCK]; ++i) faceDown[piles[STOCK][i]] = 1;
        ++recycles;
    }

    void turnUpColumnTops() {
        for (int c = COLUMN_1; c <= COLUMN_7; ++c)
            if (count[c] && faceDown[top(c)]) faceDown[top(c)] = 0;
    }

    struct Move {
        int from, pos, to, weight;
        bool progress;  // a card leaves the stock-and-waste cycle, goes up, or is uncovered
    };

    // Every legal move with a weight: foundation moves, waste plays and moves that uncover or free a
    // card are liked; other shuffling of runs between columns, drawing and taking cards back from
    // the foundations less.
    std::vector<Move> moves() const {
        std::vector<Move> out;
        const int w = wastePile();
        if (w != NONE) {
            const int x = top(w);
            for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f)
                if (fitsFoundation(x, f)) out.push_back({w, count[w], f, 40, true});
            for (int c = COLUMN_1; c <= COLUMN_7; ++c)
                if (fitsColumn(x, c)) out.push_back({w, count[w], c, 24, true});
        }
        for (int s = COLUMN_1; s <= COLUMN_7; ++s) {
            if (!count[s]) continue;
            for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f)
                if (!faceDown[top(s)] && fitsFoundation(top(s), f)) out.push_back({s, count[s], f, 40, true});
            for (int p = count[s]; p >= 1; --p) {
                const int u = piles[s][p];
                if (faceDown[u] || !validRun(s, p)) continue;
                if (rank[u] == 13 && p == 1) continue;
                const int under = p > 1 ? piles[s][p - 1] : 0;
                const bool uncovers = under && faceDown[under];
                bool frees = !under;
                if (under && !uncovers) {
                    for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f) frees = frees || fitsFoundation(under, f);
                    if (w != NONE) frees = frees || (rank[under] == rank[top(w)] + 1 && otherColour(under, top(w)));
                }
                for (int t = COLUMN_1; t <= COLUMN_7; ++t)
                    if (t != s && fitsColumn(u, t))
                        out.push_back({s, p, t, uncovers ? 30 : frees ? 14 : 2, uncovers});
            }
        }
        for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f)
            if (count[f])
                for (int c = COLUMN_1; c <= COLUMN_7; ++c)
                    if (fitsColumn(top(f), c)) out.push_back({f, count[f], c, 1, false});
        if (count[STOCK]) out.push_back({STOCK, 0, WASTE, 10, false});
        else if (w != NONE && recycles < 6) out.push_back({WASTE, 0, STOCK, 6, false});
        return out;
    }

    // Plays one random move by weight, never straight back where the last move came from; false
    // when there is none. Sets progress when the move got the game further.
    bool playOne(Rng& rng, bool& progress) {
        std::vector<Move> ms = moves();
        std::erase_if(ms, [&](const Move& m) {
            return m.from >= FOUNDATION_1 && m.to == lastFrom && piles[m.from][m.pos] == lastCard;
        });
        int total = 0;
        for (const Move& m : ms) total += m.weight;
        if (total == 0) return false;
        int pick = rng.below(total);
        for (const Move& m : ms) {
            if ((pick -= m.weight) >= 0) continue;
            play(m);
            progress = m.progress;
            return true;
        }
        return false;
    }
    int lastFrom = NONE, lastCard = 0;

    void play(const Move& m) {
        lastFrom = m.from;
        lastCard = m.pos ? piles[m.from][m.pos] : 0;
        if (m.from == STOCK) draw();
        else if (m.to == STOCK) recycle();
        else moveRun(m.from, m.pos, m.to);
        if (!thoughtful) turnUpColumnTops();
    }

    bool stockAndWasteEmpty() const {
        return count[STOCK] == 0 && count[WASTE] == 0 && count[WASTE_2] == 0 && count[WASTE_3] == 0;
    }

    // The blunder that gets an endgame stuck, if one move makes it so: stuck as far as a search of
    // bounded size can tell (a bound, not a time limit, keeps the corpus the same on every machine).
    bool blunder(StateSearch& guide) {
        for (const Move& m : moves()) {
            Table after = *this;
            after.play(m);
            if (guide.run(after.copy(), SearchGoal::Endgame, 1e9) == 1) {
                play(m);
                return true;
            }
        }
        return false;
    }

    // Auto-play's habits: face-down column tops turned (Klondike), then passes over the three waste
    // piles and the columns, each top card a foundation accepts sent up, until a pass sends
    // nothing. An ace goes to its suit's foundation when that is empty, else to the first empty
    // one. Calls sent() after each card.
    template <class Sent>
    void autoPlay(Sent sent) {
        for (bool any = true; any;) {
            if (!thoughtful) turnUpColumnTops();
            any = false;
            for (int p = WASTE; p <= COLUMN_7; p = p == WASTE_3 ? COLUMN_1 : p + 1) {
                if (!count[p] || faceDown[top(p)]) continue;
                if ((p == WASTE && count[WASTE_2]) || (p == WASTE_2 && count[WASTE_3])) continue;
                const int x = top(p);
                int to = NONE;
                if (rank[x] == 1) {
                    to = count[FOUNDATION_1 + suit[x]] == 0 ? FOUNDATION_1 + suit[x] : NONE;
                    for (int f = FOUNDATION_1; f <= FOUNDATION_4 && to == NONE; ++f)
                        if (count[f] == 0) to = f;
                } else {
                    for (int f = FOUNDATION_1; f <= FOUNDATION_4 && to == NONE; ++f)
                        if (fitsFoundation(x, f)) to = f;
                }
                if (to == NONE) continue;
                push(pop(p), to);
                lastFrom = p;
                lastCard = x;
                any = true;
                sent();
            }
        }
    }

    SearchCopy copy() const {
        SearchCopy c;
        std::memcpy(c.piles, piles, sizeof c.piles);
        std::memcpy(c.pileCount, count, sizeof c.pileCount);
        std::memcpy(c.faceDown, faceDown, sizeof c.faceDown);
        std::memcpy(c.rank, rank, sizeof c.rank);
        std::memcpy(c.suit, suit, sizeof c.suit);
        c.faceDown[0] = c.rank[0] = c.suit[0] = 0;
        c.thoughtful = thoughtful;
        return c;
    }
};

}  // namespace

double CorpusPosition::limitSeconds() const { return goal == SearchGoal::Endgame ? ENDGAME_LIMIT : WASTE_LIMIT; }

std::string CorpusPosition::describe() const {
    const char* played = style == PlayStyle::AutoPlay ? " with auto-play" : style == PlayStyle::ToTheEnd ? " to the end" : "";
    return std::string(thoughtful ? "Thoughtful" : "Klondike") + (drawOne ? " Draw One" : " Draw Three") +
           (goal == SearchGoal::Endgame ? ", endgame" : ", waste card") + ", deal " + std::to_string(deal) + played +
           ", move " + std::to_string(move);
}

namespace {

void playDeal(uint32_t d, PlayStyle style, const CorpusOptions& options, StateSearch& guide,
              std::vector<CorpusPosition>& out, std::unordered_set<std::string>& seen) {
    // Each deal has its own generator, so any deal can be played alone; the random style keeps the
    // generator the corpus always had.
    Rng rng(options.seed * 0x9E3779B97F4A7C15ull + d + (uint64_t(style) << 32));
    Table t;
    t.thoughtful = (d & 1) != 0;
    t.drawOne = (d & 2) == 0;
    t.style = style;
    t.deal(rng);
    const bool toTheEnd = style == PlayStyle::ToTheEnd;
    const int maxMoves = options.maxMoves, stallMoves = options.stallMoves;
    int m = 0;
    int stuckMovesLeft = -1;  // played to the end: moves still taken once the endgame is stuck
    // Where the game would start a search, now and then (every endgame when played to the end).
    auto sample = [&] {
        const bool stockAndWasteEmpty = t.stockAndWasteEmpty();
        if (toTheEnd) {
            if (!stockAndWasteEmpty) return;
            if (stuckMovesLeft < 0) {
                if (guide.run(t.copy(), SearchGoal::Endgame, 1e9) != 1) return;
                stuckMovesLeft = 6;  // a stuck endgame stays stuck: a few more of it are enough
            }
        } else if (rng.below(options.sampleEvery) != 0) {
            return;
        }
        if (!stockAndWasteEmpty && t.wastePile() == NONE) return;  // no search would start
        CorpusPosition pos;
        pos.copy = t.copy();
        pos.goal = stockAndWasteEmpty ? SearchGoal::Endgame : SearchGoal::WasteCard;
        // The same search twice adds nothing: key on what the search reads.
        std::string key(1, char(pos.goal));
        for (int p = FOUNDATION_1; p <= COLUMN_7; ++p) {
            key += char(t.count[p]);
            for (int i = 1; i <= t.count[p]; ++i) key += char(t.piles[p][i] | t.faceDown[t.piles[p][i]] << 7);
        }
        const int w = t.wastePile();
        key += char(w == NONE ? 0 : t.top(w));
        if (!seen.insert(key).second) return;
        pos.drawOne = t.drawOne;
        pos.thoughtful = t.thoughtful;
        pos.style = style;
        pos.deal = d;
        pos.move = m;
        out.push_back(pos);
    };
    auto won = [&] {
        int onFoundations = 0;
        for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f) onFoundations += t.count[f];
        return onFoundations == 52;
    };
    int sinceProgress = 0;
    for (; m <= maxMoves && sinceProgress < stallMoves && stuckMovesLeft != 0; ++m) {
        bool progress = false;
        if (m > 0) {
            if (!t.playOne(rng, progress)) break;
            if (stuckMovesLeft > 0) --stuckMovesLeft;
        }
        sinceProgress = progress ? 0 : sinceProgress + 1;
        if (won()) break;
        sample();
        if (style == PlayStyle::AutoPlay)
            t.autoPlay([&] {
                sinceProgress = 0;
                ++m;
                if (!won()) sample();
            });
        if (won()) break;
    }
}

}  // namespace

std::vector<CorpusPosition> buildSearchCorpus(const CorpusOptions& options) {
    std::vector<CorpusPosition> out;
    std::unordered_set<std::string> seen;
    StateSearch guide(size_t(2) << 20);
    for (int d = 0; d < options.deals; ++d) playDeal(uint32_t(d), PlayStyle::Random, options, guide, out, seen);
    for (uint32_t d : options.extraDeals) playDeal(d, PlayStyle::Random, options, guide, out, seen);
    for (int d = 0; d < options.autoPlayDeals; ++d) playDeal(uint32_t(d), PlayStyle::AutoPlay, options, guide, out, seen);
    for (uint32_t d : options.endgameDeals) playDeal(d, PlayStyle::ToTheEnd, options, guide, out, seen);
    return out;
}
