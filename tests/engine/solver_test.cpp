// SPDX-License-Identifier: GPL-3.0-or-later
// The move-availability search: goal tests, levels and duplicates, limits, the cycle list and the
// way verdicts reach the "No More Moves" picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/solver.h"
#include "platform/ui_queue.h"
#include "tests/support/reference_solver.h"
#include "tests/support/search_corpus.h"
#include "tests/support/search_fixture.h"

namespace {

class SolverTest : public SearchTest {
protected:
    // Runs the search of the module on the live table, as the worker would.
    int search(SearchGoal goal, double limit = 1e9) {
        searchCopy = copyOfTable();
        return runSearch(goal, limit);
    }

    // Draw One: the stock's top card to the waste.
    static void draw() {
        const int c = topCard(STOCK);
        --pileCount[STOCK];
        pushCard(c, WASTE);
        cardTable[c].faceDown = 0;
    }
    static void recycle() {
        while (pileCount[WASTE]) {
            const int c = topCard(WASTE);
            --pileCount[WASTE];
            pushCard(c, STOCK);
            cardTable[c].faceDown = 1;
        }
    }
};

TEST_F(SolverTest, UncoveredFaceDownCardAnswersAtOnceInKlondikeOnly) {
    for (const SearchGoal goal : {SearchGoal::WasteCard, SearchGoal::Endgame}) {
        layOutTable({{WASTE, "9H"}, {COLUMN_3, "#5D"}}, false, true);
        EXPECT_EQ(search(goal), 0);
        EXPECT_EQ(lastSearchStats().end, SearchEnd::GoalReached);
        EXPECT_EQ(lastSearchStats().statesStored, 0u);
        EXPECT_TRUE(lastSearchStats().levelSizes.empty());

        // Thoughtful never counts a face-down card as uncovered: the search has to run.
        layOutTable({{WASTE, "9H"}, {COLUMN_3, "#5D"}}, true, true);
        EXPECT_EQ(search(goal), 1);
        EXPECT_EQ(lastSearchStats().levelSizes, (std::vector<uint32_t>{1, 0}));
    }
}

TEST_F(SolverTest, DirectlyPlayableWasteCardStoresNoState) {
    struct Case {
        std::vector<PileLayout> layout;
        int verdict;
    } cases[] = {
        {{{WASTE, "9H"}, {COLUMN_2, "TS"}}, 0},                          // onto a black ten
        {{{WASTE, "9H"}, {COLUMN_2, "TH"}}, 1},                          // not onto a red one
        {{{WASTE, "9H"}, {COLUMN_2, "#TS"}, {COLUMN_3, "KD"}}, 0},       // face down: uncovered
        {{{WASTE, "KD"}, {COLUMN_2, "QS"}}, 0},                          // a king, and empty columns
        {{{WASTE, "AC"}, {COLUMN_2, "QS"}}, 0},                          // an ace, and empty foundations
        {{{WASTE, "5S"}, {FOUNDATION_3, "AS-4S"}, {COLUMN_1, "QS"}}, 0},  // onto its foundation
        {{{WASTE, "5S"}, {FOUNDATION_3, "AS-3S"}, {COLUMN_1, "QS"}}, 1},
        // Draw Three: the card of WASTE_3 is the one examined, not the tops below it.
        {{{WASTE, "9H"}, {WASTE_2, "2D"}, {WASTE_3, "4C"}, {COLUMN_2, "TS"}}, 1},
        {{{WASTE, "4C"}, {WASTE_2, "9H"}, {COLUMN_2, "TS"}}, 0},
    };
    for (const Case& c : cases) {
        layOutTable(c.layout, false, false);
        EXPECT_EQ(search(SearchGoal::WasteCard), c.verdict) << c.layout.front().cards;
        if (c.verdict == 0) {
            EXPECT_EQ(lastSearchStats().statesStored, 0u) << c.layout.front().cards;
        }
    }
}

TEST_F(SolverTest, GoalReachedAfterMovesStopsInsideTheLevel) {
    // The nine of diamonds goes up and uncovers the black ten the waste card needs.
    layOutTable({{WASTE, "9H"}, {FOUNDATION_1, "AD-8D"}, {COLUMN_1, "TC 9D"}, {COLUMN_2, "KS QH"}}, false, true);
    EXPECT_EQ(search(SearchGoal::WasteCard), 0);
    EXPECT_EQ(lastSearchStats().end, SearchEnd::GoalReached);
    EXPECT_EQ(lastSearchStats().levelSizes, (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(storedStateCount(), 0u);
}

TEST_F(SolverTest, FinishedSearchGivesItsMemoryBack) {
    // The game's search: once it has its verdict, even a stuck one, no state and no byte is kept.
    const CorpusPosition& big = mediumStuckSearch();
    loadTable(big.copy, big.drawOne);
    EXPECT_EQ(search(SearchGoal::WasteCard), 1);
    EXPECT_GE(lastSearchStats().statesStored, 15000u);
    EXPECT_GT(lastSearchStats().peakBytes, size_t(1) << 19);
    EXPECT_EQ(storedStateCount(), 0u);
    EXPECT_EQ(searchStoreBytes(), 0u);

    // The store itself keeps a stuck search's states until cleared (the tests read them), and gives
    // everything back whenever the answer is 0.
    StateSearch store;
    EXPECT_EQ(store.run(big.copy, big.goal, 1e9), 1);
    EXPECT_EQ(store.storedStates(), store.stats().statesStored);
    EXPECT_GT(store.heldBytes(), size_t(1) << 19);
    store.clear();
    EXPECT_EQ(store.storedStates(), 0u);
    EXPECT_EQ(store.heldBytes(), 0u);
    EXPECT_EQ(store.run(big.copy, big.goal, -1), 0);  // past the limit after the first level
    EXPECT_EQ(store.stats().end, SearchEnd::TimeLimit);
    EXPECT_EQ(store.heldBytes(), 0u);
    // And searches again as before.
    EXPECT_EQ(store.run(big.copy, big.goal, 1e9), 1);
    EXPECT_EQ(store.stats().statesStored, lastSearchStats().statesStored);
}

TEST_F(SolverTest, AnAceOnAnyEmptyFoundationIsOneState) {
    layOutTable(TWO_ACES, false, true);
    const SearchCopy copy = copyOfTable();
    EXPECT_EQ(search(SearchGoal::WasteCard), 1);
    // The plain search stores, at level 1, either ace on any of four foundations and, at level 2,
    // both up on different foundations, each pair found twice. Which foundation holds an ace does
    // not matter: level 1 is either ace up, level 2 both.
    EXPECT_EQ(lastSearchStats().levelSizes, (std::vector<uint32_t>{1, 2, 1, 0}));
    const ReferenceResult ref = referenceSearch(copy, SearchGoal::WasteCard, 1e9);
    EXPECT_EQ(ref.verdict, 1);
    EXPECT_EQ(ref.levelSizes, (std::vector<uint32_t>{1, 8, 12, 0}));
}

TEST_F(SolverTest, EndgamesWonOrStuck) {
    // Klondike, every card face up: the win is found.
    layOutTable({{FOUNDATION_1, "AH-QH"}, {FOUNDATION_2, "AC-KC"}, {FOUNDATION_3, "AD-KD"},
                 {FOUNDATION_4, "AS-QS"}, {COLUMN_1, "KH"}, {COLUMN_5, "KS"}},
                false, true, false);
    EXPECT_EQ(search(SearchGoal::Endgame), 0);
    EXPECT_EQ(lastSearchStats().end, SearchEnd::GoalReached);
    // Won two moves deep: the dive finds it before any level is searched.
    EXPECT_TRUE(lastSearchStats().foundByDive);
    EXPECT_TRUE(lastSearchStats().levelSizes.empty());

    // Thoughtful, an ace under a card nobody takes: stuck at once.
    layOutTable(ACE_UNDER_FIVE, true, true, false);
    EXPECT_EQ(search(SearchGoal::Endgame), 1);
    EXPECT_EQ(lastSearchStats().levelSizes, (std::vector<uint32_t>{1, 0}));
}

TEST_F(SolverTest, SearchPastItsLimitAnswersNotStuck) {
    layOutTable(TWO_ACES, false, true);
    EXPECT_EQ(search(SearchGoal::WasteCard, -1), 0);
    EXPECT_EQ(lastSearchStats().end, SearchEnd::TimeLimit);
    // The limit is looked at only once a level is complete.
    EXPECT_EQ(lastSearchStats().levelSizes, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(storedStateCount(), 0u);
}

TEST_F(SolverTest, MemoryBoundAnswersNotStuck) {
    const CorpusPosition& big = mediumStuckSearch();
    StateSearch full;
    ASSERT_EQ(full.run(big.copy, big.goal, 1e9), 1);
    const uint64_t all = full.stats().statesStored;

    const size_t limit = 300 << 10;
    StateSearch bounded(limit);
    EXPECT_EQ(bounded.run(big.copy, big.goal, 1e9), 0);
    EXPECT_EQ(bounded.stats().end, SearchEnd::MemoryLimit);
    EXPECT_LT(bounded.stats().statesStored, all);
    EXPECT_GT(bounded.stats().statesStored, 1000u);
    EXPECT_LE(bounded.stats().peakBytes, limit);
    EXPECT_EQ(bounded.storedStates(), 0u);
    // A search that fits is answered normally by the same store.
    layOutTable(TWO_ACES, false, true);
    EXPECT_EQ(bounded.run(copyOfTable(), SearchGoal::WasteCard, 1e9), 1);
}

TEST_F(SolverTest, CorruptCopyIsAnsweredNotStuckWithoutSearching) {
    layOutTable(TWO_ACES, false, true);
    SearchCopy twice = copyOfTable();
    twice.piles[COLUMN_3][++twice.pileCount[COLUMN_3]] = uint8_t(cardOf("AH"));  // a card in two piles
    SearchCopy sameFace = copyOfTable();
    sameFace.rank[cardOf("AS")] = 1;
    sameFace.suit[cardOf("AS")] = 2;  // two aces of hearts
    SearchCopy overfull = copyOfTable();
    overfull.pileCount[STOCK] = 200;
    StateSearch search;
    for (const SearchCopy* copy : {&twice, &sameFace, &overfull}) {
        EXPECT_EQ(search.run(*copy, SearchGoal::WasteCard, 1e9), 0);
        EXPECT_EQ(search.stats().end, SearchEnd::BadCopy);
        EXPECT_EQ(search.stats().statesStored, 0u);
    }
}

TEST_F(SolverTest, CycleListFollowsTheOrderOfTheStock) {
    layOutTable({{STOCK, "2C 3C 4C"}, {WASTE, "5C 6C"}, {WASTE_2, "7C"}, {WASTE_3, "8C"}}, false, false, false);
    cycleList[1] = CycleEntry{99, 1, 1};
    noMoreMoves = 0;
    buildCycleList();
    EXPECT_EQ(cycleList[1].card, 99);  // switched off: untouched

    noMoreMoves = 1;
    buildCycleList();
    const char* expected[] = {"2C", "3C", "4C", "8C", "7C", "6C", "5C"};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(cycleList[i].card, cardOf(expected[i - 1])) << i;
        EXPECT_EQ(cycleList[i].examined, 0);
        EXPECT_EQ(cycleList[i].stuck, 0);
    }
    EXPECT_EQ(cycleList[8].card, 0);

    layOutTable({{COLUMN_1, "KS"}}, false, false, false);
    buildCycleList();
    for (int i = 1; i <= 52; ++i) EXPECT_EQ(cycleList[i].card, 0);
}

TEST_F(SolverTest, RecordingVerdicts) {
    layOutTable({{STOCK, "2C 3C 4C"}}, false, true, false);
    EXPECT_FALSE(recordSearchResult(cardOf("2C"), 1));  // empty list
    buildCycleList();
    EXPECT_FALSE(recordSearchResult(cardOf("9D"), 1));  // not in the cycle
    EXPECT_FALSE(recordSearchResult(cardOf("2C"), 1));
    EXPECT_FALSE(recordSearchResult(cardOf("3C"), 1));
    EXPECT_FALSE(recordSearchResult(cardOf("4C"), 0));
    EXPECT_EQ(cycleList[3].examined, 1);
    EXPECT_EQ(cycleList[3].stuck, 0);
    EXPECT_TRUE(recordSearchResult(cardOf("4C"), 1));
    // A card found not stuck after all clears the verdict.
    EXPECT_FALSE(recordSearchResult(cardOf("3C"), 0));
}

// Position 1 (the bottom of the stock) is reachable in both modes: everything else stuck is not
// enough while it has not been examined.
TEST_F(SolverTest, FirstCardOfTheCycleMustBeStuckToo) {
    for (const bool one : {true, false})
        for (const int n : {2, 4, 5, 7}) {
            std::string stock;
            for (int i = 0; i < n; ++i) stock += std::string(" ") + "A23456789TJQK"[i] + "D";
            layOutTable({{STOCK, stock}}, false, one, false);
            buildCycleList();
            for (int p = 2; p <= n; ++p) EXPECT_FALSE(recordSearchResult(cycleList[p].card, 1)) << n << " " << p;
            EXPECT_EQ(cycleList[1].examined, 0);
            EXPECT_TRUE(recordSearchResult(cycleList[1].card, 1)) << (one ? "Draw One " : "Draw Three ") << n;
        }
}

TEST_F(SolverTest, DrawThreeNeedsOnlyTheReachableCards) {
    // Position 1 and every third position counted from the end.
    const std::vector<std::pair<int, std::set<int>>> cases = {
        {1, {1}}, {3, {1}}, {4, {1, 2}}, {6, {1, 4}}, {7, {1, 2, 5}}, {10, {1, 2, 5, 8}}};
    for (const auto& [n, reachable] : cases) {
        std::string stock;
        for (int i = 0; i < n; ++i) stock += std::string(" ") + "A23456789TJQK"[i] + "C";
        layOutTable({{STOCK, stock}}, false, false, false);
        buildCycleList();
        // Every unreachable card examined and found not stuck changes nothing.
        for (int p = 1; p <= n; ++p)
            if (!reachable.count(p)) {
                EXPECT_FALSE(recordSearchResult(cycleList[p].card, 0));
            }
        size_t left = reachable.size();
        for (int p : reachable) EXPECT_EQ(recordSearchResult(cycleList[p].card, 1), --left == 0) << n << " " << p;
    }
}

TEST_F(SolverTest, DrawOneShowsNoMoreMovesOnlyAfterTheWholeCycleAndOneMoreMove) {
    // Nothing on the columns can move and no stock card fits anywhere.
    layOutTable({{STOCK, "2C 7H 4D"}, {COLUMN_1, "KS"}, {COLUMN_2, "9H"}}, false, true, false);
    buildCycleList();
    auto move = [&](void (*step)()) {
        step();
        startSearch();
        ASSERT_TRUE(waitForSearch());
        EXPECT_EQ(searchResultReady.load(), 1);
        EXPECT_EQ(searchResult.load(), 1);
    };
    move(draw);  // 4D examined
    EXPECT_TRUE(shown.empty());
    move(draw);  // 4D recorded, 7H examined
    move(draw);  // 7H recorded, 2C examined
    EXPECT_EQ(shown, (std::vector<bool>{false, false}));
    recycle();   // no search after turning the waste
    move(draw);  // 2C recorded: the whole cycle is stuck
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true}));
}

