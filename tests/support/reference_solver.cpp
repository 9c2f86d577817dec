// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/reference_solver.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/clock.h"

namespace {

// One stored position: the counts of piles 4..14, then 20 card numbers for each of them.
struct SolverState {
    // Every member is a byte, so there is no padding: 11 counts plus 11 × 20 cards make 231 bytes,
    // which run copies byte for byte into a StoredState.
    uint8_t counts[11];
    uint8_t cards[11][20];
};
static_assert(sizeof(SolverState) == 231);

// A breadth-first search. stateList_ holds each stored position in the order found, and
// stateDepth_ holds its level at the same index. The working table is loaded from one stored
// state, changed by one move, compared, and loaded back.
class LiteralSearch {
public:
    LiteralSearch(const SearchCopy& copy, SearchGoal goal) : goal_(goal) {
        std::memcpy(piles_, copy.piles, sizeof piles_);
        std::memcpy(count_, copy.pileCount, sizeof count_);
        std::memcpy(faceDown_, copy.faceDown, sizeof faceDown_);
        std::memcpy(rank_, copy.rank, sizeof rank_);
        std::memcpy(suit_, copy.suit, sizeof suit_);
        thoughtful_ = copy.thoughtful != 0;
    }

    ReferenceResult run(double limitSeconds, size_t maxStates) {
        ReferenceResult r;
        // started times the whole call for r.seconds, while the time limit is measured from t0,
        // which is taken after the first goal check.
        const int64_t started = plat::clock::monotonicMs();
        auto done = [&](SearchEnd end) {
            r.end = end;
            r.verdict = end == SearchEnd::Stuck ? 1 : 0;
            r.statesStored = stateList_.size();
            r.seconds = double(plat::clock::monotonicMs() - started) / 1000.0;
            // States are copied out only for a finished search, so a capped or timed-out result
            // has an empty states list.
            if (r.finished())
                for (const SolverState& st : stateList_) {
                    std::array<uint8_t, 231> bytes;
                    std::memcpy(bytes.data(), &st, sizeof st);
                    r.states.push_back(bytes);
                }
            if (r.verdict == 0) {
                stateList_.clear();
                stateDepth_.clear();
            }
            return r;
        };
        // A goal that already holds returns before anything is stored, so statesStored is 0 and
        // levelSizes is empty.
        if (goalHolds()) return done(SearchEnd::GoalReached);
        const int64_t t0 = plat::clock::monotonicMs();
        stateList_.clear();
        stateDepth_.clear();
        store(0);
        r.levelSizes.push_back(1);
        maxStates_ = maxStates;
        size_t first = 0;
        // A level's states form one contiguous run from first, because expanding level L only
        // appends level L + 1 states and the depth check stops at the first of them. Example: the
        // root at index 0 appends indices 1 to 3, the loop stops at 1, levelSizes gets 3 and first
        // becomes 1.
        for (int level = 0;; ++level) {
            const size_t before = stateList_.size();
            for (size_t i = first; i < stateList_.size() && stateDepth_[i] == level; ++i) {
                const Outcome o = expand(i, level);
                if (o != Outcome::Continue) {
                    r.levelSizes.push_back(uint32_t(stateList_.size() - before));
                    return done(o == Outcome::Goal ? SearchEnd::GoalReached : SearchEnd::MemoryLimit);
                }
            }
            r.levelSizes.push_back(uint32_t(stateList_.size() - before));
            // Time is checked only between levels, so a time limit never cuts a level short.
            if (double(plat::clock::monotonicMs() - t0) / 1000.0 > limitSeconds) return done(SearchEnd::TimeLimit);
            // A whole level that added no new position means every reachable position was seen
            // without the goal.
            if (stateList_.size() == before) return done(SearchEnd::Stuck);
            first = before;
        }
    }

private:
    enum class Outcome { Continue, Goal, Capped };

    // Suits whose numbers differ in parity count as other colours: suits 0 and 1 sum to 1 and
    // differ, while 0 and 2 sum to 2 and match.
    bool otherColour(int a, int b) const { return ((suit_[a] + suit_[b]) & 1) != 0; }
    int top(int p) const { return piles_[p][count_[p]]; }

