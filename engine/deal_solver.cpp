// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/deal_solver.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <optional>

#include "engine/deal_solver_search.h"

using dealsolver::Step;
using dealsolver::TO_FOUNDATION;

TablePosition positionOfTable() {
    TablePosition t;
    std::memcpy(t.cards, cardTable, sizeof t.cards);
    std::memcpy(t.piles, piles, sizeof t.piles);
    std::memcpy(t.pileCount, pileCount, sizeof t.pileCount);
    t.drawOne = drawOne;
    t.thoughtful = thoughtful;
    return t;
}

TablePosition dealFromGenerator(ShuffleGenerator& generator, bool thoughtfulGame, bool drawOneGame) {
    TablePosition t{};
    t.drawOne = drawOneGame;
    t.thoughtful = thoughtfulGame;
    // The pack as New game resets it, then the shuffle: the same draws, in the same order, as
    // Random(n) makes of the game's generator.
    for (int c = 1; c <= 52; ++c)
        t.cards[c] = Card{uint8_t(c), uint8_t((c - 1) % 13 + 1), uint8_t((c - 1) / 13), 1, uint8_t(c - 1), STOCK};
    auto draw = [&generator](int n) { return std::uniform_int_distribution<int>(0, n - 1)(generator); };
    const int rotations = draw(51) + 1;
    std::rotate(t.cards + 1, t.cards + 1 + rotations, t.cards + 53);
    for (int i = draw(1000) + 1713; i > 0; --i) {
        const int a = draw(52) + 1;
        std::swap(t.cards[a], t.cards[draw(52) + 1]);
    }
    // The deal: card numbers in order, 24 face down to the stock, then column k takes the next k
    // with only its top card face up (all of them in Thoughtful).
    auto lay = [&t](int c, int pile, bool faceDown) {
        t.piles[pile][++t.pileCount[pile]] = uint8_t(c);
        t.cards[c].pile = uint8_t(pile);
        t.cards[c].faceDown = faceDown;
    };
    for (int c = 1; c <= 24; ++c) lay(c, STOCK, true);
    for (int k = 1, c = 25; k <= 7; ++k)
        for (int i = 1; i <= k; ++i) lay(c++, COLUMN_1 + k - 1, !thoughtfulGame && i < k);
    return t;
}

namespace {

int solverCard(const Card& k) { return k.suit * 13 + k.rank - 1; }

// The position in the search's own terms; nothing when it is not a whole pack laid out as the
// rules can lay it (a corrupt table is not searched).
std::optional<dealsolver::Start> startOf(const TablePosition& t) {
    dealsolver::Start s;
    s.drawOne = t.drawOne;
    s.thoughtful = t.thoughtful;
    bool seenCard[53] = {}, seenId[52] = {};
    auto take = [&](int c) {
        if (c < 1 || c > 52 || seenCard[c]) return -1;
        const Card& k = t.cards[c];
        if (k.rank < 1 || k.rank > 13 || k.suit > 3) return -1;
        const int id = solverCard(k);
        if (seenId[id]) return -1;
        seenCard[c] = seenId[id] = true;
        return id;
    };
    for (int p = 0; p < PILE_COUNT; ++p)
        if (t.pileCount[p] > 52) return std::nullopt;
    // Waste bottom first, then the stock from its top: the order the cards are drawn in.
    for (int p : {WASTE, WASTE_2, WASTE_3, STOCK}) {
        const int n = t.pileCount[p];
        for (int i = 1; i <= n; ++i) {
            const int id = take(t.piles[p][p == STOCK ? n + 1 - i : i]);
            if (id < 0) return std::nullopt;
            s.stock.push_back(uint8_t(id));
        }
        if (p == WASTE_3) s.drawn = uint8_t(s.stock.size());
    }
    for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f) {
        int suit = -1;
        for (int i = 1; i <= t.pileCount[f]; ++i) {
            const int id = take(t.piles[f][i]);
            if (id < 0 || id % 13 != i - 1 || (suit >= 0 && id / 13 != suit)) return std::nullopt;
            suit = id / 13;
        }
        if (suit >= 0) {
            if (s.foundation[suit]) return std::nullopt;
            s.foundation[suit] = t.pileCount[f];
        }
    }
    for (int col = 0; col < dealsolver::COLUMNS; ++col) {
        const int p = COLUMN_1 + col;
        for (int i = 1; i <= t.pileCount[p]; ++i) {
            const int c = t.piles[p][i];
            const int id = take(c);
            if (id < 0) return std::nullopt;
            s.columns[col].push_back(uint8_t(id));
            // Face-down cards lie at the bottom of a column, under the face-up ones.
            if (!t.thoughtful && t.cards[c].faceDown) {
                if (s.down[col] != i - 1) return std::nullopt;
                ++s.down[col];
            }
        }
    }
    for (int c = 1; c <= 52; ++c)
        if (!seenCard[c]) return std::nullopt;
    for (const std::vector<uint8_t>& column : s.columns) {
        size_t run = column.empty() ? 0 : 1;
        while (run < column.size()) {
            const int upper = column[column.size() - run], lower = column[column.size() - run - 1];
            if (lower % 13 != upper % 13 + 1 || ((lower / 13 + upper / 13) & 1) == 0) break;
            ++run;
        }
        if (column.size() - run > size_t(dealsolver::MAX_UNDER_RUN)) return std::nullopt;
    }
    return s;
}

