// SPDX-License-Identifier: GPL-3.0-or-later
// Memory refused inside the search: every allocation the search makes may fail, and each failure
// answers 0 (not stuck) like the memory bound. Nothing reaches std::terminate, the store holds
// nothing afterwards, and the next search runs normally.
//
// This program's operator new can be told to refuse: the n-th allocation from now on this thread,
// or every allocation made on another thread than the one spared.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "engine/solver.h"
#include "platform/ui_queue.h"
#include "tests/support/search_fixture.h"

namespace {

thread_local long allocationsUntilRefusal = -1;  // -1: none refused on this thread
std::atomic<bool> refuseOtherThreads{false};
std::thread::id sparedThread;

bool refuseAllocation() {
    if (allocationsUntilRefusal >= 0 && allocationsUntilRefusal-- == 0) return true;
    return refuseOtherThreads.load(std::memory_order_acquire) && std::this_thread::get_id() != sparedThread;
}

void* allocate(std::size_t n) {
    if (refuseAllocation()) return nullptr;
    return std::malloc(n ? n : 1);
}

}  // namespace

void* operator new(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using SolverMemoryTest = SearchTest;

// Refuses each allocation of a stuck search of over fifteen thousand states in turn, one per run:
// the store's chunks, the list of chunks, the list of levels.
TEST_F(SolverMemoryTest, EachRefusedAllocationAnswersNotStuck) {
    const CorpusPosition& p = mediumStuckSearch();
    StateSearch search;
    ASSERT_EQ(search.run(p.copy, p.goal, 1e9), 1);
    const SearchStats full = search.stats();
    search.clear();

    int refusals = 0;
    for (long n = 0;; ++n) {
        allocationsUntilRefusal = n;
        const int verdict = search.run(p.copy, p.goal, 1e9);
        const bool refused = allocationsUntilRefusal < 0;
        allocationsUntilRefusal = -1;
        if (!refused) {
            // Past the last allocation: the whole search ran.
            EXPECT_EQ(verdict, 1);
            EXPECT_EQ(search.stats().levelSizes, full.levelSizes);
            break;
        }
        ++refusals;
        EXPECT_EQ(verdict, 0) << "allocation " << n;
        EXPECT_EQ(search.stats().end, SearchEnd::MemoryLimit) << "allocation " << n;
        EXPECT_EQ(search.heldBytes(), 0u) << "allocation " << n;
        ASSERT_LT(n, 1000) << "the search never stopped allocating";
    }
    EXPECT_GE(refusals, 3);  // the list of chunks, two chunks at least: more than the first
    search.clear();
    EXPECT_EQ(search.run(p.copy, p.goal, 1e9), 1);
    EXPECT_EQ(search.stats().statesStored, full.statesStored);
}

// The game's workers, with every allocation off the user-interface thread refused: the waste-card
// search hands over 0, the endgame search shows nothing; both end normally.
TEST_F(SolverMemoryTest, WorkersSurviveRefusedMemory) {
    sparedThread = std::this_thread::get_id();
    const CorpusPosition& p = mediumStuckSearch();
    loadTable(p.copy, p.drawOne);
    buildCycleList();
    refuseOtherThreads.store(true, std::memory_order_release);
    startSearch();
    const bool ended = waitForSearch();
    refuseOtherThreads = false;
    ASSERT_TRUE(ended);
    EXPECT_EQ(searchResultReady.load(), 1);
    EXPECT_EQ(searchResult.load(), 0);
    EXPECT_EQ(lastSearchStats().end, SearchEnd::MemoryLimit);

    layOutTable(ACE_UNDER_FIVE, true, true, false);  // stuck at once when memory is there
    refuseOtherThreads.store(true, std::memory_order_release);
    startSearch();
    const bool endgameEnded = waitForSearch();
    refuseOtherThreads = false;
    ASSERT_TRUE(endgameEnded);
    plat::runPostedUiTasks();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 0);  // at most a hide, if it could post
    EXPECT_EQ(lastSearchStats().end, SearchEnd::MemoryLimit);
    shown.clear();

    // With memory back, the same table gets its verdict.
    startSearch();
    ASSERT_TRUE(waitForSearch());
    EXPECT_EQ(shown, std::vector<bool>{true});
}

}  // namespace
