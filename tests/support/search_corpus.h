// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Positions for holding the fast search against the reference: random deals of Klondike and
// Thoughtful in Draw One and Draw Three, played forward by a simple rules-following policy (in one
// of three styles, below), with a position taken every few moves wherever the game would start a
// search (a waste card to examine, or the stock and waste empty for the endgame search).
// Independent of the game's own deal and move code: it has its own shuffle and its own copy of the
// rules.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/solver_search.h"

// How a deal is played forward.
enum class PlayStyle : uint8_t {
    Random,     // rules-following moves picked at random by weight
    AutoPlay,   // the same, with auto-play's habits: after every move face-down column tops are
                // turned and every card a foundation accepts goes up, as the game does by default
    ToTheEnd,   // played like Random, but only stuck endgames are taken: from the first endgame
                // (stock and waste empty) that a search of bounded size finds stuck, and the few
                // moves after it (a stuck endgame stays stuck)
};

struct CorpusPosition {
    SearchCopy copy;
    SearchGoal goal;
    bool drawOne;
    bool thoughtful;
    PlayStyle style;
    uint32_t deal;  // which deal: its variant, drawing mode and shuffle follow from the number
    int move;       // moves played in it before the position was taken (cards auto-played count)

    double limitSeconds() const;  // the game's limit for this search
    std::string describe() const;
};

struct CorpusOptions {
    int deals = 40;                   // deals 0 .. deals - 1, played at random
    std::vector<uint32_t> extraDeals;  // and these
    int autoPlayDeals = 0;            // deals 0 .. autoPlayDeals - 1 again, with auto-play's habits
    std::vector<uint32_t> endgameDeals;  // deals played for their stuck endgames (ToTheEnd)
    uint64_t seed = 1;
    int maxMoves = 300;      // per deal
    int sampleEvery = 4;     // a position every this many moves (on average)
    int stallMoves = 60;     // a deal ends after this many moves without progress
};

std::vector<CorpusPosition> buildSearchCorpus(const CorpusOptions& options);
