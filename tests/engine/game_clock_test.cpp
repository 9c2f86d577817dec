// SPDX-License-Identifier: GPL-3.0-or-later
// The game timer on the virtual clock: seconds, the 10-second penalty, the pause, a clock set back
// or forward, the info line's fade, the win check and the win sequence.
#include <filesystem>
#include <fstream>

#include "engine/game_clock.h"
#include "tests/common/game_fixture.h"
#include "platform/event_loop.h"
#include "shell/game_timer.h"
#include "view/celebration.h"

using namespace gametest;

namespace {

// Timer2 stays disabled so that only tick drives Timer2Timer, each call after moving the virtual
// clock 50 ms. SetUp then marks a game in progress and starts its clock.
class ClockTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Timer2.setEnabled(false);
        Timer2.setInterval(50);
        gameInProgress = 1;
        startGameClock();
    }
    // TearDown switches off every timer a test may have enabled (Timer2 and Timer3), so none is
    // left running after the fixture.
    void TearDown() override {
        Timer2.setEnabled(false);
        Timer3.setEnabled(false);
        GameTest::TearDown();
    }
    // Lets ms pass in 50 ms clock ticks.
    static void tick(int ms) {
        // tick works in whole 50 ms steps and rounds up: tick(9950) runs 199 steps, and tick(1)
        // still runs one.
        for (int t = 0; t < ms; t += 50) {
            plat::clock::advanceMs(50);
            Timer2Timer();
        }
    }
    static int32_t seconds() { return gameSeconds[currentMode()]; }
    // score returns a reference, so tests can set the current mode's score directly.
    static int32_t& score() { return gameScore[currentMode()]; }
};

}  // namespace

TEST_F(ClockTest, EveryShownMultipleOfTenSecondsCostsTwoPoints) {
    score() = 25;
    // After 9950 ms the clock shows 9 seconds. The next 1000 ms cross 10 s, the first mark, and
    // cost 2 points: 25 to 23.
    tick(9950);
    EXPECT_EQ(seconds(), 9);
    EXPECT_EQ(score(), 25);
    tick(1000);
    EXPECT_EQ(seconds(), 10);
    EXPECT_EQ(score(), 23);
    tick(10000);
    EXPECT_EQ(seconds(), 20);
    EXPECT_EQ(score(), 21);

    // A score of 1 at the next mark becomes 0, and stays there.
    score() = 1;
    // The penalty stops at zero: 1 becomes 0 at the 30 s mark, and 0 stays 0 at 40 s.
    tick(10000);
    EXPECT_EQ(seconds(), 30);
    EXPECT_EQ(score(), 0);
    tick(10000);
    EXPECT_EQ(score(), 0);
}

TEST_F(ClockTest, ASkippedMarkCostsNothing) {
    score() = 25;
    tick(9500);
    ASSERT_EQ(seconds(), 9);
    // Only the clock moves here, so the next single tick jumps from 9 to 11. The 10 s mark is
    // passed without being shown, and the penalty applies only to a shown multiple of ten.
    plat::clock::advanceMs(2000);  // a stalled tick: 9 straight to 11
    Timer2Timer();
    EXPECT_EQ(seconds(), 11);
    EXPECT_EQ(score(), 25);
}

TEST_F(ClockTest, AnOpenPanelStopsTheClockAndItsLengthIsNotCounted) {
    tick(4000);
    ASSERT_EQ(seconds(), 4);
    panelOpen = 1;
    // pauseStart takes the virtual clock in the unit nowDays gives.
    pauseStart = plat::clock::nowDays();
    tick(60000);
    EXPECT_EQ(seconds(), 4);
    // pausedLastTick stays 1 while the panel is open. The first tick after closing only clears it
    // and adds no time, so the paused minute is never counted.
    EXPECT_EQ(pausedLastTick, 1);
    panelOpen = 0;
    tick(50);
    EXPECT_EQ(seconds(), 4);
    EXPECT_EQ(pausedLastTick, 0);
    tick(1000);
    EXPECT_EQ(seconds(), 5);
}

