// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The breadth-first search behind "No More Moves": from the search copy of the table, using only
// moves among the seven columns and the four foundations, can the goal be reached? Levels are
// expanded in stored order with a fixed order of move generation; a position equal to any stored
// state is not stored again; the time limit is tested only between levels.
//
// Stored states are kept as 16-byte keys in a hash set. A key says, for every card on the columns
// and foundations, what it lies on: a card, the bottom of some column or the bottom of some
// foundation. Which column or which foundation is not part of the key: the goal tests and the moves
// do not care which column holds which pile, so positions that differ only in the order of their
// columns or of their foundations are one state, which gives the same verdict in far fewer states.
// Any move changes what one card lies on, and a card can only ever lie on its original neighbour, on
// one of the two cards one rank higher of the other colour, on its suit's card one rank lower, or
// (kings and aces) on the bottom of a column or foundation; numbering those few choices per card
// fits every position in 104 bits and lets a move be applied to a key in O(1).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/card_table.h"

namespace plat {
class Worker;
}

// The search's own copy of the table, taken when a search starts: piles, counts and face-down flags,
// plus rank, suit and variant, so that the worker reads nothing the user-interface thread owns.
struct SearchCopy {
    uint8_t piles[PILE_COUNT][53];
    uint8_t pileCount[PILE_COUNT];
    uint8_t faceDown[53];
    uint8_t rank[53];
    uint8_t suit[53];
    uint8_t thoughtful;
};

// Copies the live table (user-interface thread).
SearchCopy copyOfTable();

enum class SearchGoal : uint8_t {
    WasteCard,  // a face-down card uncovered (Klondike), or the playable waste card made playable
    Endgame,    // a face-down card uncovered (Klondike), or all 52 cards on the foundations
};

enum class SearchEnd : uint8_t {
    GoalReached,  // 0: not stuck
    Stuck,        // 1: the whole search space was stored without reaching the goal
    TimeLimit,    // 0: the limit had passed at the end of a level
    MemoryLimit,  // 0: the store reached its memory bound, or the system refused memory
    Stopped,      // 0: the worker was told to end
    BadCopy,      // 0: the copy is not cards of one pack (a corrupt table); nothing was searched
};

struct SearchStats {
    SearchEnd end = SearchEnd::GoalReached;
    // States stored at each level, level 0 (the starting position) first. When the goal is reached,
    // the last entry counts the states stored at that level before it was found. Empty when the goal
    // held for the starting position or the dive found it.
    std::vector<uint32_t> levelSizes;
    // The endgame search first dives depth first, cards to the foundations first, for a few
    // thousand positions: a win lies deep, but usually along an obvious path. True when that found
    // the goal; the level search then did not run.
    bool foundByDive = false;
    uint64_t statesStored = 0;
    size_t peakBytes = 0;  // largest memory the store held during the search
    double seconds = 0;
};

// The store may take at most this much memory; reaching it answers like a time-out.
constexpr size_t SEARCH_MEMORY_LIMIT = size_t(64) << 20;

// The longer stretches of a search's work: the worker's checkpoint is also passed inside them.
enum class StorePhase : uint8_t {
    Growing,    // the hash table is rebuilt at twice its size
    Releasing,  // the store gives its memory back
};

class StateSearch {
public:
    explicit StateSearch(size_t memoryLimit = SEARCH_MEMORY_LIMIT);
    ~StateSearch();
    StateSearch(const StateSearch&) = delete;
    StateSearch& operator=(const StateSearch&) = delete;

    // 1 when the search space was exhausted without reaching the goal, 0 when the goal was reached,
    // the limit (seconds) ran out, the memory bound was reached, the system refused memory, the
    // worker was told to end or the copy was unusable. Never throws.
    // With a worker, its checkpoint (pause and stop) is passed before each state is expanded,
    // every few thousand keys while the table grows and after each chunk of keys given back, so
    // that a pause takes hold within a few milliseconds at any size: the longest step left between
    // two checkpoints is giving the table back (one call, at most 64 MiB under the default bound).
    // The stored states are emptied at the start and, with their memory, whenever the answer is 0;
    // after a 1 they are kept until clear() or the next search.
    int run(const SearchCopy& copy, SearchGoal goal, double limitSeconds, plat::Worker* worker = nullptr);

    const SearchStats& stats() const { return stats_; }
    size_t storedStates() const;
    size_t heldBytes() const;  // memory the store holds now
    // Stored state i (0 = the starting position) in the plain 231-byte layout: the counts of
    // piles 4..14, then 20 card numbers per pile, 0 beyond its count. For tests.
    std::array<uint8_t, 231> storedState(uint32_t i) const;
    // Empties the store and gives all its memory back; with a worker, pausable on the way.
    void clear(plat::Worker* worker = nullptr);

    // Tests: called on the searching thread as each growth or release begins, with the states
    // stored at that moment.
    void setPhaseProbe(std::function<void(StorePhase, uint32_t stored)> probe);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    SearchStats stats_;
};
