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

struct ReferenceResult {
    int verdict = 0;
    // GoalReached, Stuck, TimeLimit, or MemoryLimit when maxStates states were stored and another
    // was due: the search did not finish.
    SearchEnd end = SearchEnd::GoalReached;
    std::vector<uint32_t> levelSizes;  // same meaning as SearchStats::levelSizes
    uint64_t statesStored = 0;
    double seconds = 0;
    // After a stuck verdict, the stored states in the order they were stored, 231 bytes each.
    std::vector<std::array<uint8_t, 231>> states;

    bool finished() const { return end == SearchEnd::GoalReached || end == SearchEnd::Stuck; }
};

ReferenceResult referenceSearch(const SearchCopy& copy, SearchGoal goal, double limitSeconds,
                                size_t maxStates = std::numeric_limits<size_t>::max());
