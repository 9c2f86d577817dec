// SPDX-License-Identifier: GPL-3.0-or-later
// The score module's own pieces: the game mode and the time text.
#include "engine/rules.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

// Seconds split into whole minutes and a two-digit remainder, with no hour field: 125 gives 2:05,
// and 9999 gives 166 minutes and 39 seconds, so 166:39.
TEST_F(GameTest, FormatTimeShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        int32_t seconds;
        const char* text;
    };
    for (Case k : {Case{0, "0:00"}, Case{9, "0:09"}, Case{59, "0:59"}, Case{70, "1:10"}, Case{125, "2:05"},
                   Case{4500, "75:00"}, Case{9999, "166:39"}})
        EXPECT_EQ(formatTime(k.seconds), k.text);
}

// Each pair of the thoughtful and drawOne fixture globals picks one of the four modes, so the
// cases cover every combination currentMode handles.
TEST_F(GameTest, CurrentModeFollowsVariantAndDrawingMode) {
    struct Case {
        uint8_t thoughtful, drawOne;
        GameMode mode;
    };
    for (Case k : {Case{0, 1, KLONDIKE_DRAW_ONE}, Case{0, 0, KLONDIKE_DRAW_THREE}, Case{1, 1, THOUGHTFUL_DRAW_ONE},
                   Case{1, 0, THOUGHTFUL_DRAW_THREE}}) {
        thoughtful = k.thoughtful;
        drawOne = k.drawOne;
        EXPECT_EQ(currentMode(), k.mode);
    }
}

// ---------------------------------------------------------------------------------------------
// Score events

