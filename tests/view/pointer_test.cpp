// SPDX-License-Identifier: GPL-3.0-or-later
// The table's pointer handlers driven directly, as the press dispatcher and the table control call
// them, on a hand-dealt position with real sprites.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/event_loop.h"
#include "platform/window.h"
#include "view/pointer.h"
#include "view_fixture.h"
#include "view/geometry.h"

using namespace viewtest;
using plat::MouseButton;

namespace {

constexpr int KC = card(13, C), QD = card(12, D), JC = card(11, C);
constexpr int NINE_H = card(9, H), EIGHT_S = card(8, S), TWO_S = card(2, S), ACE_H = card(1, H);
constexpr int TEN_D = card(10, D), SEVEN_D = card(7, D), FIVE_D = card(5, D);

// Draw One, Klondike. Column 1 is empty; column 2 holds two face-down cards under 9H 8S; column 3
// a queen that refuses a king; column 4 a black two; column 5 the ace of hearts on a face-down card;
// column 6 three face-down cards under 10D; the king of clubs tops the waste.
std::vector<PileSpec> position() {
    return {
        {WASTE, {card(5, C), KC}},
        {COLUMN_2, {card(3, D), card(4, D), NINE_H, EIGHT_S}, 2},
        {COLUMN_3, {QD}},
        {COLUMN_4, {TWO_S}},
        {COLUMN_5, {FIVE_D, ACE_H}, 1},
        {COLUMN_6, {card(6, D), SEVEN_D, card(8, D), TEN_D}, 3},
        {COLUMN_7, {JC}},
    };
}

// What a move may change in the model, without the drawing order.
struct ModelState {
    uint8_t piles[PILE_COUNT][53];
    uint8_t counts[PILE_COUNT];
    uint8_t faceDown[53], pile[53];
    bool operator==(const ModelState& o) const {
        for (int p = 0; p < PILE_COUNT; ++p) {
            if (counts[p] != o.counts[p]) return false;
            if (std::memcmp(piles[p] + 1, o.piles[p] + 1, counts[p]) != 0) return false;
        }
        return std::memcmp(faceDown, o.faceDown, sizeof faceDown) == 0 && std::memcmp(pile, o.pile, sizeof pile) == 0;
    }
};

ModelState modelState() {
    ModelState m{};
    std::memcpy(m.piles, piles, sizeof m.piles);
    std::memcpy(m.counts, pileCount, sizeof m.counts);
    for (int c = 1; c <= 52; ++c) {
        m.faceDown[c] = cardTable[c].faceDown;
        m.pile[c] = cardTable[c].pile;
    }
    return m;
}

class PointerTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        restart(position());
    }

    void restart(const std::vector<PileSpec>& layout) {
        gameInProgress = 1;
        autoplay = 0;
        drawOne = 1;
        setPilePositions();
        deal(layout);
        clearSoundRequests();
    }

    // The dispatcher's hit test: the topmost card layer under the point.
    int cardUnder(double x, double y) const {
        for (int layer = 51; layer >= 0; --layer)
            if (image.hits(layer, x, y)) return layer;
        return -1;
    }

    // A point on the visible top strip of card c.
    std::pair<int, int> grip(int c) const {
        const plat::RectF r = rectOf(c);
        return {int(r.left) + 60, int(r.top) + 20};
    }

    void press(int x, int y, MouseButton b = MouseButton::Left) {
        Image321MouseDown(b, ShiftState{.shift = true}, x, y, cardUnder(x, y));
    }
    void move(int x, int y) { Image321MouseMove(ShiftState{}, x, y, image.hitTest(x, y)); }
    void release(int x, int y, MouseButton b = MouseButton::Left) {
        Image321MouseUp(b, ShiftState{}, x, y, image.hitTest(x, y));
    }

    // Drags card c (and what lies on it) so that it is released with its lifted top-left at (x, y).
    void dragTo(int c, double x, double y) {
        const auto [px, py] = grip(c);
        press(px, py);
        ASSERT_TRUE(dragging);
        const plat::RectF lifted = rectOf(c);
        const int tx = px + int(x - lifted.left), ty = py + int(y - lifted.top);
        move(tx, ty);
        release(tx, ty);
    }

    void expectIdle() const {
        EXPECT_EQ(busy, 0);
        EXPECT_EQ(dragging, 0);
        EXPECT_EQ(pickedLayer, -1);
        EXPECT_EQ(shadowShown, 0);
        EXPECT_EQ(image.count(), 52);
    }
};

plat::RectF cardAt(double x, double y) { return {x, y, x + CARD_WIDTH, y + CARD_HEIGHT}; }

}  // namespace

