// SPDX-License-Identifier: GPL-3.0-or-later
// New game and Game replay: the whole sequence from the release of the button to the dealt table.
#include "controls/commands.h"

#include <utility>
#include <vector>

#include "engine/rules.h"
#include "tests/common/deal_helpers.h"
#include "tests/common/game_fixture.h"
#include "view/geometry.h"

using namespace gametest;
using namespace dealtest;

// Animation decides the deal timer's interval (200 or 40 ms) and whether each column's card plays
// the fis sound; the thoughtful variant decides how many cards of each column lie face up.
TEST_F(GameTest, NewGameDealsSevenColumnsWithTheDealSounds) {
    struct Case {
        uint8_t animation, thoughtful, drawOne;
        int interval, fisCount;
    };
    for (Case k : {Case{1, 0, 0, 200, 7}, Case{0, 0, 1, 40, 0}, Case{1, 1, 1, 200, 7}, Case{0, 1, 0, 40, 0}}) {
        SCOPED_TRACE("animation " + std::to_string(k.animation) + " thoughtful " + std::to_string(k.thoughtful));
        restart();
        animation = k.animation;
        nextThoughtful = k.thoughtful;
        nextDrawOne = k.drawOne;
        // Set beforehand so the check further down shows that a new game clears undo.
        undoAvailable = 1;  // the last game's move could still be taken back
        undoCount = 1;

        Image37MouseUp();
        EXPECT_TRUE(dealRunning());
        EXPECT_EQ(busy, 1);
        EXPECT_EQ(Timer4.interval(), k.interval);
        ASSERT_EQ(countSounds(Sound::shuffle), 1);
        EXPECT_EQ(soundRequests().front(), Sound::shuffle);

        std::vector<int64_t> ticks;
        // Wraps the tick handler after the deal has started, recording the virtual time of each
        // tick before passing it on: one tick for each of the seven columns.
        Timer4.onTimer = [&] {
            ticks.push_back(plat::clock::monotonicMs());
            Timer4Timer();
        };
        finishDeal();

        EXPECT_FALSE(dealRunning());
        EXPECT_EQ(ticks.size(), 7u);
        for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], k.interval);
        EXPECT_EQ(countSounds(Sound::fis), k.fisCount);
        EXPECT_EQ(busy, 0);
        EXPECT_EQ(gameInProgress, 1);
        EXPECT_EQ(replayAvailable, 1);
        EXPECT_EQ(undoAvailable, 0);
        EXPECT_EQ(thoughtful, k.thoughtful);
        EXPECT_EQ(drawOne, k.drawOne);
        EXPECT_EQ(pileCount[STOCK], 24);
        // Column k holds k cards with its top face up; thoughtful deals every column card face up.
        for (int k2 = 1; k2 <= 7; ++k2) {
            const int col = COLUMN_1 + k2 - 1;
            ASSERT_EQ(pileCount[col], k2);
            EXPECT_EQ(cardTable[topCard(col)].faceDown, 0);
            EXPECT_EQ(faceUpCount(col), k.thoughtful ? k2 : 1);
        }
        for (int p = 0; p < PILE_COUNT; ++p) EXPECT_EQ(fanOffset[p], isColumn(p) ? FAN_STEP : 0);
        expectConsistentTable();
    }
}

// The deal ends with auto-play: aces dealt on column tops go up when the option is on.
TEST_F(GameTest, TheDealEndsWithAutoPlay) {
    // The pack in face order with the first ace where column 1's one card is dealt (card 25).
    std::vector<int> faces;
    // Swapping the first and 25th entries puts face 1 in the 25th record and face 25 in the first.
    for (int f = 1; f <= 52; ++f) faces.push_back(f);
    std::swap(faces[0], faces[24]);
    for (uint8_t on : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(on ? "auto-play on" : "auto-play off");
        restart();
        autoplay = on;
        // A first game gives replay a game in progress; the deal file is then replaced by the
        // hand-made order, which replay deals.
        newGame();
        writeBytes(dealFilePath(), dealFileOf(faces));
        replayGame();
        ASSERT_EQ(cardTable[25].face, 1);
        EXPECT_EQ(isFoundation(cardTable[25].pile), on == 1);
        // With auto-play on, the ace goes up and leaves column 1 empty.
        EXPECT_EQ(pileCount[COLUMN_1], on ? 0 : 1);
        EXPECT_EQ(busy, 0);
        expectConsistentTable();
    }
}

TEST_F(GameTest, NewGameStartsTheScoreClockAndCounters) {
    // Stale values in several modes, and a virtual day passed, so the new game's zeroing of all
    // four modes and its restart of the clock can be seen.
    drawOne = nextDrawOne = 1;
    gameScore[KLONDIKE_DRAW_ONE] = 120;
    gameSeconds[KLONDIKE_DRAW_ONE] = 300;
    gameScore[THOUGHTFUL_DRAW_THREE] = 7;
    winBonus = 150;
    recycleCount = 4;
    plat::clock::advanceMs(86400000);
    newGame();
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(gameScore[m], 0);
        EXPECT_EQ(gameSeconds[m], 0);
    }
    EXPECT_EQ(winBonus, 5000);
    EXPECT_EQ(recycleCount, 0);
    // A tolerance of five seconds, written in days.
    EXPECT_NEAR(clockStart, plat::clock::nowDays(), 5.0 / 86400);
    EXPECT_EQ(dragging, 0);
}

