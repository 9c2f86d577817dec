// SPDX-License-Identifier: GPL-3.0-or-later
// Score, clock and the win through the real window: a known deal replayed with "Y" and played to
// the win with pointer clicks, the celebration that follows, and the clock guard ending the program.
#include <array>
#include <cmath>
#include <fstream>

#include "app_harness.h"
#include "controls/toolbar.h"
#include "engine/deal.h"
#include "files/deal_file.h"
#include "engine/rules.h"
#include "engine/scoring.h"
#include "files/program.h"
#include "view/celebration.h"
#include "view/table_view.h"

namespace {

constexpr int face(int rank, int suit) { return suit * 13 + rank; }  // suits: 0 D, 1 C, 2 H, 3 S

// A deal that wins by sending every card up as it shows: the columns hold each suit's low cards
// with the ace on top, the stock the rest in the order the draws of three bring them.
std::array<int, 53> winnableDeal() {
    std::array<int, 53> f{};
    int n = 25;
    const int columns[7][7] = {
        {face(6, 2)},
        {face(8, 1), face(7, 1)},
        {face(10, 0), face(9, 0), face(8, 0)},
        {face(4, 3), face(3, 3), face(2, 3), face(1, 3)},
        {face(5, 2), face(4, 2), face(3, 2), face(2, 2), face(1, 2)},
        {face(6, 1), face(5, 1), face(4, 1), face(3, 1), face(2, 1), face(1, 1)},
        {face(7, 0), face(6, 0), face(5, 0), face(4, 0), face(3, 0), face(2, 0), face(1, 0)},
    };
    for (int k = 0; k < 7; ++k)
        for (int i = 0; i <= k; ++i) f[size_t(n++)] = columns[k][i];
    std::vector<int> order;  // the order the stock's cards go up
    for (int r = 5; r <= 13; ++r) order.push_back(face(r, 3));
    for (int r = 7; r <= 13; ++r) order.push_back(face(r, 2));
    for (int r = 9; r <= 13; ++r) order.push_back(face(r, 1));
    for (int r = 11; r <= 13; ++r) order.push_back(face(r, 0));
    // A draw of three turns cards 24, 23, 22 (then 21, 20, 19...); the last one turned shows first.
    for (int k = 0; k < 8; ++k)
        for (int j = 0; j < 3; ++j) f[size_t(22 - 3 * k + j)] = order[size_t(3 * k + j)];
    return f;
}

void writeDeal(const std::string& path, const std::array<int, 53>& faces) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int c = 1; c <= 52; ++c) {
        const int f = faces[size_t(c)];
        const char record[6] = {char(f), char((f - 1) % 13 + 1), char((f - 1) / 13), 0, char(f - 1), 0};
        out.write(record, 6);
    }
}

class WinTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startPlaying();
        autoplay = 0;  // the moves are the test's own: the known deal stays as dealt
    }
    void key(int ch) {
        TForm1->injectChar(ch);
        settle();
    }
    void click(plat::MouseButton b, int x, int y) {
        TForm1->injectMouseMove(x, y);
        TForm1->injectMouseDown(b, x, y);
        run(20);
        TForm1->injectMouseUp(b, x, y);
        settle();
    }
    void clickCard(plat::MouseButton b, int c) {
        const plat::RectF r = tableImage->sprite(cardTable[c].layer).rect;
        click(b, int(r.left) + 61, int(r.top) + 30 + 70);
    }
    static bool won() {
        for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f)
            if (pileCount[f] != 13) return false;
        return true;
    }
    // One move chosen from the model, made with the pointer: turn a face-down column top, send a
    // card up, else draw or turn the waste back.
    void playOneMove() {
        for (int p = COLUMN_1; p <= COLUMN_7; ++p)
            if (pileCount[p] > 0 && cardTable[topCard(p)].faceDown) return clickCard(plat::MouseButton::Left, topCard(p));
        std::vector<int> tops;
        for (int p = COLUMN_1; p <= COLUMN_7; ++p)
            if (pileCount[p] > 0) tops.push_back(topCard(p));
        if (const int w = wasteTopPile(); w != NONE) tops.push_back(topCard(w));
        for (int c : tops)
            if (chooseFoundation(c) != NONE) return clickCard(plat::MouseButton::Right, c);
        if (pileCount[STOCK] > 0) return clickCard(plat::MouseButton::Left, topCard(STOCK));
        click(plat::MouseButton::Left, pileX[STOCK] + 61, pileY[STOCK] + 80 + 70);
    }
    // Replays the winnable deal and plays it to the last card.
    void playToTheWin() {
        key(13);  // a game to replay
        writeDeal(dataFolder + "solr.dat", winnableDeal());
        key('y');
        ASSERT_EQ(gameInProgress, 1);
        ASSERT_EQ(cardTable[topCard(COLUMN_7)].face, face(1, 0)) << "the known deal was not replayed";
        for (int i = 0; i < 300 && !won(); ++i) playOneMove();
        ASSERT_TRUE(won());
    }
};

