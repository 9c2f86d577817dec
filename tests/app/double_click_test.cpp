// SPDX-License-Identifier: GPL-3.0-or-later
// A double-click on the top card of a column or the waste sends it to its foundation, as the right
// button does; single clicks, slow second clicks and drags stay what they were. Through the window's
// real pointer path, whose injected presses are counted into double-clicks as real ones are.
#include "table_moves.h"

namespace {

using namespace tablemoves;

class DoubleClickTest : public TableMovesTest {
protected:
    // Two left clicks on p. gapMs: from the first release to the second press; -1: the second
    // press comes at once, while the first click's card still settles back.
    void twoClicks(Point p, int gapMs) {
        TForm1->injectMouseMove(p.x, p.y);
        TForm1->injectMouseDown(MouseButton::Left, p.x, p.y);
        run(20);
        TForm1->injectMouseUp(MouseButton::Left, p.x, p.y);
        if (gapMs >= 0) run(gapMs);
        TForm1->injectMouseDown(MouseButton::Left, p.x, p.y);
        run(20);
        TForm1->injectMouseUp(MouseButton::Left, p.x, p.y);
        settle();
        rest();
    }
};

constexpr int DURING_SETTLE = -1;

TEST_F(DoubleClickTest, SendsATopCardUpAsTheRightButtonDoes) {
    using Sd = Sound;
    const struct {
        const char* name;
        std::vector<PileSpec> layout;
        int card, foundation;
        uint8_t animation;
        int gapMs;
    } cases[] = {
        {"a column top, second press while the card settles", table(), card(3, D), FOUNDATION_1, 1, DURING_SETTLE},
        {"a column top, second press after it settled", table(), card(3, D), FOUNDATION_1, 1, 300},
        {"a column top, Card Animation off", table(), card(3, D), FOUNDATION_1, 0, 100},
        {"a column top, Card Animation off, at once", table(), card(3, D), FOUNDATION_1, 0, DURING_SETTLE},
        {"the waste's ace", withWaste({card(4, C), card(1, S)}), card(1, S), FOUNDATION_2, 1, DURING_SETTLE},
        {"the waste's ace, Card Animation off", withWaste({card(4, C), card(1, S)}), card(1, S), FOUNDATION_2, 0, 100},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        lay(k.layout);
        animation = k.animation;
        twoClicks(centreOf(k.card), k.gapMs);
        EXPECT_EQ(TForm1->lastPress().clicks, 2);
        const Outcome doubled = outcome();
        EXPECT_EQ(cardTable[k.card].pile, k.foundation);
        EXPECT_EQ(busy, 0);
        EXPECT_EQ(pickedLayer, -1);

        lay(k.layout);
        animation = k.animation;
        const Point at = centreOf(k.card);
        TForm1->injectMouseMove(at.x, at.y);
        TForm1->injectMouseDown(MouseButton::Right, at.x, at.y);
        run(20);
        TForm1->injectMouseUp(MouseButton::Right, at.x, at.y);
        settle();
        rest();
        Outcome right = outcome();
        // The first click lifts the card and lets it settle back before the send.
        right.sounds.insert(right.sounds.begin(), {Sd::click_card, Sd::fis2});
        expectSame(doubled, right);
    }
}

// What is not a double-click on a card a foundation takes acts as two single clicks: each lifts
// the card and lets it settle back, and nothing else changes.
TEST_F(DoubleClickTest, AnythingElseIsTwoSingleClicks) {
    const struct {
        const char* name;
        int card;
        uint8_t animation;
        int gapMs;
    } cases[] = {
        {"a slow second click", card(3, D), 1, 600},
        {"a slow second click, Card Animation off", card(3, D), 0, 600},
        {"a card no foundation takes", card(11, H), 1, 100},
        {"a card no foundation takes, Card Animation off", card(11, H), 0, 100},
        {"a card under the top of a run", card(9, D), 1, 100},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        lay(table());
        animation = k.animation;
        const Outcome start = outcome();
        twoClicks(centreOf(k.card), k.gapMs);
        const Outcome clicked = outcome();
        EXPECT_EQ(TForm1->lastPress().clicks, k.gapMs < 500 ? 2 : 1);
        expectSame(clicked, start, false);
        EXPECT_EQ(clicked.sounds, (std::vector<Sound>{Sound::click_card, Sound::fis2, Sound::click_card, Sound::fis2}));
    }
}

// A click, then at once a press on the same card that drags it: still a drag when no foundation
// takes the card.
TEST_F(DoubleClickTest, ASecondPressThatDragsStillDrags) {
    for (uint8_t anim : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(anim ? "Card Animation on" : "Card Animation off");
        lay(table());
        animation = anim;
        const Point at = centreOf(card(11, H));
        click(MouseButton::Left, at);
        drag(at, spotOf(COLUMN_5));
        EXPECT_EQ(TForm1->lastPress().clicks, 2);
        EXPECT_EQ(cardTable[card(11, H)].pile, COLUMN_5);
        EXPECT_EQ(gameScore[currentMode()], 100);
        EXPECT_EQ(undoAvailable, 1);
    }
}

}  // namespace