TEST_F(GameTest, ABusyTableRefusesNewGameAndReplayDuringTheDeal) {
    animation = 0;
    newGame();
    Image37MouseUp();
    // With animation off the interval is 40 ms, so 100 ms deals only some of the columns.
    plat::runFor(100);  // a few ticks into the deal
    ASSERT_TRUE(dealRunning());
    ASSERT_EQ(busy, 1);  // what the table's press handler and the toolbar check
    // Snapshots of the deal's progress and the stock, to show that the second presses neither
    // reshuffle nor restart the deal.
    const int dealtSoFar = dealColumn;
    std::vector<int> stock = pileOf(STOCK);
    clearSoundRequests();

    Image37MouseUp();
    Image40MouseUp();
    EXPECT_TRUE(soundRequests().empty());
    EXPECT_EQ(pileOf(STOCK), stock);
    EXPECT_EQ(dealColumn, dealtSoFar);

    finishDeal();
    EXPECT_EQ(busy, 0);
    expectConsistentTable();
}

TEST_F(GameTest, CommandsRefusedByTheFlags) {
    struct Case {
        const char* name;
        bool replay;
        uint8_t panel, busyFlag, drag, inProgress, replayable;
    };
    // "after a win" and "no game yet" differ only in whether a replay is stored.
    const Case cases[] = {
        {"new game, panel open", false, 1, 0, 0, 1, 1},
        {"new game, busy", false, 0, 1, 0, 1, 1},
        {"new game, dragging", false, 0, 0, 1, 1, 1},
        {"replay, panel open", true, 1, 0, 0, 1, 1},
        {"replay, after a win", true, 0, 0, 0, 0, 0},
        {"replay, no game yet", true, 0, 0, 0, 0, 1},
        {"replay, nothing stored", true, 0, 0, 0, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        panelOpen = k.panel;
        busy = k.busyFlag;
        dragging = k.drag;
        gameInProgress = k.inProgress;
        replayAvailable = k.replayable;
        k.replay ? Image40MouseUp() : Image37MouseUp();
        EXPECT_FALSE(dealRunning());
        EXPECT_TRUE(soundRequests().empty());
        EXPECT_EQ(busy, k.busyFlag);
        EXPECT_EQ(gameInProgress, k.inProgress);
        // The stock still holds the 52 cards it had after restart, so nothing was dealt.
        EXPECT_EQ(pileCount[STOCK], 52);
        EXPECT_EQ(modeStatistics[currentMode()].games, 0);
    }
}

TEST_F(GameTest, NewGameCountsTheAbandonedGameInItsOwnMode) {
    // After restart no game is in progress, so there is nothing to count.
    newGame();  // nothing was being played: nothing counted
    for (int m = 0; m < 4; ++m) EXPECT_EQ(modeStatistics[m].games, 0);
    ASSERT_EQ(currentMode(), KLONDIKE_DRAW_THREE);

    // The next-variant flags take effect at the new game, while the abandoned game is counted
    // under the mode it was played in.
    nextThoughtful = 1;
    nextDrawOne = 1;
    newGame();
    EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].games, 1);
    EXPECT_EQ(modeStatistics[THOUGHTFUL_DRAW_ONE].games, 0);
    EXPECT_EQ(currentMode(), THOUGHTFUL_DRAW_ONE);

    // Replay abandons the thoughtful draw-one game, which is counted in that mode.
    replayGame();
    EXPECT_EQ(modeStatistics[THOUGHTFUL_DRAW_ONE].games, 1);
    EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].games, 1);
}

TEST_F(GameTest, NewGameWaitsForTheSearchToEndBeforeTouchingTheTable) {
    lay({{COLUMN_1, {card(5, S)}}});
    gameInProgress = 0;
    // Only the posted task clears `solverRunning`, so the press can get past its wait only by
    // running the UI queue.
    solverRunning = true;
    int columnWhileWaiting = -1;
    plat::postToUi([&] {
        columnWhileWaiting = pileCount[COLUMN_1];
        solverRunning = false;
    });
    Image37MouseUp();
    EXPECT_EQ(columnWhileWaiting, 1);  // the old table was still there while the search ran
    finishDeal();
    // Column 1 ends with the one card of a fresh deal, not the hand-laid five of spades.
    EXPECT_EQ(pileCount[COLUMN_1], 1);
    EXPECT_EQ(gameInProgress, 1);
    expectConsistentTable();
}

TEST_F(GameTest, ReplayDealsTheSameFacesInTheSamePlaces) {
    newGame();
    const auto dealt = placesOfFaces();
    const std::vector<uint8_t> stored = readBytes(dealFilePath());
    // Play a little, then change the variant for the next game: replay keeps the deal.
    lay({{COLUMN_1, {1, 2, 3}}});
    nextThoughtful = 1;
    // Answers the random calls for this scope and counts them; its destructor removes the seam
    // afterwards.
    RandomCounter counter;
    replayGame();
    EXPECT_EQ(counter.calls, 0);  // nothing shuffled
    EXPECT_EQ(placesOfFaces(), dealt);
    EXPECT_EQ(readBytes(dealFilePath()), stored);  // nothing written
    EXPECT_EQ(thoughtful, 1);
    // The thoughtful choice made before the replay holds, so every column card lies face up.
    for (int col = COLUMN_1; col <= COLUMN_7; ++col) EXPECT_EQ(faceUpCount(col), pileCount[col]);
    expectConsistentTable();
}