TEST_F(SolverTest, VerdictForACardThatLeftTheCycleHides) {
    layOutTable({{STOCK, "2C 7H"}, {COLUMN_1, "KS"}}, false, true, false);
    buildCycleList();
    searchCard = uint8_t(cardOf("9S"));
    searchResult = 1;
    searchResultReady = 1;
    startSearch();  // records the verdict; nothing on the waste, so no new search
    EXPECT_EQ(searchResultReady.load(), 0);
    EXPECT_EQ(searchCard, 0);
    EXPECT_FALSE(solverRunning);
    EXPECT_EQ(shown, std::vector<bool>{false});
}

// Draw One, stock 6H, waste 5S, columns 7C and KS. The search for 5S ends stuck around the draw of
// 6H; 6H then goes onto 7C, which rebuilds the cycle list. The old verdict must not be recorded into
// the new list: 5S now fits on 6H.
TEST_F(SolverTest, VerdictForAnOlderCycleListIsDropped) {
    for (const bool endsBeforeTheDrop : {true, false}) {
        SCOPED_TRACE(endsBeforeTheDrop ? "verdict in before the drop" : "verdict in after the drop");
        resetSolverState();
        shown.clear();
        layOutTable({{STOCK, "6H"}, {WASTE, "5S"}, {COLUMN_1, "7C"}, {COLUMN_2, "KS"}}, false, true, false);
        buildCycleList();
        ASSERT_TRUE(startHeld());
        ASSERT_EQ(searchCard, cardOf("5S"));
        draw();
        startSearch();  // the draw: a search runs, so nothing starts
        if (endsBeforeTheDrop) {
            resumeSearch();
            ASSERT_TRUE(waitForSearch());
            ASSERT_EQ(searchResultReady.load(), 1);
            ASSERT_EQ(searchResult.load(), 1);
        }
        // 6H from the waste onto 7C: the card left the cycle, so the list is rebuilt.
        --pileCount[WASTE];
        pushCard(cardOf("6H"), COLUMN_1);
        buildCycleList();
        startSearch();
        if (!endsBeforeTheDrop) {
            resumeSearch();
            ASSERT_TRUE(waitForSearch());
            ASSERT_EQ(searchResultReady.load(), 1);
            startSearch();  // the next move, one among the columns: the verdict comes up for recording
        }
        EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 0);
        EXPECT_EQ(cycleList[1].examined, 0);
        // 5S is examined afresh, and it is not stuck.
        ASSERT_TRUE(waitForSearch());
        EXPECT_EQ(searchCard, cardOf("5S"));
        EXPECT_EQ(searchResult.load(), 0);
    }
}

