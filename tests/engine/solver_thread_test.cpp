// SPDX-License-Identifier: GPL-3.0-or-later
// The search's worker threads: pausing between moves and inside the store's long steps, the time
// limit running on through a pause, New game waiting for a running search, and stopping at
// shutdown. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/solver.h"
#include "platform/clock.h"
#include "platform/ui_queue.h"
#include "tests/support/search_fixture.h"

namespace {

using namespace std::chrono_literals;

// The medium stuck search of the corpus on the live table, its cycle list built.
void loadMedium() {
    const CorpusPosition& p = mediumStuckSearch();
    loadTable(p.copy, p.drawOne);
    buildCycleList();
}

using SolverThreadTest = SearchTest;

TEST_F(SolverThreadTest, PauseHoldsTheWorkerBetweenMovesAndResumeLetsItFinish) {
    StateSearch direct;
    ASSERT_EQ(direct.run(mediumStuckSearch().copy, SearchGoal::WasteCard, 1e9), 1);

    loadMedium();
    ASSERT_TRUE(startHeld());
    const uint8_t examined = searchCard;
    EXPECT_EQ(storedStateCount(), 1u);  // held before the first state was expanded
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(BMDThread2.held());
    EXPECT_EQ(storedStateCount(), 1u);

    // A move meanwhile starts no new search: the card now on the waste is not examined.
    ASSERT_GT(pileCount[STOCK], 0);
    const int drawn = topCard(STOCK);
    --pileCount[STOCK];
    pushCard(drawn, WASTE);
    cardTable[drawn].faceDown = 0;
    startSearch();
    EXPECT_EQ(searchCard, examined);

    // Let it run a little, then hold it again somewhere in the middle.
    resumeSearch();
    std::this_thread::sleep_for(2ms);
    pauseSearch();
    ASSERT_TRUE(waitUntil([] { return BMDThread2.held() || !solverRunning; }));
    if (BMDThread2.held()) {
        const size_t n = storedStateCount();
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(storedStateCount(), n);
        EXPECT_TRUE(solverRunning);
    }
    resumeSearch();
    ASSERT_TRUE(waitForSearch());
    EXPECT_EQ(searchResultReady.load(), 1);
    EXPECT_EQ(searchResult.load(), 1);
    EXPECT_EQ(lastSearchStats().levelSizes, direct.stats().levelSizes);
}

// A pause asked for while the table grows, or while the store gives its memory back, takes hold
// inside that step rather than after it: the store is caught half-way. A grown table of millions
// of keys would otherwise keep the worker busy for a long moment after the animation asked.
TEST_F(SolverThreadTest, PauseTakesHoldWhileTheStoreGrowsAndWhileItReleases) {
    const CorpusPosition& p = mediumStuckSearch();
    StateSearch unpaused;
    ASSERT_EQ(unpaused.run(p.copy, p.goal, 1e9), 1);

    for (const StorePhase phase : {StorePhase::Growing, StorePhase::Releasing}) {
        SCOPED_TRACE(phase == StorePhase::Growing ? "growing" : "releasing");
        StateSearch search;
        plat::Worker worker;
        bool asked = false;  // the probe runs on the worker's thread, before it is held
        uint32_t storedWhenAsked = 0;
        size_t bytesWhenAsked = 0;
        search.setPhaseProbe([&](StorePhase now, uint32_t stored) {
            if (now != phase || asked || stored < 10000) return;
            asked = true;
            storedWhenAsked = stored;
            bytesWhenAsked = search.heldBytes();
            worker.suspend();
        });
        int verdict = -1;
        ASSERT_TRUE(worker.start([&](plat::Worker& w) {
            verdict = search.run(p.copy, p.goal, 1e9, &w);
            search.clear(&w);
        }));
        ASSERT_TRUE(waitUntil([&] { return worker.held() || !worker.running(); }));
        ASSERT_TRUE(worker.held()) << "the pause never took hold";
        if (phase == StorePhase::Growing) {
            // Both tables are held and no state has been added since the growth began.
            EXPECT_EQ(search.storedStates(), storedWhenAsked);
            EXPECT_EQ(search.heldBytes(), bytesWhenAsked);
        } else {
            EXPECT_LT(search.heldBytes(), bytesWhenAsked);
            EXPECT_GT(search.heldBytes(), 0u);
        }
        std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(worker.held());
        worker.resume();
        worker.join();
        EXPECT_EQ(verdict, 1);
        EXPECT_EQ(search.stats().levelSizes, unpaused.stats().levelSizes);
        EXPECT_EQ(search.heldBytes(), 0u);
    }
}

TEST_F(SolverThreadTest, PauseAndResumeDoNothingWithoutASearch) {
    pauseSearch();
    EXPECT_FALSE(BMDThread1.suspended());
    EXPECT_FALSE(BMDThread2.suspended());
    resumeSearch();
    stopSearch();
    EXPECT_FALSE(BMDThread1.terminated());
    EXPECT_FALSE(BMDThread2.terminated());
}

// The limit is wall-clock time since the search began: time spent held counts.
TEST_F(SolverThreadTest, TimeLimitRunsOnDuringAPause) {
    plat::clock::useVirtual(true);
    struct Case {
        std::vector<PileLayout> layout;
        bool endgame;
        int64_t heldMs;
        int verdict;
    } cases[] = {
        {TWO_ACES, false, 6880, 1},       // waste card: 6.88 s is not past the limit
        {TWO_ACES, false, 6881, 0},
        {ACE_UNDER_FIVE, true, 6770, 1},  // endgame: 6.77 s
        {ACE_UNDER_FIVE, true, 6771, 0},
    };
    for (const Case& c : cases) {
        layOutTable(c.layout, c.endgame, true, !c.endgame);
        buildCycleList();
        shown.clear();
        ASSERT_TRUE(startHeld());
        plat::clock::advanceMs(c.heldMs);
        resumeSearch();
        ASSERT_TRUE(waitForSearch());
        EXPECT_EQ(lastSearchStats().end, c.verdict ? SearchEnd::Stuck : SearchEnd::TimeLimit) << c.heldMs;
        if (!c.endgame) {
            EXPECT_EQ(searchResult.load(), c.verdict) << c.heldMs;
        } else {
            EXPECT_EQ(shown, std::vector<bool>{c.verdict == 1}) << c.heldMs;
        }
    }
}

TEST_F(SolverThreadTest, NewGameWaitsUntilTheSearchHasEnded) {
    loadMedium();
    startSearch();
    ASSERT_TRUE(solverRunning);
    // New game: hide the picture, process events until no search runs, then clear the result.
    hideNoMoreMoves();
    int rounds = 0;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (solverRunning && std::chrono::steady_clock::now() < deadline) {
        plat::runPostedUiTasks();
        std::this_thread::sleep_for(1ms);
        ++rounds;
    }
    ASSERT_FALSE(solverRunning);
    EXPECT_GT(rounds, 0);
    // The verdict was handed over before the flag cleared.
    EXPECT_EQ(searchResultReady.load(), 1);
    EXPECT_EQ(searchResult.load(), 1);
    clearSearchResult();
    EXPECT_EQ(searchResultReady.load(), 0);
    EXPECT_EQ(searchResult.load(), 0);
    joinSearchWorkers();
    EXPECT_EQ(lastSearchStats().end, SearchEnd::Stuck);
    EXPECT_EQ(shown, std::vector<bool>{false});
}

TEST_F(SolverThreadTest, StopEndsAHeldWorkerWithoutAVerdict) {
    loadMedium();
    ASSERT_TRUE(startHeld());
    ASSERT_TRUE(stopAndWait());
    EXPECT_EQ(searchResultReady.load(), 0);
    EXPECT_EQ(lastSearchStats().end, SearchEnd::Stopped);
    EXPECT_EQ(storedStateCount(), 0u);

    // The endgame worker posts nothing when stopped.
    layOutTable(ACE_UNDER_FIVE, true, true, false);
    ASSERT_TRUE(startHeld());
    ASSERT_TRUE(BMDThread1.held());
    ASSERT_TRUE(stopAndWait());
    EXPECT_EQ(plat::runPostedUiTasks(), 0);
    EXPECT_TRUE(shown.empty());

    // And a later game searches again.
    layOutTable(ACE_UNDER_FIVE, true, true, false);
    startSearch();
    ASSERT_TRUE(waitForSearch());
    EXPECT_EQ(shown, std::vector<bool>{true});
}

TEST_F(SolverThreadTest, ResetStopsAHeldWorker) {
    loadMedium();
    ASSERT_TRUE(startHeld());
    resetSolverState();
    EXPECT_FALSE(solverRunning);
    EXPECT_FALSE(BMDThread2.running());
    EXPECT_EQ(searchResultReady.load(), 0);
    EXPECT_EQ(cycleList[1].card, 0);
}

}  // namespace
