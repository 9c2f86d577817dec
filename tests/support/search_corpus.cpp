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
            lastFrom = m.from;
            lastCard = m.pos ? piles[m.from][m.pos] : 0;
            if (m.from == STOCK) draw();
            else if (m.to == STOCK) recycle();
            else moveRun(m.from, m.pos, m.to);
            if (!thoughtful) turnUpColumnTops();
            progress = m.progress;
            return true;
        }
        return false;
    }
    int lastFrom = NONE, lastCard = 0;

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
    return std::string(thoughtful ? "Thoughtful" : "Klondike") + (drawOne ? " Draw One" : " Draw Three") +
           (goal == SearchGoal::Endgame ? ", endgame" : ", waste card") + ", deal " + std::to_string(deal) +
           ", move " + std::to_string(move);
}

namespace {

void playDeal(uint32_t d, const CorpusOptions& options, std::vector<CorpusPosition>& out,
              std::unordered_set<std::string>& seen) {
    // Each deal has its own generator, so any deal can be played alone.
    Rng rng(options.seed * 0x9E3779B97F4A7C15ull + d);
    Table t;
    t.thoughtful = (d & 1) != 0;
    t.drawOne = (d & 2) == 0;
    t.deal(rng);
    int sinceProgress = 0;
    for (int m = 0; m <= options.maxMoves && sinceProgress < options.stallMoves; ++m) {
        bool progress = false;
        if (m > 0 && !t.playOne(rng, progress)) break;
        sinceProgress = progress ? 0 : sinceProgress + 1;
        int onFoundations = 0;
        for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f) onFoundations += t.count[f];
        if (onFoundations == 52) break;
        if (rng.below(options.sampleEvery) != 0) continue;
        const bool stockAndWasteEmpty =
            t.count[STOCK] == 0 && t.count[WASTE] == 0 && t.count[WASTE_2] == 0 && t.count[WASTE_3] == 0;
        if (!stockAndWasteEmpty && t.wastePile() == NONE) continue;  // no search would start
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
        if (!seen.insert(key).second) continue;
        pos.drawOne = t.drawOne;
        pos.thoughtful = t.thoughtful;
        pos.deal = d;
        pos.move = m;
        out.push_back(pos);
    }
}

}  // namespace

std::vector<CorpusPosition> buildSearchCorpus(const CorpusOptions& options) {
    std::vector<CorpusPosition> out;
    std::unordered_set<std::string> seen;
    for (int d = 0; d < options.deals; ++d) playDeal(uint32_t(d), options, out, seen);
    for (uint32_t d : options.extraDeals) playDeal(d, options, out, seen);
    return out;
}
