// SPDX-License-Identifier: GPL-3.0-or-later
// Undo on a real table: the cards that come back show the right side and lie where their pile shows
// them, and every sprite stays its card's.
#include "engine/undo.h"
#include "tests/common/table_actions.h"
#include "view_fixture.h"

using namespace viewtest;
using tableactions::dropRun;
using tableactions::press;

namespace {

void expectAt(int c, double x, double y) {
    const plat::RectF r = tableImage->sprite(cardTable[c].layer).rect;
    EXPECT_DOUBLE_EQ(r.left, x) << "card " << c;
    EXPECT_DOUBLE_EQ(r.top, y) << "card " << c;
}

}  // namespace

TEST_F(ViewTest, AnUndoneDrawShowsItsBackOnTopOfTheStock) {
    for (uint8_t one : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(one ? "Draw One" : "Draw Three");
        drawOne = one;
        setPilePositions();
        autoplay = 0;
        gameInProgress = 1;
        deal({{COLUMN_1, {card(13, S)}}, {WASTE, {card(5, D)}}});
        const int first = topCard(STOCK);
        press(first);
        ASSERT_EQ(cardTable[first].faceDown, 0);
        undoLastMove();
        ASSERT_EQ(topCard(STOCK), first);
        for (int c : {first, int(piles[STOCK][pileCount[STOCK] - 1]), int(piles[STOCK][pileCount[STOCK] - 2])})
            EXPECT_EQ(image.sprite(cardTable[c].layer).picture, pictureList(cardBack)) << "card " << c;
        expectAt(first, pileX[STOCK], pileY[STOCK]);
        // Above every other stock card in the drawing order.
        for (int i = 1; i < pileCount[STOCK]; ++i) EXPECT_LT(cardTable[piles[STOCK][i]].layer, cardTable[first].layer);
        expectAt(card(5, D), pileX[WASTE], pileY[WASTE]);
        expectSpritesShowTheirCards();
        expectSpritesFollowLayers();
    }
}

TEST_F(ViewTest, AnUndoneRunLiesFannedOnItsColumnAgain) {
    autoplay = 0;
    gameInProgress = 1;
    const std::vector<int> run = {card(9, H), card(8, S), card(7, H)};
    deal({{COLUMN_2, {card(2, C), card(4, D), run[0], run[1], run[2]}, 1}, {COLUMN_6, {card(10, C)}}});
    ASSERT_TRUE(dropRun(run[0], COLUMN_6));
    undoLastMove();
    // The face-down cards stack behind the first face-up one, which lies on the column's spot.
    expectAt(card(2, C), pileX[COLUMN_2] + 1, pileY[COLUMN_2] - 1);
    for (int i = 0; i < 3; ++i) expectAt(run[size_t(i)], pileX[COLUMN_2], pileY[COLUMN_2] + (i + 1) * fanOffset[COLUMN_2]);
    expectAt(card(4, D), pileX[COLUMN_2], pileY[COLUMN_2]);
    expectAt(card(10, C), pileX[COLUMN_6], pileY[COLUMN_6]);
    expectSpritesShowTheirCards();
    expectSpritesFollowLayers();
}

TEST_F(ViewTest, AnUndoneWasteCardGoesBackToItsWasteSpot) {
    drawOne = 0;
    setPilePositions();
    autoplay = 0;
    gameInProgress = 1;
    deal({{WASTE, {card(2, C)}}, {WASTE_2, {card(3, C)}}, {WASTE_3, {card(8, D)}}, {COLUMN_4, {card(9, S)}}});
    ASSERT_TRUE(dropRun(card(8, D), COLUMN_4));
    undoLastMove();
    expectAt(card(8, D), pileX[WASTE_3], pileY[WASTE_3]);
    EXPECT_GT(cardTable[card(8, D)].layer, cardTable[card(3, C)].layer);
    expectSpritesShowTheirCards();
    expectSpritesFollowLayers();
}