TEST_F(ClockTest, AClockSetBackAFewSecondsOnlyFreezesTheTime) {
    tick(20000);
    ASSERT_EQ(seconds(), 20);
    const int32_t scoreBefore = score();
    // shiftWallMs moves the wall clock alone. Set back 5 s, the display holds at 20 through 4900
    // ms. After 6100 ms in all, the net 1100 ms show 21. The 20 s mark was already charged, so the
    // score stays, and no box or quit follows.
    plat::clock::shiftWallMs(-5000);
    tick(4900);
    EXPECT_EQ(seconds(), 20);
    tick(1200);
    EXPECT_EQ(seconds(), 21);
    EXPECT_EQ(score(), scoreBefore);
    EXPECT_TRUE(plat::shownMessageBoxes().empty());
    EXPECT_FALSE(plat::quitRequested());
}

TEST_F(ClockTest, AClockSetBackAMinuteEndsTheProgram) {
    modeStatistics[currentMode()].games = 3;
    Timer2.setEnabled(true);
    tick(20000);
    // A minute back ends the game. It counts as played (3 to 4), Timer2 stops, an error box shows
    // and the program is asked to quit.
    plat::clock::shiftWallMs(-60000);
    Timer2Timer();
    EXPECT_EQ(modeStatistics[currentMode()].games, 4);
    EXPECT_FALSE(Timer2.enabled());
    ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(plat::shownMessageBoxes()[0].text, "Time error!");
    EXPECT_EQ(plat::shownMessageBoxes()[0].kind, plat::BoxKind::Error);
    EXPECT_EQ(plat::shownMessageBoxes()[0].buttons, plat::BoxButtons::Ok);
    // The program's loop ends at once, with a failure status.
    ASSERT_TRUE(plat::quitRequested());
    // With quit already requested, runEventLoop returns the failure status at once.
    EXPECT_EQ(plat::runEventLoop(), 1);
}

TEST_F(ClockTest, AClockSetForwardIsAcceptedWithOnePenaltyAtMost) {
    score() = 100;
    tick(3000);
    // 3000 ms have passed; adding 3597 s lands on exactly 3600 s. One tick then shows 3600, a
    // multiple of ten, which costs 2 (100 to 98). The hundreds of marks jumped over cost nothing.
    plat::clock::shiftWallMs(3600 * 1000 - 3000);  // an hour ahead, landing on 3600 s
    tick(50);
    EXPECT_EQ(seconds(), 3600);
    EXPECT_EQ(score(), 98);
    // Five more seconds land on 3605, no mark, so the score stands.
    plat::clock::shiftWallMs(5000);
    tick(50);
    EXPECT_EQ(seconds(), 3605);
    EXPECT_EQ(score(), 98);
}

TEST_F(ClockTest, TheClockStandsStillWithoutAGame) {
    // SetUp started a game; clearing gameInProgress must stop the clock and the penalty.
    gameInProgress = 0;
    tick(30000);
    EXPECT_EQ(seconds(), 0);
    EXPECT_EQ(score(), 0);
}

// ---------------------------------------------------------------------------------------------
// The info line

TEST_F(ClockTest, TheInfoLineFadesChannelByChannelAndEmpties) {
    struct Case {
        int ticks;
        uint32_t colour;
    };
    // infoFadeColour scales INFO_COLOUR by the ticks left: full colour at 10 ticks, 0 at none, and
    // fixed values for the cases between.
    for (Case k : {Case{10, INFO_COLOUR}, Case{5, 0x383633}, Case{1, 0x0B0A0A}, Case{0, 0}})
        EXPECT_EQ(infoFadeColour(INFO_COLOUR, k.ticks), k.colour) << k.ticks;

    gameInProgress = 0;  // the countdown runs with or without a game
    showInfo = 1;
    setInfoText("New game");
    // setInfoText starts the countdown at 50 ticks, 2.5 s of 50 ms ticks.
    ASSERT_EQ(infoTicks, 50);
    // After 49 ticks one tick is left and the text still shows. The 50th tick reaches 0 and
    // empties the text.
    tick(49 * 50);
    EXPECT_EQ(infoTicks, 1);
    EXPECT_EQ(infoText, "New game");
    tick(50);
    EXPECT_EQ(infoTicks, 0);
    EXPECT_EQ(infoText, "");
}