// Plays the search's steps on a copy of the table the way a player would, and writes down each
// press and each drop that takes: the draws and turns of the waste that bring a stock card to the
// top of the waste, the face-down column tops turned up, the piles the cards go from and to.
class Replay {
public:
    Replay(const TablePosition& t, std::vector<SolverMove>& out) : t_(t), out_(out) {
        for (int c = 1; c <= 52; ++c) cardOf_[solverCard(t_.cards[c])] = uint8_t(c);
        turnUpColumns();
    }

    bool play(Step s) {
        const int c = cardOf_[s.card];
        int from = t_.cards[c].pile;
        if (from <= WASTE_3) {
            if (!bringToTop(c)) return false;
            from = wasteTop();
        }
        int count = 1;
        if (isColumn(from)) count = t_.pileCount[from] - positionOf(c, from) + 1;
        const int to = s.target == TO_FOUNDATION ? foundationFor(c) : COLUMN_1 + s.target;
        if (to == NONE || (!isColumn(from) && top(from) != c)) return false;
        move(from, to, count);
        turnUpColumns();
        return true;
    }

    bool won() const {
        return t_.pileCount[FOUNDATION_1] + t_.pileCount[FOUNDATION_2] + t_.pileCount[FOUNDATION_3] +
                   t_.pileCount[FOUNDATION_4] ==
               52;
    }

private:
    int top(int p) const { return t_.pileCount[p] ? t_.piles[p][t_.pileCount[p]] : NONE; }

    int wasteTop() const {
        for (int p : {WASTE_3, WASTE_2, WASTE})
            if (t_.pileCount[p]) return p;
        return NONE;
    }

    int positionOf(int c, int p) const {
        for (int i = t_.pileCount[p]; i >= 1; --i)
            if (t_.piles[p][i] == c) return i;
        return 0;
    }

    void push(int c, int p, bool faceDown) {
        t_.piles[p][++t_.pileCount[p]] = uint8_t(c);
        t_.cards[c].pile = uint8_t(p);
        t_.cards[c].faceDown = faceDown;
    }

    void move(int from, int to, int count) {
        const int base = t_.pileCount[from] - count;
        for (int i = 1; i <= count; ++i) push(t_.piles[from][base + i], to, false);
        t_.pileCount[from] = uint8_t(base);
        out_.push_back(SolverMove{uint8_t(from), uint8_t(to), uint8_t(count)});
    }

    void turnUpColumns() {
        for (int p = COLUMN_1; p <= COLUMN_7; ++p)
            if (t_.pileCount[p] && t_.cards[top(p)].faceDown) {
                t_.cards[top(p)].faceDown = 0;
                out_.push_back(SolverMove{uint8_t(p), uint8_t(p), 1});
            }
    }

    // An ace takes the first empty foundation; any other card the one of its suit.
    int foundationFor(int c) const {
        for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f) {
            const int x = top(f);
            if (t_.cards[c].rank == 1 ? x == NONE
                                      : x != NONE && t_.cards[x].suit == t_.cards[c].suit &&
                                            t_.cards[x].rank + 1 == t_.cards[c].rank)
                return f;
        }
        return NONE;
    }

    // Draws, and turns the waste back when the stock is out, until c is the top of the waste.
    bool bringToTop(int c) {
        const int cycle = t_.pileCount[STOCK] + t_.pileCount[WASTE] + t_.pileCount[WASTE_2] + t_.pileCount[WASTE_3];
        for (int guard = 0; guard <= 2 * cycle + 2; ++guard) {
            const int w = wasteTop();
            if (w != NONE && top(w) == c) return true;
            if (t_.pileCount[STOCK] == 0) {
                turnWasteBack();
            } else {
                drawFromStock();
            }
        }
        return false;
    }

    void drawFromStock() {
        if (!t_.drawOne) {
            for (int p : {WASTE_2, WASTE_3})
                if (t_.pileCount[p]) {
                    push(t_.piles[p][1], WASTE, false);
                    t_.pileCount[p] = 0;
                }
        }
        const int n = t_.drawOne ? 1 : std::min<int>(3, t_.pileCount[STOCK]);
        for (int i = 0; i < n; ++i) {
            const int c = top(STOCK);
            --t_.pileCount[STOCK];
            push(c, WASTE + i, false);
        }
        out_.push_back(SolverMove{STOCK, WASTE, uint8_t(n)});
    }

    void turnWasteBack() {
        int n = 0;
        for (int p : {WASTE_3, WASTE_2, WASTE})
            for (; t_.pileCount[p]; ++n) {
                const int c = top(p);
                --t_.pileCount[p];
                push(c, STOCK, true);
            }
        out_.push_back(SolverMove{WASTE, STOCK, uint8_t(n)});
    }

    TablePosition t_;
    std::vector<SolverMove>& out_;
    uint8_t cardOf_[52] = {};
};

