// SPDX-License-Identifier: GPL-3.0-or-later
// A game played through the real input path: typed characters and pointer events injected into the
// window, handled by the dispatcher, the table's handlers and the rules, in virtual time.
#include <algorithm>
#include <filesystem>
#include <optional>

#include "app_harness.h"
#include "controls/toolbar.h"
#include "engine/scoring.h"
#include "files/program.h"
#include "shell/shutdown.h"
#include "view/deal_animation.h"
#include "engine/random.h"
#include "engine/rules.h"
#include "view/pointer.h"
#include "view/table_view.h"
#include "view/geometry.h"

namespace {

// Window point of pile p's spot (where its next face-up card would go).
Point spotOf(int p) {
    const int k = isColumn(p) ? faceUpCount(p) : 0;
    return {pileX[p] + 61, pileY[p] + k * fanOffset[p] + 30 + TOOLBAR_HEIGHT};
}

class PlayTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startPlaying();
        autoplay = 0;  // keep the dealt position as it lies
    }
    void newGame() {
        TForm1->injectChar(13);
        settle();
    }
    void drag(Point from, Point to) {
        TForm1->injectMouseMove(from.x, from.y);
        TForm1->injectMouseDown(plat::MouseButton::Left, from.x, from.y);
        run(30);
        for (int i = 1; i <= 8; ++i) {
            TForm1->injectMouseMove(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
            run(16);
        }
        TForm1->injectMouseUp(plat::MouseButton::Left, to.x, to.y);
        settle();
    }
    void click(plat::MouseButton b, Point p) {
        TForm1->injectMouseMove(p.x, p.y);
        TForm1->injectMouseDown(b, p.x, p.y);
        run(20);
        TForm1->injectMouseUp(b, p.x, p.y);
        settle();
    }
    // A column top that some other column accepts, dealing again until there is one.
    std::optional<std::pair<int, int>> findColumnMove() {
        for (int attempt = 0; attempt < 60; ++attempt) {
            for (int s = COLUMN_1; s <= COLUMN_7; ++s)
                for (int t = COLUMN_1; t <= COLUMN_7; ++t) {
                    if (s == t || pileCount[s] == 0 || pileCount[t] == 0) continue;
                    const Card& a = cardTable[topCard(s)];
                    const Card& b = cardTable[topCard(t)];
                    if (b.rank == a.rank + 1 && (a.suit + b.suit) % 2 == 1) return std::pair{s, t};
                }
            newGame();
        }
        return std::nullopt;
    }
};

TEST_F(PlayTest, EnterDealsKlondikeDrawThree) {
    clearSoundRequests();
    newGame();
    EXPECT_EQ(gameInProgress, 1);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(pileCount[STOCK], 24);
    for (int k = 1; k <= 7; ++k) {
        const int p = COLUMN_1 + k - 1;
        ASSERT_EQ(pileCount[p], k);
        for (int i = 1; i <= k; ++i) EXPECT_EQ(cardTable[piles[p][i]].faceDown, i < k ? 1 : 0);
        // The top card lies on the column's spot, face up.
        const plat::RectF r = tableImage->sprite(cardTable[topCard(p)].layer).rect;
        EXPECT_DOUBLE_EQ(r.left, pileX[p]);
        EXPECT_DOUBLE_EQ(r.top, pileY[p]);
    }
    const auto& sounds = soundRequests();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0], Sound::Buton);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Sound::shuffle), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Sound::fis), 7);
    EXPECT_EQ(aaLabel1->text(), "New game");
}

TEST_F(PlayTest, ClickingTheStockDrawsThreeAndTheEmptyStockTurnsTheWasteBack) {
    newGame();
    const int first = topCard(STOCK);
    click(plat::MouseButton::Left, centreOf(first));
    EXPECT_EQ(pileCount[STOCK], 21);
    EXPECT_EQ(pileCount[WASTE], 1);
    EXPECT_EQ(pileCount[WASTE_2], 1);
    EXPECT_EQ(pileCount[WASTE_3], 1);
    EXPECT_EQ(piles[WASTE][1], first);
    while (pileCount[STOCK] > 0) click(plat::MouseButton::Left, centreOf(topCard(STOCK)));
    EXPECT_EQ(pileCount[WASTE] + pileCount[WASTE_2] + pileCount[WASTE_3], 24);
    // The empty stock spot turns the waste back, the first card drawn on top again.
    click(plat::MouseButton::Left, {pileX[STOCK] + 61, pileY[STOCK] + 80 + TOOLBAR_HEIGHT});
    EXPECT_EQ(pileCount[STOCK], 24);
    EXPECT_EQ(topCard(STOCK), first);
    EXPECT_EQ(recycleCount, 1);
}