TEST_F(PointerTest, PressAndReleaseInPlaceLiftsAndSettlesBackChangingNothing) {
    const ModelState before = modelState();
    const int32_t score = gameScore[currentMode()];
    const plat::RectF home = rectOf(EIGHT_S);
    const auto [px, py] = grip(EIGHT_S);

    press(px, py);
    EXPECT_EQ(dragging, 1);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(pickedLayer, 51);
    EXPECT_EQ(cardOfLayer(51), EIGHT_S);
    EXPECT_EQ(rectOf(EIGHT_S), cardAt(home.left - 8, home.top - 8));
    EXPECT_EQ(pileCount[COLUMN_2], 3);
    EXPECT_EQ(sounds(), std::vector<Sound>{Sound::click_card});

    // Record the settle: every repaint that moves the card, with the sounds asked for by then.
    std::vector<size_t> soundsAtStep;
    plat::RectF last = rectOf(EIGHT_S);
    image.setPresentHook([&](const std::vector<plat::Rect>&) {
        if (rectOf(EIGHT_S) == last) return;
        last = rectOf(EIGHT_S);
        soundsAtStep.push_back(soundRequests().size());
    });
    release(px, py);
    ASSERT_EQ(soundsAtStep.size(), 10u);
    EXPECT_EQ(soundsAtStep[6], 1u);
    EXPECT_EQ(soundsAtStep[7], 2u) << "fis2 at the eighth of ten steps";
    EXPECT_EQ(sounds(), (std::vector<Sound>{Sound::click_card, Sound::fis2}));

    EXPECT_EQ(rectOf(EIGHT_S), home);
    EXPECT_TRUE(modelState() == before);
    EXPECT_EQ(gameScore[currentMode()], score);
    EXPECT_EQ(undoAvailable, 0);
    expectIdle();
    expectSpritesFollowLayers();
}

TEST_F(PointerTest, DraggedRunStaysWithinTheTopAndSides) {
    const auto [px, py] = grip(NINE_H);
    press(px, py);
    ASSERT_EQ(moveCount, 2);
    EXPECT_EQ(rectOf(NINE_H), cardAt(159, 192));
    EXPECT_EQ(rectOf(EIGHT_S), cardAt(159, 238));

    struct Step {
        int x, y;
        double left, top;  // of the bottom card afterwards
    };
    const Step steps[] = {
        {px, py - 500, 159, 0},         // stops at the top edge
        {px + 2000, py - 500, 902, 0},  // right edges at the table's width
        {px - 2000, py - 480, 0, 20},   // left edge at 0
        {px - 1841, py + 100, 159, 600},  // no lower limit
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
        move(s.x, s.y);
        EXPECT_EQ(rectOf(NINE_H), cardAt(s.left, s.top));
        EXPECT_EQ(rectOf(EIGHT_S), cardAt(s.left, s.top + FAN_STEP));
        EXPECT_EQ(image.sprite(52).rect, (plat::RectF{s.left, s.top, s.left + GLOWING_WIDTH, s.top + GLOWING_HEIGHT + FAN_STEP}));
        EXPECT_EQ(dragX, s.x);
        EXPECT_EQ(dragY, s.y);
    }
    // Back in the top-left corner nothing takes the run: it returns to its column.
    move(px - 2000, py - 2000);
    release(px - 2000, py - 2000);
    EXPECT_EQ(rectOf(NINE_H), cardAt(167, 200));
    EXPECT_EQ(rectOf(EIGHT_S), cardAt(167, 246));
    EXPECT_EQ(pileCount[COLUMN_2], 4);
    expectIdle();
}

TEST_F(PointerTest, ChooseTargetsRanksFoundationsAndColumnsByOverlap) {
    struct Case {
        double left, top;
        uint8_t from;
        int expected[4];
    };
    const Case cases[] = {
        {96, 300, WASTE, {NONE, NONE, COLUMN_2, COLUMN_1}},        // equal overlap: the right one first
        {520, 300, WASTE, {NONE, NONE, COLUMN_4, COLUMN_5}},       // 53 against 49 columns
        {451, 100, COLUMN_5, {FOUNDATION_1, NONE, COLUMN_4, NONE}}, // between the rows: both offered
        {451, 180, COLUMN_5, {FOUNDATION_1, NONE, COLUMN_4, NONE}},
        {451, 181, COLUMN_5, {NONE, NONE, COLUMN_4, NONE}},         // below the top row's lower edge
        {451, 35, COLUMN_5, {FOUNDATION_1, NONE, NONE, NONE}},      // above the column row
        {700, 17, WASTE, {FOUNDATION_3, FOUNDATION_2, NONE, NONE}},
        {159, 192, COLUMN_2, {NONE, NONE, NONE, NONE}},             // only over its own pile
        {471.5, 300, WASTE, {NONE, NONE, COLUMN_4, COLUMN_5}},      // rounds to 472: one column over 593
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.left << "," << k.top);
        moveFrom = k.from;
        int got[4];
        chooseTargets(cardAt(k.left, k.top), got);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], k.expected[i]) << i;
    }
}