TEST_F(GameTest, ScoreEventsApplyTheirPointsWithTheirFloors) {
    struct Case {
        const char* name;
        ScoreEvent e;
        int32_t before;
        int32_t after;
        int32_t points;  // what the event is worth (what an undo would take back)
        // These trailing fields default to zero, so unless a case says otherwise it runs in Draw
        // Three with no recycles and a last move worth nothing.
        uint8_t drawOneMode = 0;
        int32_t recycles = 0;
        int32_t lastMove = 0;
    };
    // Scores floor at zero: foundation to column at 10 ends at 0 while the event still reports
    // -15. An undo takes back lastMove, so -15 becomes +15, and a 10-point send undone at 4 clips
    // to 0.
    const Case cases[] = {
        {"drop on a foundation", ScoreEvent::DropOnFoundation, 0, 10, 10},
        {"foundation to column at 10", ScoreEvent::FoundationToColumn, 10, 0, -15},
        {"foundation to column at 40", ScoreEvent::FoundationToColumn, 40, 25, -15},
        {"waste to column", ScoreEvent::WasteToColumn, 3, 8, 5},
        {"column to column", ScoreEvent::OtherDrop, 7, 7, 0},
        {"right button", ScoreEvent::SentToFoundation, 0, 10, 10},
        {"turned up", ScoreEvent::CardTurnedUp, 0, 5, 5},
        {"auto-play", ScoreEvent::AutoToFoundation, 20, 30, 10},
        {"hint", ScoreEvent::HintMove, 0, 10, 10},
        {"Draw One, first recycle", ScoreEvent::WasteTurnedBack, 250, 150, -100, 1, 1},
        {"Draw One, score 50", ScoreEvent::WasteTurnedBack, 50, 0, -100, 1, 4},
        {"Draw Three, first recycle", ScoreEvent::WasteTurnedBack, 50, 50, 0, 0, 1},
        {"Draw Three, second recycle", ScoreEvent::WasteTurnedBack, 50, 50, 0, 0, 2},
        {"Draw Three, third recycle", ScoreEvent::WasteTurnedBack, 50, 30, -20, 0, 3},
        {"Draw Three, fifth recycle at 5", ScoreEvent::WasteTurnedBack, 5, 0, -20, 0, 5},
        {"time penalty", ScoreEvent::TimePenalty, 12, 10, -2},
        {"time penalty at 1", ScoreEvent::TimePenalty, 1, 0, -2},
        {"time penalty at 0", ScoreEvent::TimePenalty, 0, 0, -2},
        {"undo of a foundation-to-column drop", ScoreEvent::Undo, 0, 15, 15, 0, 0, -15},
        {"undo of a send at 4", ScoreEvent::Undo, 4, 0, -10, 0, 0, 10},
        {"undo of a draw", ScoreEvent::Undo, 9, 9, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        thoughtful = 1;  // any mode: only its own entry moves
        drawOne = k.drawOneMode;
        recycleCount = k.recycles;
        lastMoveScore = k.lastMove;
        // All four mode totals start at zero, so a change leaking into a mode other than the
        // current one shows up in the loop below.
        for (int m = 0; m < 4; ++m) gameScore[m] = 0;
        gameScore[currentMode()] = k.before;
        // The returned points and scoreDelta both give the event's full worth, not the clipped
        // change actually made to the score.
        EXPECT_EQ(scoreEvent(k.e), k.points);
        EXPECT_EQ(scoreDelta, k.points);
        EXPECT_EQ(gameScore[currentMode()], k.after);
        for (int m = 0; m < 4; ++m) {
            if (m != currentMode()) {
                EXPECT_EQ(gameScore[m], 0) << "mode " << m;
            }
        }
        EXPECT_EQ(lastMoveScore, k.lastMove) << "the caller sets it";
    }
}

// INT32_MAX - 3 plus the hint's 10 would overflow, so the score saturates at INT32_MAX instead.
TEST_F(GameTest, PositiveEventsCannotWrapTheScore) {
    gameScore[currentMode()] = INT32_MAX - 3;
    scoreEvent(ScoreEvent::HintMove);
    EXPECT_EQ(gameScore[currentMode()], INT32_MAX);
}

// The moves themselves set lastMoveScore as each one says, and an undo takes exactly that back.
TEST_F(GameTest, MovesLeaveWhatAnUndoTakesBack) {
    // Each press sets busy and copies the card's layer from cardTable into pickedLayer before
    // calling pressCard, the state every press in this test is given.
    const auto press = [](int c, plat::MouseButton b) {
        busy = 1;
        pickedLayer = cardTable[c].layer;
        pressCard(c, b);
    };
    // Auto-play would send the card straight back up and turn the uncovered card at once.
    autoplay = 0;
    // A foundation card dropped on a column at 10: 0, and the undo gives 15.
    lay({{FOUNDATION_1, {card(1, D), card(2, D)}}, {COLUMN_1, {card(3, S)}}});
    gameScore[currentMode()] = 10;
    press(card(2, D), plat::MouseButton::Left);
    // A left press on the foundation's top card only starts a drag; the test ends the drag itself
    // and drops the 2 of diamonds on the 3 of spades with completeDrop, setting busy again first.
    ASSERT_EQ(dragging, 1);
    dragging = 0;
    busy = 1;
    completeDrop(COLUMN_1);
    // 10 less 15 clips to 0, yet lastMoveScore keeps the full -15, so the undo below lifts 0 to
    // 15.
    EXPECT_EQ(gameScore[currentMode()], 0);
    EXPECT_EQ(lastMoveScore, -15);
    scoreEvent(ScoreEvent::Undo);
    EXPECT_EQ(gameScore[currentMode()], 15);

    // A right-button send: +10 and lastMoveScore 10; turning a card up: +5, lastMoveScore kept.
    restart();
    autoplay = 0;
    lay({{COLUMN_2, {card(5, C), card(1, H)}, 1}});
    gameScore[currentMode()] = 0;
    // The right button sends the uncovered ace to a foundation: +10, recorded as the move's worth.
    press(card(1, H), plat::MouseButton::Right);
    EXPECT_EQ(gameScore[currentMode()], 10);
    EXPECT_EQ(lastMoveScore, 10);
    // The 5 of clubs, now on top, is turned up by this press for 5 more; lastMoveScore stays 10,
    // so an undo would take back only the send.
    press(card(5, C), plat::MouseButton::Left);
    EXPECT_EQ(gameScore[currentMode()], 15);
    EXPECT_EQ(lastMoveScore, 10);
    // A draw sets it to 0 and scores nothing.
    press(topCard(STOCK), plat::MouseButton::Left);
    EXPECT_EQ(gameScore[currentMode()], 15);
    EXPECT_EQ(lastMoveScore, 0);
}

// Draw Three from 100: two free recycles, then 20 off each; Draw One from 250: 100 off each,
// clipping to 0 on the third and staying there.
TEST_F(GameTest, TurningTheWasteBackCostsByDrawingMode) {
    struct Case {
        uint8_t drawOneMode;
        int32_t start;
        std::vector<int32_t> afterEachRecycle;
    };
    const Case cases[] = {
        {0, 100, {100, 100, 80, 60}},
        {1, 250, {150, 50, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.drawOneMode ? "Draw One" : "Draw Three");
        restart();
        drawOne = k.drawOneMode;
        lay({{WASTE, {card(4, D), card(9, C)}}});
        gameScore[currentMode()] = k.start;
        for (int32_t expected : k.afterEachRecycle) {
            // Everything back on the waste, then the empty stock is pressed.
            for (int p : {int(WASTE), int(WASTE_2), int(WASTE_3)}) pileCount[p] = 0;
            lay({{WASTE, {card(4, D), card(9, C)}}});
            // 7 is a marker: the check below confirms recycleWaste leaves lastMoveScore as it
            // found it.
            lastMoveScore = 7;
            busy = 1;
            recycleWaste();
            EXPECT_EQ(gameScore[currentMode()], expected);
            EXPECT_EQ(lastMoveScore, 7);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The win's bonus and counters

TEST_F(GameTest, AWinPaysThePoolLessTheTimePenalty) {
    struct Case {
        int32_t seconds;
        int32_t pool;
        int32_t paid;
    };
    // Paid is the pool less the truncated seconds^1.5, floored at zero: 200 seconds cost 2828,
    // leaving 2172; 292 cost 4989, leaving 11; 293 cost 5015, more than the pool, so nothing.
    const Case cases[] = {
        {100, 5000, 4000}, {200, 5000, 2172}, {292, 5000, 11},  {293, 5000, 0},      {300, 5000, 0},
        {100, 4850, 3850}, {1, 50, 49},       {100, 50, 0},     {0, 5000, 5000},     {INT32_MAX, 5000, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.seconds);
        resetScoringState();
        gameSeconds[currentMode()] = k.seconds;
        gameScore[currentMode()] = 120;
        winBonus = k.pool;
        EXPECT_EQ(settleWin(), k.paid);
        // settleWin overwrites winBonus with the amount paid and adds that same amount to the 120
        // already scored.
        EXPECT_EQ(winBonus, k.paid);
        EXPECT_EQ(gameScore[currentMode()], 120 + k.paid);
    }
    EXPECT_EQ(timePenalty(INT32_MAX), 99516432313703);  // (2^31 - 1)^1.5 truncated, no overflow
    EXPECT_EQ(timePenalty(-5), 0);
}

// The mode starts at 4 games and 1 win, best 3000 points and 150 seconds; a win adds one to both
// counts and replaces each best only when beaten.
TEST_F(GameTest, AWinCountsAndKeepsTheBestInItsOwnMode) {
    modeStatistics[currentMode()] = {3000, 150, 4, 1};
    gameSeconds[currentMode()] = 300;  // no bonus left
    gameScore[currentMode()] = 400;
    settleWin();
    ModeStatistics s = modeStatistics[currentMode()];
    EXPECT_EQ(s.games, 5);
    EXPECT_EQ(s.wins, 2);
    EXPECT_EQ(s.bestScore, 3000);  // kept: 400 is less
    EXPECT_EQ(s.bestTime, 150);    // kept: 300 is more

    // A second win in 100 seconds with a 5000 pool pays 4000, so 500 + 4000 = 4500 beats 3000, and
    // 100 seconds beats 150.
    gameSeconds[currentMode()] = 100;
    gameScore[currentMode()] = 500;
    winBonus = 5000;
    settleWin();
    s = modeStatistics[currentMode()];
    EXPECT_EQ(s.bestScore, 4500);
    EXPECT_EQ(s.bestTime, 100);
    // The other three modes' statistics stay untouched: no games counted and no best time
    // recorded.
    for (int m = 0; m < 4; ++m) {
        if (m == currentMode()) continue;
        EXPECT_EQ(modeStatistics[m].games, 0);
        EXPECT_EQ(modeStatistics[m].bestTime, NO_BEST_TIME);
    }
}