// The first look at a deal, and the narrow search after it (some 10 ms and 0.5 s here): most deals
// are decided within the first, and most of the winnable rest within the second.
constexpr size_t QUICK_STATES = 5000;
constexpr size_t NARROW_STATES = 300000;

}  // namespace

SolveResult solvePosition(const TablePosition& position, const SolveLimits& limits) {
    const auto t0 = std::chrono::steady_clock::now();
    SolveResult result;
    if (std::optional<dealsolver::Start> start = startOf(position)) {
        start->plain = limits.plain;
        const auto left = [&] { return limits.seconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
        dealsolver::Outcome o;
        // One search of the phases below, with at most `states` positions and `share` of the time left.
        const auto phase = [&](const dealsolver::Start& s, size_t states, double share) {
            SolveLimits l = limits;
            l.maxStates = std::min(states, limits.maxStates);
            l.seconds = left() * share;
            o = dealsolver::search(s, l);
            result.states += o.states;
            result.peakBytes = std::max(result.peakBytes, o.peakBytes);
            return o.verdict;
        };
        // A search without the moves winning lines rarely need (see Start::narrow), which wins most
        // winnable deals not decided at once far sooner; then the whole search.
        const auto narrowThenWhole = [&](const dealsolver::Start& s, double share) {
            dealsolver::Start narrow = s;
            narrow.narrow = true;
            if (phase(narrow, NARROW_STATES, share / 4) == Verdict::Winnable) return o.verdict;
            return phase(s, limits.maxStates, share);
        };
        // First a brief whole search, which decides most deals.
        const auto decide = [&](const dealsolver::Start& s, double share) {
            return phase(s, QUICK_STATES, share) != Verdict::Unknown ? o.verdict : narrowThenWhole(s, share);
        };
        if (limits.plain) {
            phase(*start, limits.maxStates, 1);
        } else if (start->drawOne) {
            decide(*start, 1);
        } else if (phase(*start, QUICK_STATES, 1) == Verdict::Unknown) {
            // Draw One can play every line Draw Three can (three single draws make one draw of
            // three), so what it loses Draw Three loses; and it often proves that far sooner. It is
            // asked first, with half the time; a win there says nothing, and Draw Three goes on.
            dealsolver::Start one = *start;
            one.drawOne = true;
            if (decide(one, 0.5) != Verdict::NotWinnable) narrowThenWhole(*start, 1);
        }
        result.verdict = o.verdict;
        if (o.verdict == Verdict::Winnable) {
            // The moves are written down by playing them; a step that cannot be played there would
            // be a fault of the search, and then nothing is claimed (nor when memory runs out).
            bool ok = true;
            try {
                Replay replay(position, result.moves);
                for (const Step& s : o.steps) ok = ok && replay.play(s);
                ok = ok && replay.won();
            } catch (const std::bad_alloc&) {
                ok = false;
            }
            if (!ok) {
                result.verdict = Verdict::Unknown;
                result.moves.clear();
            }
        }
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return result;
}

SolveResult solveTable(const SolveLimits& limits) { return solvePosition(positionOfTable(), limits); }

WinnableDeal nextWinnableDeal(ShuffleGenerator generator, bool thoughtfulGame, bool drawOneGame,
                              const SolveLimits& perDeal, int maxShuffles) {
    WinnableDeal d;
    while (d.shufflesTried < maxShuffles && !(perDeal.stop && perDeal.stop->load())) {
        d.generatorBefore = generator;
        d.position = dealFromGenerator(generator, thoughtfulGame, drawOneGame);
        ++d.shufflesTried;
        d.solution = solvePosition(d.position, perDeal);
        if (d.solution.verdict == Verdict::Winnable) {
            d.found = true;
            d.generatorAfter = generator;
            return d;
        }
    }
    return d;
}