TEST_F(PointerTest, KingHalfOverAnEmptyColumnLandsThere) {
    dragTo(KC, 96, 300);
    EXPECT_EQ(pileCount[COLUMN_1], 1);
    EXPECT_EQ(topCard(COLUMN_1), KC);
    EXPECT_EQ(cardTable[KC].pile, COLUMN_1);
    EXPECT_EQ(pileCount[WASTE], 1);
    EXPECT_EQ(rectOf(KC), cardAt(25, 200));
    expectIdle();
}

TEST_F(PointerTest, AceAboveTheTopRowsLowerEdgePrefersAFoundation) {
    struct Case {
        double top;
        int pile;
        plat::RectF lands;
    };
    const Case cases[] = {
        {100, FOUNDATION_1, cardAt(451, 17)},
        {180, FOUNDATION_1, cardAt(451, 17)},
        {181, COLUMN_4, cardAt(451, 246)},  // the black two takes it
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.top);
        restart(position());
        dragTo(ACE_H, 451, k.top);
        EXPECT_EQ(cardTable[ACE_H].pile, k.pile);
        EXPECT_EQ(topCard(k.pile), ACE_H);
        EXPECT_EQ(rectOf(ACE_H), k.lands);
        expectIdle();
    }
}

TEST_F(PointerTest, ShadowFollowsTheRunWithItsHeight) {
    struct Case {
        const char* name;
        std::vector<PileSpec> deal;
        int card;
        int height;
    };
    const Case cases[] = {
        {"one card", position(), EIGHT_S, GLOWING_HEIGHT},
        {"two cards", position(), NINE_H, 220},
        {"six cards", {{COLUMN_1, {1, 2, 3, 4, 5, 6}}}, 1, 5 * FAN_STEP + GLOWING_HEIGHT},
        {"thirteen squeezed", {{COLUMN_1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}}, 1, 12 * 27 + GLOWING_HEIGHT},
    };
    const plat::Bitmap& source = pictureList(SHADOW_PICTURE);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        restart(k.deal);
        const auto [px, py] = grip(k.card);
        press(px, py);
        ASSERT_EQ(shadowShown, 1);
        ASSERT_EQ(image.count(), 53);
        EXPECT_EQ(shadowHeight, k.height);
        const plat::RectF bottom = rectOf(k.card);
        EXPECT_EQ(image.sprite(52).rect, (plat::RectF{bottom.left, bottom.top, bottom.left + GLOWING_WIDTH, bottom.top + k.height}));

        // Top and bottom 20 rows as in the picture, the middle rows 20..119 repeated in between.
        const plat::Bitmap& shadowPicture = image.sprite(52).picture;
        ASSERT_EQ(shadowPicture.width(), GLOWING_WIDTH);
        ASSERT_EQ(shadowPicture.height(), k.height);
        for (int y = 0; y < k.height; ++y) {
            const int from = y < 20 ? y : y >= k.height - 20 ? 154 + y - (k.height - 20) : 20 + (y - 20) % 100;
            for (int x = 0; x < GLOWING_WIDTH; ++x)
                ASSERT_EQ(shadowPicture.pixel(x, y), source.pixel(x, from)) << "row " << y << " column " << x;
        }

        move(px + 30, py + 40);
        EXPECT_EQ(image.sprite(52).rect.left, bottom.left + 30);
        EXPECT_EQ(image.sprite(52).rect.top, bottom.top + 40);
        release(px + 30, py + 40);
        expectIdle();
        expectSpritesFollowLayers();
    }
}

TEST_F(PointerTest, NoShadowWhenTheOptionIsOff) {
    shadow = 0;
    const auto [px, py] = grip(NINE_H);
    press(px, py);
    ASSERT_EQ(dragging, 1);
    EXPECT_EQ(shadowShown, 0);
    EXPECT_EQ(image.count(), 52);
    move(px + 100, py + 100);
    EXPECT_EQ(image.count(), 52);
    release(px + 100, py + 100);
    expectIdle();
}