TEST_F(WinTest, NewGameShowsZeroScoreAndTimeThenTheClockRuns) {
    key(13);
    run(12000);
    clickCard(plat::MouseButton::Left, topCard(COLUMN_7));  // a draw or nothing: the labels show the time
    EXPECT_NE(aalabel3->text(), "0:00");
    gameScore[currentMode()] = 37;
    show_score();
    ASSERT_EQ(aalabel2->text(), "37");
    TForm1->injectChar(13);
    run(20);  // the command has run; the cards are being dealt
    EXPECT_EQ(aalabel2->text(), "0");
    EXPECT_EQ(aalabel3->text(), "0:00");
    settle();
    run(10000);
    EXPECT_EQ(aalabel3->text(), formatTime(gameSeconds[currentMode()]));
    EXPECT_GE(gameSeconds[currentMode()], 10);
    EXPECT_EQ(aalabel2->text(), "0");  // the penalty never goes below 0
}

TEST_F(WinTest, AKnownDealPlayedToTheWinPaysCountsAndCelebrates) {
    ASSERT_NO_FATAL_FAILURE(playToTheWin());
    run(100);  // the clock's next tick sees the full foundations
    EXPECT_EQ(gameInProgress, 0);
    EXPECT_EQ(busy, 0);
    EXPECT_TRUE(celebrationRunning());
    EXPECT_EQ(tableImage->count(), 56);
    EXPECT_EQ(aaLabel1->text(), "You win!");
    EXPECT_FALSE(std::filesystem::exists(dataFolder + "solr.dat"));
    EXPECT_EQ(replayAvailable, 0);

    // 52 cards sent up, 21 turned; the clock's penalties; the bonus for the time taken.
    const int32_t t = gameSeconds[currentMode()];
    const int32_t bonus = std::max<int32_t>(0, 5000 - int32_t(std::trunc(t * std::sqrt(double(t)))));
    EXPECT_EQ(gameScore[currentMode()], 52 * 10 + 21 * 5 - 2 * (t / 10) + bonus);
    EXPECT_EQ(aalabel2->text(), std::to_string(gameScore[currentMode()]));
    const ModeStatistics s = modeStatistics[currentMode()];
    EXPECT_EQ(s.wins, 1);
    EXPECT_EQ(s.games, 2);  // the game abandoned for the replay, and the won one
    EXPECT_EQ(s.bestTime, t);
    EXPECT_EQ(s.bestScore, gameScore[currentMode()]);

    // The aces move; the clock stands still; a press on a card is swallowed.
    const plat::RectF before = tableImage->sprite(52).rect;
    run(300);
    EXPECT_FALSE(tableImage->sprite(52).rect == before);
    EXPECT_EQ(gameSeconds[currentMode()], t);
    const int king = topCard(FOUNDATION_1);
    clickCard(plat::MouseButton::Left, king);
    EXPECT_EQ(cardTable[king].pile, FOUNDATION_1);
    EXPECT_EQ(dragging, 0);
    // Game replay has nothing to replay; New game ends the celebration and deals.
    key('y');
    EXPECT_TRUE(celebrationRunning());
    key(13);
    EXPECT_FALSE(celebrationRunning());
    EXPECT_EQ(tableImage->count(), 52);
    EXPECT_EQ(gameInProgress, 1);
    EXPECT_EQ(pileCount[STOCK], 24);
    EXPECT_EQ(modeStatistics[currentMode()].games, 2);  // a won game is not counted again
}

TEST_F(WinTest, AClockSetBackAMinuteEndsTheProgramAfterTimeError) {
    key(13);
    run(20000);
    plat::clearShownMessageBoxes();
    plat::clock::shiftWallMs(-60000);
    run(100);
    ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(plat::shownMessageBoxes()[0].text, "Time error!");
    EXPECT_EQ(modeStatistics[currentMode()].games, 1);
    EXPECT_FALSE(Timer2.enabled());
    EXPECT_TRUE(plat::quitRequested());
    EXPECT_EQ(plat::runEventLoop(), 1);  // the program's loop returns at once
}

}  // namespace