// ---------------------------------------------------------------------------------------------
// The win

namespace {
// Every card on its foundation, by suit, ace at the bottom.
void layWonTable() {
    // layWonTable gives suit s its own foundation, FOUNDATION_1 + s, with ranks 1 to 13 stacked
    // ace first.
    std::vector<PileSpec> layout;
    for (int s = 0; s < 4; ++s) {
        PileSpec f{FOUNDATION_1 + s, {}};
        for (int r = 1; r <= 13; ++r) f.cards.push_back(card(r, handpos::Suit(s)));
        layout.push_back(f);
    }
    handpos::layPiles(layout);
}
}  // namespace

TEST_F(ClockTest, AWinWaitsForTheTableToBeFree) {
    layWonTable();
    struct Case {
        const char* name;
        uint8_t busyFlag;
        bool dealing;
    };
    // Each case blocks the table one way for 500 ms: the busy flag, or Timer4 running. A won table
    // must not be taken as a win while either holds.
    for (Case k : {Case{"busy", 1, false}, Case{"dealing", 0, true}}) {
        SCOPED_TRACE(k.name);
        busy = k.busyFlag;
        Timer4.setEnabled(k.dealing);
        tick(500);
        EXPECT_EQ(gameInProgress, 1);
        EXPECT_FALSE(celebrationRunning());
        EXPECT_EQ(modeStatistics[currentMode()].wins, 0);
    }
    Timer4.setEnabled(false);
    busy = 0;
    // Once both blocks are cleared, a single tick is enough to take the win.
    tick(50);
    EXPECT_EQ(gameInProgress, 0);
    EXPECT_TRUE(celebrationRunning());
}

TEST_F(ClockTest, TheWinSequencePaysCountsAndCelebrates) {
    const std::string dealFile = dealFilePath();
    // The deal file exists and replayAvailable is set, so the test can check that the win deletes
    // the file and clears the flag.
    std::ofstream(dealFile) << "deal";
    replayAvailable = 1;
    soundfx = 1;
    showInfo = 1;
    winBonus = 4850;  // two undos
    score() = 300;
    layWonTable();
    // With the king of spades hidden from the count, the table is not won while 100 s pass. Ten
    // marks at 2 points each take the score from 300 to 280.
    pileCount[FOUNDATION_4] = 12;  // the king of spades still to go
    tick(100000);
    ASSERT_EQ(seconds(), 100);
    ASSERT_EQ(score(), 280);
    // Restoring the count completes the table, and the next tick runs the win sequence.
    pileCount[FOUNDATION_4] = 13;
    clearSoundRequests();
    tick(50);

    EXPECT_FALSE(std::filesystem::exists(dealFile));
    EXPECT_EQ(replayAvailable, 0);
    // The win lowers winBonus from 4850 to 3850 and adds that to the score.
    EXPECT_EQ(winBonus, 3850);
    EXPECT_EQ(score(), 280 + 3850);
    const ModeStatistics s = modeStatistics[currentMode()];
    EXPECT_EQ(s.games, 1);
    EXPECT_EQ(s.wins, 1);
    // bestScore is 280 + 3850 = 4130, and bestTime is the 100 seconds on the clock at the win.
    EXPECT_EQ(s.bestScore, 4130);
    EXPECT_EQ(s.bestTime, 100);
    EXPECT_EQ(infoText, "You win!");
    EXPECT_EQ(infoTicks, 50);
    EXPECT_TRUE(celebrationRunning());
    EXPECT_EQ(countSounds(Sound::youwin), 1);
    EXPECT_EQ(gameInProgress, 0);
    EXPECT_EQ(busy, 0);

    // Nothing more happens to a won game: the clock, the score and the counters stand.
    tick(20000);
    EXPECT_EQ(seconds(), 100);
    EXPECT_EQ(score(), 4130);
    EXPECT_EQ(modeStatistics[currentMode()].wins, 1);
}