// An endgame verdict is about the table its search copied. A stuck verdict that arrives after the
// table changed (undo will do this) must not show; after a move the new table gets its own search.
TEST_F(SolverTest, EndgameVerdictOvertakenByAChangeShowsNothing) {
    enum class Change { Move, MoveDuringAnAction, Invalidate };
    struct Case {
        Change change;
        std::vector<bool> shownAtTheEnd;
    } cases[] = {
        {Change::Move, {false}},             // the new table's own search: not stuck
        {Change::MoveDuringAnAction, {}},    // the action's end will start the search
        {Change::Invalidate, {false}},       // hidden at once; no search
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.change));
        resetSolverState();
        shown.clear();
        layOutTable(ACE_UNDER_FIVE, true, true, false);
        ASSERT_TRUE(startHeld());
        // The table changes under the held search into one that is not stuck: a Klondike table
        // with a face-down card on top of a column.
        thoughtful = 0;
        cardTable[topCard(COLUMN_1)].faceDown = 1;
        if (c.change == Change::Invalidate) {
            invalidateSearchVerdict();
        } else {
            startSearch();  // after the move; a search runs, so none starts
            busy = uint8_t(c.change == Change::MoveDuringAnAction);
        }
        resumeSearch();
        ASSERT_TRUE(waitForSearch());
        ASSERT_TRUE(waitForSearch());  // and a search the late verdict started
        EXPECT_EQ(shown, c.shownAtTheEnd);
        busy = 0;
    }
}

