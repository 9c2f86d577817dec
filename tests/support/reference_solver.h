// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The move-availability search written the plain way: 231-byte states in a list, every new position
// compared with every stored state. Slow on purpose; tests and benchmarks hold the fast search
// against it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/solver_search.h"

// A stored state: the counts of piles 4..14, then 20 card numbers per pile, 0 beyond its count.
using StoredState = std::array<uint8_t, 231>;

struct ReferenceResult {
    int verdict = 0;
    // GoalReached, Stuck, TimeLimit, or MemoryLimit when maxStates states were stored and another
    // was due: the search did not finish.
    SearchEnd end = SearchEnd::GoalReached;
    std::vector<uint32_t> levelSizes;  // same meaning as SearchStats::levelSizes
    uint64_t statesStored = 0;
    double seconds = 0;
    // After a search that finished (stuck or goal reached), the stored states in the order they
    // were stored.
    std::vector<StoredState> states;

    bool finished() const { return end == SearchEnd::GoalReached || end == SearchEnd::Stuck; }
};

ReferenceResult referenceSearch(const SearchCopy& copy, SearchGoal goal, double limitSeconds,
                                size_t maxStates = std::numeric_limits<size_t>::max());

// The state with its foundations, and its columns, in the order of their cards (bottom first; a
// pile's bytes beyond its count are 0, so an empty pile comes first). States that differ only in
// which foundation or which column holds which pile have the same canonical state.
StoredState canonicalState(const StoredState& s);
