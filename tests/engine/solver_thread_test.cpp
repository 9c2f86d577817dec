// The search's worker threads: pausing between moves, the time limit running on through a pause,
// New game waiting for a running search, and stopping at shutdown. Also run under ThreadSanitizer.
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

const std::vector<PileLayout> TWO_ACES = {{WASTE, "5H"}, {COLUMN_1, "AH"}, {COLUMN_2, "AS"}};
const std::vector<PileLayout> ACE_UNDER_FIVE = {
    {FOUNDATION_1, "AH-KH"}, {FOUNDATION_2, "AC-KC"}, {FOUNDATION_3, "AD-2D"},
    {COLUMN_1, "AS 5D"},     {COLUMN_2, "2S 3D 4D 6D KS"}, {COLUMN_3, "3S 7D QS"},
    {COLUMN_4, "4S 8D 9D JS"}, {COLUMN_5, "5S TD TS"}, {COLUMN_6, "6S JD 9S"},
    {COLUMN_7, "7S QD KD 8S"},
};

class SolverThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::clock::useVirtual(false);
        resetSolverState();
        resetModelState();
        plat::runPostedUiTasks();
        setNoMoreMovesHook([this](bool visible) { shown.push_back(visible); });
    }
    void TearDown() override {
        stopSearch();
        joinSearchWorkers();
        plat::runPostedUiTasks();
        setNoMoreMovesHook(nullptr);
        plat::clock::useVirtual(false);
    }

    void startMedium() {
        const CorpusPosition& p = mediumStuckSearch();
        loadTable(p.copy, p.drawOne);
        buildCycleList();
        startSearch();
        ASSERT_TRUE(solverRunning);
    }

    std::vector<bool> shown;
};

TEST_F(SolverThreadTest, PauseHoldsTheWorkerBetweenMovesAndResumeLetsItFinish) {
    StateSearch direct;
    ASSERT_EQ(direct.run(mediumStuckSearch().copy, SearchGoal::WasteCard, 1e9), 1);

    startMedium();
    const uint8_t examined = searchCard;
    pauseSearch();
    ASSERT_TRUE(waitUntil([] { return BMDThread2.held(); }));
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
        bool thoughtfulGame;
        int64_t heldMs;
        int verdict;
    } cases[] = {
        {TWO_ACES, false, 6880, 1},        // waste card: 6.88 s is not past the limit
        {TWO_ACES, false, 6881, 0},
        {ACE_UNDER_FIVE, true, 6770, 1},   // endgame: 6.77 s
        {ACE_UNDER_FIVE, true, 6771, 0},
    };
    for (const Case& c : cases) {
        layOutTable(c.layout, c.thoughtfulGame, true, c.layout.size() < 4);
        buildCycleList();
        shown.clear();
        startSearch();
        plat::Worker& worker = pileCount[STOCK] ? BMDThread2 : BMDThread1;
        pauseSearch();
        ASSERT_TRUE(waitUntil([&] { return worker.held(); }));
        plat::clock::advanceMs(c.heldMs);
        resumeSearch();
        ASSERT_TRUE(waitForSearch());
        EXPECT_EQ(lastSearchStats().end, c.verdict ? SearchEnd::Stuck : SearchEnd::TimeLimit) << c.heldMs;
        if (&worker == &BMDThread2) {
            EXPECT_EQ(searchResult.load(), c.verdict) << c.heldMs;
        } else {
            EXPECT_EQ(shown, std::vector<bool>{c.verdict == 1}) << c.heldMs;
        }
    }
}

TEST_F(SolverThreadTest, NewGameWaitsUntilTheSearchHasEnded) {
    startMedium();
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
    startMedium();
    pauseSearch();
    ASSERT_TRUE(waitUntil([] { return BMDThread2.held(); }));
    stopSearch();
    ASSERT_TRUE(waitUntil([] { return !solverRunning; }));
    joinSearchWorkers();
    EXPECT_EQ(searchResultReady.load(), 0);
    EXPECT_EQ(lastSearchStats().end, SearchEnd::Stopped);
    EXPECT_EQ(storedStateCount(), 0u);

    // The endgame worker posts nothing when stopped.
    layOutTable(ACE_UNDER_FIVE, true, true, false);
    startSearch();
    pauseSearch();
    ASSERT_TRUE(waitUntil([] { return BMDThread1.held(); }));
    stopSearch();
    ASSERT_TRUE(waitUntil([] { return !solverRunning; }));
    joinSearchWorkers();
    EXPECT_EQ(plat::runPostedUiTasks(), 0);
    EXPECT_TRUE(shown.empty());

    // And a later game searches again.
    layOutTable(ACE_UNDER_FIVE, true, true, false);
    startSearch();
    ASSERT_TRUE(waitForSearch());
    EXPECT_EQ(shown, std::vector<bool>{true});
}

TEST_F(SolverThreadTest, ResetStopsAHeldWorker) {
    startMedium();
    pauseSearch();
    ASSERT_TRUE(waitUntil([] { return BMDThread2.held(); }));
    resetSolverState();
    EXPECT_FALSE(solverRunning);
    EXPECT_FALSE(BMDThread2.running());
    EXPECT_EQ(searchResultReady.load(), 0);
    EXPECT_EQ(cycleList[1].card, 0);
}

}  // namespace