TEST_F(SolverTest, InvalidatingDropsAWaitingWasteCardVerdict) {
    layOutTable({{STOCK, "2C 7H 4D"}, {COLUMN_1, "KS"}, {COLUMN_2, "9H"}}, false, true, false);
    buildCycleList();
    for (int i = 0; i < 3; ++i) {
        draw();
        startSearch();
        ASSERT_TRUE(waitForSearch());
    }
    // 2C's stuck verdict waits; recorded, it would complete the cycle and show nmm.
    ASSERT_EQ(searchResultReady.load(), 1);
    ASSERT_EQ(searchResult.load(), 1);
    invalidateSearchVerdict();
    EXPECT_EQ(searchResultReady.load(), 0);
    recycle();
    draw();
    startSearch();
    ASSERT_TRUE(waitForSearch());
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(cycleList[1].examined, 0);
}

TEST_F(SolverTest, NoSearchWithoutAGameOrWithTheOptionOff) {
    layOutTable({{STOCK, "2C"}, {WASTE, "4D"}, {COLUMN_1, "KS"}}, false, true, false);
    noMoreMoves = 0;
    startSearch();
    EXPECT_FALSE(solverRunning);
    EXPECT_FALSE(BMDThread2.running());
    EXPECT_EQ(searchCard, 0);
    hideNoMoreMoves();
    EXPECT_EQ(shown, std::vector<bool>{false});

    noMoreMoves = 1;
    gameInProgress = 0;
    startSearch();
    EXPECT_FALSE(solverRunning);
    EXPECT_EQ(searchCard, 0);

    // Cards in the stock but none on the waste: there is no waste card to examine.
    layOutTable({{STOCK, "2C"}, {COLUMN_1, "KS"}}, false, true, false);
    startSearch();
    EXPECT_FALSE(solverRunning);
    EXPECT_EQ(searchCard, 0);
}