TEST_F(PlayTest, DraggingACardOntoAColumnThatTakesItMovesIt) {
    newGame();
    const auto move = findColumnMove();
    ASSERT_TRUE(move) << "no deal with a column move in 60 tries";
    const auto [s, t] = *move;
    const int c = topCard(s);
    const int countS = pileCount[s], countT = pileCount[t];
    drag(centreOf(c), spotOf(t));
    EXPECT_EQ(pileCount[s], countS - 1);
    EXPECT_EQ(pileCount[t], countT + 1);
    EXPECT_EQ(topCard(t), c);
    EXPECT_EQ(cardTable[c].pile, t);
    // The pointer rests on the card, so it wears the hover highlight, 5 pixels wider on every side.
    const int layer = cardTable[c].layer;
    ASSERT_TRUE(highlightShown && highlightLayer == layer);
    const plat::RectF r = tableImage->sprite(layer).rect;
    EXPECT_DOUBLE_EQ(r.left, pileX[t] - 5);
    EXPECT_DOUBLE_EQ(r.top, pileY[t] + (faceUpCount(t) - 1) * fanOffset[t] - 5);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(dragging, 0);
}

TEST_F(PlayTest, ARefusedDropSettlesBackExactlyWhereItWasLifted) {
    newGame();
    // Column 1's card onto the first other column that does not take it.
    const int s = COLUMN_1;
    const int c = topCard(s);
    int t = COLUMN_2;
    while (cardTable[topCard(t)].rank == cardTable[c].rank + 1 &&
           (cardTable[topCard(t)].suit + cardTable[c].suit) % 2 == 1)
        ++t;
    const plat::RectF before = tableImage->sprite(cardTable[c].layer).rect;
    const uint8_t countS = pileCount[s], countT = pileCount[t];
    clearSoundRequests();
    drag(centreOf(c), spotOf(t));
    EXPECT_EQ(pileCount[t], countT);
    EXPECT_EQ(pileCount[s], countS);
    EXPECT_EQ(topCard(s), c);
    EXPECT_TRUE(tableImage->sprite(cardTable[c].layer).rect == before);
    EXPECT_EQ(std::count(soundRequests().begin(), soundRequests().end(), Sound::fis2), 1);
    EXPECT_EQ(tableImage->count(), 52);  // no shadow left behind
}

TEST_F(PlayTest, ARunReleasedOverTheTitleBarStillLands) {
    newGame();
    // A column top that no foundation takes (an ace would rightly go up to the empty foundation).
    int s = COLUMN_1;
    while (cardTable[topCard(s)].rank == 1) ++s;
    const int c = topCard(s);
    const plat::RectF before = tableImage->sprite(cardTable[c].layer).rect;
    drag(centreOf(c), {900, 30});  // over the toolbar strip, beyond the table
    EXPECT_EQ(dragging, 0);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(pickedLayer, -1);
    EXPECT_EQ(cardTable[c].pile, s);
    EXPECT_EQ(topCard(s), c);
    EXPECT_TRUE(tableImage->sprite(cardTable[c].layer).rect == before);
}

TEST_F(PlayTest, APressDuringTheDealIsIgnored) {
    TForm1->injectChar(13);
    run(700);  // shuffled, dealing
    ASSERT_TRUE(dealRunning());
    const Point stock{pileX[STOCK] + 61, pileY[STOCK] + 30 + TOOLBAR_HEIGHT};
    TForm1->injectMouseDown(plat::MouseButton::Left, stock.x, stock.y);
    run(20);
    TForm1->injectMouseUp(plat::MouseButton::Left, stock.x, stock.y);
    settle();
    EXPECT_EQ(pileCount[WASTE], 0);
    EXPECT_EQ(pileCount[STOCK], 24);
}

TEST_F(PlayTest, RightClickSendsAnAceToItsFoundation) {
    newGame();
    int ace = 0;
    for (int attempt = 0; attempt < 60 && !ace; ++attempt) {
        for (int p = COLUMN_1; p <= COLUMN_7 && !ace; ++p)
            if (cardTable[topCard(p)].rank == 1) ace = topCard(p);
        if (!ace) newGame();
    }
    ASSERT_NE(ace, 0);
    click(plat::MouseButton::Right, centreOf(ace));
    constexpr int PREFERRED[] = {6, 7, 4, 5};  // by suit: diamonds, clubs, hearts, spades
    const int expected = PREFERRED[cardTable[ace].suit];
    EXPECT_EQ(cardTable[ace].pile, expected);
    // The sweep after the send may take its suit's two (and more) up after it.
    ASSERT_GE(pileCount[expected], 1);
    EXPECT_EQ(piles[expected][1], ace);
}

}  // namespace