    // In Klondike, a column showing a face-down top card ends the search for either goal.
    // Thoughtful skips this check.
    bool uncoveredCard() const {
        if (thoughtful_) return false;
        for (int c = COLUMN_1; c <= COLUMN_7; ++c)
            if (count_[c] > 0 && faceDown_[top(c)]) return true;
        return false;
    }

    // The waste card is the top of the first non-empty pile among WASTE_3, WASTE_2 and WASTE. It
    // is playable as a king on an empty column, on a face-up column card one rank higher of the
    // other colour, or on a foundation.
    bool wasteCardPlayable() const {
        int w = 0;
        if (count_[WASTE_3]) w = top(WASTE_3);
        else if (count_[WASTE_2]) w = top(WASTE_2);
        else if (count_[WASTE]) w = top(WASTE);
        else return false;
        for (int c = COLUMN_1; c <= COLUMN_7; ++c) {
            if (count_[c] == 0 && rank_[w] == 13) return true;
            if (count_[c] > 0 && !faceDown_[top(c)] && rank_[top(c)] == rank_[w] + 1 && otherColour(top(c), w))
                return true;
        }
        for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f) {
            if (count_[f] == 0 && rank_[w] == 1) return true;
            if (count_[f] > 0 && suit_[top(f)] == suit_[w] && rank_[top(f)] + 1 == rank_[w]) return true;
        }
        return false;
    }

