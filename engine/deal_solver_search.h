// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The winnability solver's search on a position of its own: cards as 0..51 (suit * 13 + rank - 1),
// columns 0..6, foundations by suit, the stock and waste as one list in drawing order. What it
// finds is a list of steps, each naming a card and where it goes; deal_solver.cpp turns them into
// the game's piles and presses.
#include <cstdint>
#include <vector>

#include "engine/deal_solver.h"

namespace dealsolver {

constexpr int COLUMNS = 7;
constexpr uint8_t TO_FOUNDATION = 7;  // a step's target when the card goes up

// Below the run of cards building down in alternate colours at the top of a column, a column of a
// position the search takes holds at most this many cards, as every column of a game does.
constexpr int MAX_UNDER_RUN = 7;

struct Start {
    std::vector<uint8_t> columns[COLUMNS];  // bottom first
    uint8_t down[COLUMNS] = {};              // face-down cards at the bottom of each column
    uint8_t foundation[4] = {};              // cards on each suit's foundation
    std::vector<uint8_t> stock;              // the stock and waste in drawing order
    uint8_t drawn = 0;                       // how many of them lie on the waste
    bool drawOne = true;
    bool thoughtful = false;
    // Every move the rules allow, nothing played by itself and nothing left out: far slower, a
    // yardstick for the tests of the search's shortcuts.
    bool plain = false;
    // Only the moves most winning lines are made of: no card comes down from a foundation and no
    // run moves aside to its twin to free the card under it. A win it finds is a win; that it finds
    // none says nothing (Unknown). It often finds a win where the whole search would first wander
    // through many positions those moves open.
    bool narrow = false;
};

// Card `card` (with the cards above it, on a column) goes onto column `target`, or up when
// `target` is TO_FOUNDATION; from the stock it is first drawn up to the top of the waste.
struct Step {
    uint8_t card;
    uint8_t target;
};

struct Outcome {
    Verdict verdict = Verdict::Unknown;
    std::vector<Step> steps;
    uint64_t states = 0;
    size_t peakBytes = 0;
};

// The pointer values (cards on the waste) at which each card of a stock of n cards, `drawn` of them
// on the waste, can be brought to the top of the waste by drawing and turning the waste back, as a
// mask: bit p set when p drawn cards leave card p - 1 on top.
uint64_t reachableTops(int drawn, int n, bool drawOne);

// Unknown, with nothing found, when the system refuses memory: it never throws.
Outcome search(const Start& start, const SolveLimits& limits);

}  // namespace dealsolver