// The hover glow goes when the pointer leaves the table, onto the title bar or out of the window.
TEST_F(PlayTest, TheGlowGoesWhenThePointerLeavesTheTable) {
    newGame();
    const int c = topCard(COLUMN_7);
    for (bool outOfWindow : {false, true}) {
        SCOPED_TRACE(outOfWindow ? "out of the window" : "onto the title bar");
        TForm1->injectMouseMove(1000, 650 + TOOLBAR_HEIGHT);
        run(50);
        const Point p = centreOf(c);
        TForm1->injectMouseMove(p.x, p.y);
        run(50);
        ASSERT_EQ(highlightShown, 1);
        if (outOfWindow)
            TForm1->injectPointerLeave();
        else
            TForm1->injectMouseMove(p.x, TOOLBAR_HEIGHT / 2);
        run(50);
        EXPECT_EQ(highlightShown, 0);
        EXPECT_EQ(tableImage->sprite(cardTable[c].layer).rect.width(), CARD_WIDTH);
    }
}

namespace {

// A column top that no foundation would take, so a drop anywhere near the top row cannot land it.
int liftableColumn() {
    int s = COLUMN_1;
    while (cardTable[topCard(s)].rank == 1) ++s;
    return s;
}

// Lifts column s's top card and carries it over the empty lower table; the button stays down.
void liftAndCarry(int c) {
    const Point from = centreOf(c);
    TForm1->injectMouseMove(from.x, from.y);
    TForm1->injectMouseDown(plat::MouseButton::Left, from.x, from.y);
    plat::runFor(30);
    for (int i = 1; i <= 4; ++i) {
        TForm1->injectMouseMove(from.x + 40 * i, from.y + 60 * i);
        plat::runFor(16);
    }
}

}  // namespace

// The release of a drag may go to another program (the focus or the pointer's grab taken away):
// the run then goes back to its pile as a drop no pile takes, and the table works on as before.
TEST_F(PlayTest, ADragThatLosesItsReleaseGoesBackToItsPile) {
    newGame();
    struct Case {
        const char* what;
        void (*lose)();
    } cases[] = {
        {"another window takes the focus", [] { TForm1->injectFocusLost(); }},
        {"the next press comes with no release before it", [] {
             TForm1->injectMouseDown(plat::MouseButton::Left, 500, 740);
             plat::runFor(30);
             TForm1->injectMouseUp(plat::MouseButton::Left, 500, 740);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int s = liftableColumn(), c = topCard(s);
        const uint8_t count = pileCount[s];
        const plat::RectF before = tableImage->sprite(cardTable[c].layer).rect;
        const int32_t score = gameScore[currentMode()];
        liftAndCarry(c);
        ASSERT_EQ(dragging, 1);
        ASSERT_EQ(tableImage->count(), 53);  // the drag shadow
        clearSoundRequests();
        k.lose();
        settle();
        EXPECT_EQ(dragging, 0);
        EXPECT_EQ(busy, 0);
        EXPECT_EQ(pickedLayer, -1);
        EXPECT_EQ(pressReady, 1);
        EXPECT_EQ(pileCount[s], count);
        EXPECT_EQ(topCard(s), c);
        EXPECT_TRUE(tableImage->sprite(cardTable[c].layer).rect == before);
        EXPECT_EQ(tableImage->count(), 52);
        EXPECT_EQ(gameScore[currentMode()], score);
        EXPECT_EQ(std::count(soundRequests().begin(), soundRequests().end(), Sound::fis2), 1);
        // The window holds nothing: the next drag is an ordinary one. It is carried back and let go
        // over its own pile, so that the next case finds the table as the deal left it.
        const Point home = centreOf(c);
        liftAndCarry(c);
        EXPECT_EQ(dragging, 1);
        TForm1->injectMouseMove(home.x, home.y);
        plat::runFor(16);
        TForm1->injectMouseUp(plat::MouseButton::Left, home.x, home.y);
        settle();
        EXPECT_EQ(dragging, 0);
        EXPECT_EQ(tableImage->count(), 52);
        EXPECT_EQ(topCard(s), c);
        TForm1->injectMouseMove(500, 740);  // off the card, so that its hover glow goes
        plat::runFor(50);
        EXPECT_TRUE(tableImage->sprite(cardTable[c].layer).rect == before);
    }
}

// A close request that came during a drag runs once the drag has ended for want of its release.
TEST_F(PlayTest, ACloseRequestDuringADragRunsWhenTheFocusGoes) {
    newGame();
    const int s = liftableColumn(), c = topCard(s);
    liftAndCarry(c);
    ASSERT_EQ(dragging, 1);
    TForm1->injectCloseRequest();
    run(200);
    EXPECT_FALSE(plat::quitRequested()) << "a drag's card is off its pile: no game is saved then";
    EXPECT_TRUE(closePending());
    TForm1->injectFocusLost();
    for (int t = 0; t < 5000 && !plat::quitRequested(); t += 10) run(10);
    EXPECT_TRUE(plat::quitRequested());
    EXPECT_EQ(cardTable[c].pile, s);
    EXPECT_EQ(std::filesystem::file_size(dataFolder + "sol.gam"), 1123u);
    plat::runEventLoop();  // consume the exit's request
}