    bool won() const {
        int n = 0;
        for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f) n += count_[f];
        return n == 52;
    }

    bool goalHolds() const {
        return uncoveredCard() || (goal_ == SearchGoal::WasteCard ? wasteCardPlayable() : won());
    }

    // memset runs first so bytes past each count are 0, as StoredState promises. A pile over 20
    // cards throws instead of overflowing its row.
    SolverState current() const {
        SolverState s;
        std::memset(&s, 0, sizeof s);
        for (int i = 0; i < 11; ++i) {
            const int p = FOUNDATION_1 + i;
            if (count_[p] > 20) throw std::length_error("a pile outgrew the 20 places of a stored state");
            s.counts[i] = count_[p];
            for (int k = 1; k <= count_[p]; ++k) s.cards[i][k - 1] = piles_[p][k];
        }
        return s;
    }

    // Only these eleven piles are restored, because expand moves cards only between columns and
    // foundations, so stock and waste keep their constructed values.
    void load(const SolverState& s) {
        for (int i = 0; i < 11; ++i) {
            const int p = FOUNDATION_1 + i;
            count_[p] = s.counts[i];
            for (int k = 1; k <= s.counts[i]; ++k) piles_[p][k] = s.cards[i][k - 1];
        }
    }

    static bool equal(const SolverState& a, const SolverState& b) {
        if (std::memcmp(a.counts, b.counts, sizeof a.counts) != 0) return false;
        for (int i = 0; i < 11; ++i)
            if (std::memcmp(a.cards[i], b.cards[i], a.counts[i]) != 0) return false;
        return true;
    }

    bool alreadyStored(const SolverState& s) const {
        for (const SolverState& t : stateList_)
            if (equal(s, t)) return true;
        return false;
    }

    void store(int level) {
        stateList_.push_back(current());
        stateDepth_.push_back(level);
    }

    // Only Thoughtful checks the run: each card must be one rank below the card under it and of
    // the other colour. Example: with count 5 and p 3, the pairs at 4–5 and 3–4 are checked.
    bool runIsValid(int s, int p) const {
        if (!thoughtful_) return true;
        for (int k = count_[s]; k > p; --k) {
            const int upper = piles_[s][k], lower = piles_[s][k - 1];
            if (rank_[lower] != rank_[upper] + 1 || !otherColour(lower, upper)) return false;
        }
        return true;
    }

    // Moves the cards at positions p..top of pile s onto pile t, bottom card first.
    void apply(int s, int p, int t) {
        // Example: with five cards in s and p = 3, cards 3, 4 and 5 land on t in that order and s
        // keeps 2.
        const int n = count_[s];
        for (int k = p; k <= n; ++k) piles_[t][++count_[t]] = piles_[s][k];
        count_[s] = uint8_t(p - 1);
    }

    // After a move has been applied: goal, store, and back to the state being expanded.
    Outcome settle(const SolverState& from, int level) {
        // The goal is tested before storing, so the goal position itself is never added.
        if (goalHolds()) return Outcome::Goal;
        const SolverState now = current();
        if (!alreadyStored(now)) {
            // Only a new state can hit the cap; once maxStates are stored, the next new one ends
            // the search as MemoryLimit.
            if (stateList_.size() >= maxStates_) return Outcome::Capped;
            store(level + 1);
        }
        load(from);
        return Outcome::Continue;
    }

    Outcome expand(size_t index, int level) {
        // from is copied, not referenced, because store can grow stateList_ and move its elements.
        const SolverState from = stateList_[index];
        load(from);
        Outcome o;
        for (int c = COLUMN_1; c <= COLUMN_7; ++c) {
            if (count_[c] == 0 || faceDown_[top(c)]) continue;
            for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f) {
                const int x = top(c);
                const bool fits = count_[f] == 0 ? rank_[x] == 1
                                                 : suit_[top(f)] == suit_[x] && rank_[top(f)] + 1 == rank_[x];
                if (!fits) continue;
                apply(c, count_[c], f);
                if ((o = settle(from, level)) != Outcome::Continue) return o;
            }
        }
        for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f) {
            if (count_[f] == 0) continue;
            for (int c = COLUMN_1; c <= COLUMN_7; ++c) {
                const int x = top(f);
                const bool fits = count_[c] == 0 ? rank_[x] == 13
                                                 : rank_[top(c)] == rank_[x] + 1 && otherColour(top(c), x);
                if (!fits) continue;
                apply(f, count_[f], c);
                if ((o = settle(from, level)) != Outcome::Continue) return o;
            }
        }
        // A run not headed by a king needs a face-up target one rank higher of the other colour. A
        // king run goes only to an empty column, and only when something lies under the king.
        for (int s = COLUMN_1; s <= COLUMN_7; ++s)
            for (int t = COLUMN_1; t <= COLUMN_7; ++t) {
                if (t == s || count_[s] == 0) continue;
                for (int p = count_[s]; p >= 1; --p) {
                    const int u = piles_[s][p];
                    if (!faceDown_[u] && rank_[u] != 13 && runIsValid(s, p) && count_[t] > 0 &&
                        !faceDown_[top(t)] && rank_[top(t)] == rank_[u] + 1 && otherColour(top(t), u)) {
                        apply(s, p, t);
                        if ((o = settle(from, level)) != Outcome::Continue) return o;
                    }
                    if (!faceDown_[u] && rank_[u] == 13 && p > 1 && runIsValid(s, p) && count_[t] == 0) {
                        apply(s, p, t);
                        if ((o = settle(from, level)) != Outcome::Continue) return o;
                    }
                }
            }
        return Outcome::Continue;
    }

    SearchGoal goal_;
    uint8_t piles_[PILE_COUNT][53];
    uint8_t count_[PILE_COUNT];
    uint8_t faceDown_[53], rank_[53], suit_[53];
    bool thoughtful_ = false;
    std::vector<SolverState> stateList_;
    std::vector<int32_t> stateDepth_;
    size_t maxStates_ = 0;
};

}  // namespace

// Unpacks eleven (count, cards) piles and sorts the first four and the last seven separately by
// their card bytes, each count kept with its pile. Example: foundations swapped between two states
// give the same bytes.
StoredState canonicalState(const StoredState& s) {
    struct Pile {
        uint8_t count;
        std::array<uint8_t, 20> cards;
    };
    std::array<Pile, 11> p;
    for (size_t i = 0; i < 11; ++i) {
        p[i].count = s[i];
        std::memcpy(p[i].cards.data(), &s[11 + 20 * i], 20);
    }
    std::sort(p.begin(), p.begin() + 4, [](const Pile& a, const Pile& b) { return a.cards < b.cards; });
    std::sort(p.begin() + 4, p.end(), [](const Pile& a, const Pile& b) { return a.cards < b.cards; });
    StoredState out;
    for (size_t i = 0; i < 11; ++i) {
        out[i] = p[i].count;
        std::memcpy(&out[11 + 20 * i], p[i].cards.data(), 20);
    }
    return out;
}

ReferenceResult referenceSearch(const SearchCopy& copy, SearchGoal goal, double limitSeconds, size_t maxStates) {
    LiteralSearch search(copy, goal);
    return search.run(limitSeconds, maxStates);
}
