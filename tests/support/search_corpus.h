#pragma once
// Positions for holding the fast search against the reference: random deals of Klondike and
// Thoughtful in Draw One and Draw Three, played forward by a simple rules-following policy, with a
// position taken every few moves wherever the game would start a search (a waste card to examine,
// or the stock and waste empty for the endgame search). Independent of the game's own deal and
// move code: it has its own shuffle and its own copy of the rules.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/solver_search.h"

struct CorpusPosition {
    SearchCopy copy;
    SearchGoal goal;
    bool drawOne;
    bool thoughtful;
    uint32_t deal;  // which deal: its variant, drawing mode and shuffle follow from the number
    int move;       // moves played in it before the position was taken

    double limitSeconds() const;  // the game's limit for this search
    std::string describe() const;
};

struct CorpusOptions {
    int deals = 40;                   // deals 0 .. deals - 1
    std::vector<uint32_t> extraDeals;  // and these
    uint64_t seed = 1;
    int maxMoves = 300;      // per deal
    int sampleEvery = 4;     // a position every this many moves (on average)
    int stallMoves = 60;     // a deal ends after this many moves without progress
};

std::vector<CorpusPosition> buildSearchCorpus(const CorpusOptions& options);