TEST_F(PointerTest, HoverHighlightsUsableCardsOnly) {
    const plat::RectF home = rectOf(EIGHT_S);
    const auto [px, py] = grip(EIGHT_S);
    move(px, py);
    ASSERT_EQ(highlightShown, 1);
    EXPECT_EQ(highlightLayer, cardTable[EIGHT_S].layer);
    EXPECT_EQ(rectOf(EIGHT_S), (plat::RectF{home.left - 5, home.top - 5, home.right + 5, home.bottom + 5}));
    const plat::Bitmap& lit = image.sprite(highlightLayer).picture;
    ASSERT_EQ(lit.width(), GLOWING_WIDTH);
    ASSERT_EQ(lit.height(), GLOWING_HEIGHT);
    const plat::Bitmap& face = pictureList(cardPicture(EIGHT_S));
    EXPECT_EQ(lit.pixel(65, 85), face.pixel(60, 80));
    EXPECT_EQ(busy, 0);

    // Onto another usable card: the highlight moves with the pointer.
    const auto [qx, qy] = grip(QD);
    move(qx, qy);
    EXPECT_EQ(rectOf(EIGHT_S), home);
    EXPECT_EQ(highlightLayer, cardTable[QD].layer);

    // Onto empty table: removed, the card's own picture and rectangle back.
    const plat::RectF queen = rectOf(QD);
    move(1000, 650);
    EXPECT_EQ(highlightShown, 0);
    EXPECT_EQ(rectOf(QD), (plat::RectF{queen.left + 5, queen.top + 5, queen.right - 5, queen.bottom - 5}));
    EXPECT_EQ(image.sprite(cardTable[QD].layer).picture, pictureList(cardPicture(QD)));

    struct Case {
        const char* name;
        int x, y;
        int card;
        bool lit;
    };
    const int col6 = pileX[COLUMN_6], col5 = pileX[COLUMN_5];
    const Case cases[] = {
        {"stock top", 80, 60, topCard(STOCK), true},
        {"waste top", 220, 60, KC, true},
        {"face-up card under another", grip(NINE_H).first, grip(NINE_H).second, NINE_H, true},
        {"face-down middle card", col6 + 123, 300, SEVEN_D, false},
        {"face-down card under the ace", col5 + CARD_WIDTH, 300, FIVE_D, false},
        {"face-up column top", grip(TEN_D).first, grip(TEN_D).second, TEN_D, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        move(1000, 650);
        ASSERT_EQ(cardOfLayer(image.hitTest(k.x, k.y)), k.card);
        move(k.x, k.y);
        EXPECT_EQ(highlightShown, k.lit ? 1 : 0);
        EXPECT_EQ(hoverLayer, cardTable[k.card].layer);
    }
}

TEST_F(PointerTest, PressesTheTableIgnores) {
    const auto [px, py] = grip(EIGHT_S);
    const plat::RectF home = rectOf(EIGHT_S);
    struct Case {
        const char* name;
        uint8_t* flag;
        uint8_t value;
        ShiftState shift;
    };
    const Case cases[] = {
        {"no modifier or button", nullptr, 0, ShiftState{}},
        {"busy", &busy, 1, ShiftState{.shift = true}},
        {"panel open", &panelOpen, 1, ShiftState{.shift = true}},
        {"no game", &gameInProgress, 0, ShiftState{.shift = true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        uint8_t saved = 0;
        if (k.flag) {
            saved = *k.flag;
            *k.flag = k.value;
        }
        Image321MouseDown(MouseButton::Left, k.shift, px, py, cardUnder(px, py));
        EXPECT_EQ(dragging, 0);
        EXPECT_EQ(pickedLayer, -1);
        EXPECT_EQ(rectOf(EIGHT_S), home);
        EXPECT_TRUE(sounds().empty());
        if (k.flag) *k.flag = saved;
    }
}

TEST_F(PointerTest, PressesThatAreNotPickUpsEndWithinThePress) {
    // The stock's top card draws.
    press(80, 60);
    EXPECT_EQ(pileCount[WASTE], 3);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(pickedLayer, -1);
    EXPECT_EQ(dragging, 0);

    // A right press on a card under another keeps the press until its release; hovering waits.
    const auto [nx, ny] = grip(NINE_H);
    press(nx, ny, MouseButton::Right);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(pickedLayer, cardTable[NINE_H].layer);
    move(grip(QD).first, grip(QD).second);
    EXPECT_EQ(highlightShown, 0);
    release(nx, ny, MouseButton::Right);
    EXPECT_EQ(pickedLayer, -1);

    // A right press on the ace sends it home.
    const auto [ax, ay] = grip(ACE_H);
    press(ax, ay, MouseButton::Right);
    EXPECT_EQ(cardTable[ACE_H].pile, FOUNDATION_1);
    expectIdle();
}

TEST_F(PointerTest, EmptyStockSpotTurnsTheWasteBack) {
    struct Case {
        int x, y;
        bool turns;
    };
    const Case cases[] = {
        {26, 18, true}, {146, 179, true}, {25, 18, false}, {26, 17, false}, {147, 100, false}, {100, 180, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        restart(position());
        // Everything left on the stock goes to the waste.
        while (pileCount[STOCK] > 0) {
            const int c = topCard(STOCK);
            --pileCount[STOCK];
            pushCard(c, WASTE);
            cardTable[c].faceDown = 0;
        }
        layoutTable();
        ASSERT_EQ(cardUnder(k.x, k.y), -1);
        press(k.x, k.y);
        EXPECT_EQ(pileCount[STOCK] > 0, k.turns);
        EXPECT_EQ(busy, 0);
    }
}

TEST_F(PointerTest, RefreshHoverUsesThePointersPlaceOnTheTable) {
    refreshHover();  // no window: nothing to look at
    EXPECT_EQ(highlightShown, 0);

    plat::Window window("hover");
    const auto [px, py] = grip(EIGHT_S);
    window.injectMouseMove(px, py + TOOLBAR_HEIGHT);  // the table lies below the title bar
    plat::processEvents();
    refreshHover();
    EXPECT_EQ(highlightShown, 1);
    EXPECT_EQ(highlightLayer, cardTable[EIGHT_S].layer);

    // Over no card it leaves things as they are.
    window.injectMouseMove(1000, 650 + TOOLBAR_HEIGHT);
    plat::processEvents();
    refreshHover();
    EXPECT_EQ(highlightShown, 1);
    EXPECT_EQ(highlightLayer, cardTable[EIGHT_S].layer);
}

// Draw Three: of the three waste spots only the one on top may glow; a card whose spot is covered by
// the next spot's card may not, even where a strip of it shows.
TEST_F(PointerTest, DrawThreeWasteGlowsOnlyOnItsTopSpot) {
    const int a = card(3, C), b = card(4, H), c = card(5, S), d = card(6, D);
    struct Glow {
        int card;
        bool lit;      // may glow
        bool showing;  // a strip of it shows, so the pointer can reach it
    };
    struct Case {
        const char* name;
        std::vector<PileSpec> waste;
        std::vector<Glow> cards;
    };
    const Case cases[] = {
        {"three spots", {{WASTE, {a, b}}, {WASTE_2, {c}}, {WASTE_3, {d}}}, {{b, false, true}, {c, false, true}, {d, true, true}}},
        {"two spots", {{WASTE, {a, b}}, {WASTE_2, {c}}}, {{b, false, true}, {c, true, true}}},
        {"the waste alone", {{WASTE, {a, b}}}, {{a, false, false}, {b, true, true}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        drawOne = 0;
        setPilePositions();
        deal(k.waste);
        for (const Glow& g : k.cards) {
            SCOPED_TRACE(g.card);
            EXPECT_EQ(isHighlightable(g.card), g.lit);
            if (!g.showing) continue;
            // The pointer on the card's visible left strip finds it, and the glow follows the rule.
            const plat::RectF r = rectOf(g.card);
            move(1000, 650);
            ASSERT_EQ(cardOfLayer(image.hitTest(int(r.left) + 3, int(r.top) + 80)), g.card);
            move(int(r.left) + 3, int(r.top) + 80);
            EXPECT_EQ(highlightShown, g.lit ? 1 : 0);
        }
    }
}

// The glow goes with the pointer when it leaves the table, with the card's own picture and place
// back; a dragged run is left alone.
TEST_F(PointerTest, LeavingTheTableRemovesTheGlow) {
    const plat::RectF home = rectOf(EIGHT_S);
    const auto [px, py] = grip(EIGHT_S);
    move(px, py);
    ASSERT_EQ(highlightShown, 1);
    Image321MouseLeave();
    EXPECT_EQ(highlightShown, 0);
    EXPECT_EQ(hoverLayer, -1);
    EXPECT_EQ(rectOf(EIGHT_S), home);
    EXPECT_EQ(image.sprite(cardTable[EIGHT_S].layer).picture, pictureList(cardPicture(EIGHT_S)));
    Image321MouseLeave();  // nothing shown: nothing to do
    EXPECT_EQ(rectOf(EIGHT_S), home);

    press(px, py);
    ASSERT_EQ(dragging, 1);
    const plat::RectF lifted = rectOf(EIGHT_S);
    Image321MouseLeave();
    EXPECT_EQ(rectOf(EIGHT_S), lifted);
    release(px, py);
    expectIdle();
}
