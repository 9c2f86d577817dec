// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a position can be won, for "Winnable deals only": a depth-first search over every
// reachable position of the whole game, by this game's own rules (Draw One and Draw Three, the
// stock's order kept across any number of passes, cards back from a foundation, runs as the variant
// allows them, face-down cards turned only when they lie on top), with every face-down card known.
// It answers Winnable with the moves that win, NotWinnable once every reachable position has been
// tried, or Unknown when its budget ran out. Apart from the "No More Moves" search, which it never
// touches.
//
// Pure: it works on a TablePosition, a copy, so it can run on a worker thread while the
// user-interface thread plays. Only positionOfTable() and solveTable() read the live table.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/card_table.h"

// A copy of everything the rules read: the card records, the fifteen piles and their counts, the
// mode.
struct TablePosition {
    Card cards[53];
    uint8_t piles[PILE_COUNT][53];
    uint8_t pileCount[PILE_COUNT];
    uint8_t drawOne;
    uint8_t thoughtful;
};

// The live table and mode (user-interface thread).
TablePosition positionOfTable();

// The game's generator (engine/random.cpp draws Random(n) from one of these).
using ShuffleGenerator = std::mt19937_64;

// The position New game deals when the game's generator is in the state `generator` is in: the pack
// reset, shuffled as shuffleDeck shuffles it and dealt as dealTableau deals it, in the given mode.
// Advances `generator` exactly as shuffleDeck advances the game's. Touches no global.
TablePosition dealFromGenerator(ShuffleGenerator& generator, bool thoughtful, bool drawOne);

enum class Verdict : uint8_t {
    Winnable,     // `moves` wins from the position
    NotWinnable,  // every reachable position was tried
    Unknown,      // the time, the state budget or the stop flag ended the search first
};

// One action as the game's own move functions take it:
//   from STOCK to WASTE: a press on the stock, turning `count` cards (1, or up to 3 in Draw Three);
//   from WASTE to STOCK: the waste turned back onto the stock (`count` cards);
//   from a column to itself: its face-down top card turned up (`count` 1);
//   otherwise the top `count` cards of `from` (the pile holding the top of the waste, a foundation
//   or a column) put on `to` (a foundation or a column), as a drag and drop.
struct SolverMove {
    uint8_t from, to, count;
};

struct SolveLimits {
    double seconds = 10;  // shared by the searches solvePosition makes one after another
    // Positions one search remembers, 16 bytes each in a table it keeps at most three quarters
    // full: the default holds a search under 400 MiB.
    size_t maxStates = size_t(10) << 20;
    // Checked every few hundred positions; true ends the search with Unknown.
    const std::atomic<bool>* stop = nullptr;
    // Every move the rules allow, without the search's shortcuts: far slower, a yardstick for tests.
    bool plain = false;
};

struct SolveResult {
    Verdict verdict = Verdict::Unknown;
    std::vector<SolverMove> moves;  // Winnable only: from the position to all 52 on the foundations
    uint64_t states = 0;            // distinct positions reached
    double seconds = 0;
    size_t peakBytes = 0;  // the most memory the search held at once
};

// A brief search first, which decides most deals; then one without the moves that winning lines
// rarely need, which finds most of the remaining wins far sooner (a quarter of the time left); then
// the whole search. Draw Three, once its brief search has not decided, is first solved that way as
// Draw One, which can play all that Draw Three can: a Draw One loss is a Draw Three loss, and often
// found far sooner (half of the time left). `maxStates` holds for each search. A table that is not
// one whole pack laid out as the rules lay it is not searched (Unknown, no states).
SolveResult solvePosition(const TablePosition& position, const SolveLimits& limits = {});
// The live table (user-interface thread, or while nothing plays).
SolveResult solveTable(const SolveLimits& limits = {});

// The next shuffle of the game's own sequence that the solver wins: shuffles are dealt from
// `generator` one after another and each is solved within `perDeal`; the first Winnable one is kept.
struct WinnableDeal {
    bool found = false;                // false: `stop` was set, or `maxShuffles` were tried
    ShuffleGenerator generatorBefore;  // the generator just before the kept shuffle
    ShuffleGenerator generatorAfter;   // and just after it
    TablePosition position;            // the kept shuffle, dealt
    SolveResult solution;              // its verdict and winning moves
    int shufflesTried = 0;             // the kept one included
};
WinnableDeal nextWinnableDeal(ShuffleGenerator generator, bool thoughtful, bool drawOne,
                              const SolveLimits& perDeal, int maxShuffles = 1000);