TEST_F(SolverTest, EndgameVerdictReachesThePictureThroughTheUiThread) {
    layOutTable(ACE_UNDER_FIVE, true, true, false);
    std::vector<std::thread::id> threads;
    setNoMoreMovesHook([&](bool visible) {
        shown.push_back(visible);
        threads.push_back(std::this_thread::get_id());
    });
    startSearch();
    ASSERT_TRUE(waitUntil([] { return !solverRunning; }));
    joinSearchWorkers();
    EXPECT_TRUE(shown.empty());  // nothing shown from the worker itself
    EXPECT_EQ(plat::runPostedUiTasks(), 1);
    EXPECT_EQ(shown, std::vector<bool>{true});
    EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});

    // Klondike with every card face up: hidden.
    layOutTable({{FOUNDATION_1, "AH-QH"}, {FOUNDATION_2, "AC-KC"}, {FOUNDATION_3, "AD-KD"},
                 {FOUNDATION_4, "AS-QS"}, {COLUMN_1, "KH"}, {COLUMN_5, "KS"}},
                false, true, false);
    startSearch();
    ASSERT_TRUE(waitForSearch());
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

TEST_F(SolverTest, VerdictOvertakenByNewGameOrOptionOffIsDropped) {
    // New game: hide, wait processing events (which runs the posted verdict), clear.
    layOutTable(ACE_UNDER_FIVE, true, true, false);
    startSearch();
    hideNoMoreMoves();
    ASSERT_TRUE(waitForSearch());
    clearSearchResult();
    EXPECT_EQ(shown, std::vector<bool>{false});

    // Option switched off while the verdict is on its way.
    shown.clear();
    startSearch();
    ASSERT_TRUE(waitUntil([] { return !solverRunning; }));
    noMoreMoves = 0;
    hideNoMoreMoves();
    plat::runPostedUiTasks();
    EXPECT_EQ(shown, std::vector<bool>{false});
}

}  // namespace
