// SPDX-License-Identifier: GPL-3.0-or-later
// The table's picture list, pile coordinates, sprite stacking and fans, on a real layered image.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/deal.h"
#include "platform/error.h"
#include "view_fixture.h"
#include "view/geometry.h"

using namespace viewtest;
namespace fs = std::filesystem;

namespace {

// The standard opening: column k holds k cards, the top one face up; the other 24 stay on the stock.
std::vector<PileSpec> standardDeal() {
    // The third field is the count of face-down cards, so column k has k - 1 cards face down. The
    // columns take cards 25..52 (28 cards), which leaves cards 1..24 on the stock.
    return {
        {COLUMN_1, {25}, 0},
        {COLUMN_2, {26, 27}, 1},
        {COLUMN_3, {28, 29, 30}, 2},
        {COLUMN_4, {31, 32, 33, 34}, 3},
        {COLUMN_5, {35, 36, 37, 38, 39}, 4},
        {COLUMN_6, {40, 41, 42, 43, 44, 45}, 5},
        {COLUMN_7, {46, 47, 48, 49, 50, 51, 52}, 6},
    };
}

// Checks the top-left corner and that the rectangle is exactly one card in size.
void expectAt(const plat::RectF& r, double x, double y) {
    EXPECT_DOUBLE_EQ(r.left, x);
    EXPECT_DOUBLE_EQ(r.top, y);
    EXPECT_DOUBLE_EQ(r.width(), CARD_WIDTH);
    EXPECT_DOUBLE_EQ(r.height(), CARD_HEIGHT);
}

// The base picture over r equals the felt with `picture` blended at r's corner.
void expectBaseShows(const plat::Bitmap& base, int picture, int x, int y) {
    // The expected picture is the felt (picture 0) with the given picture blended on it. Only the
    // card-sized area at (x, y) is compared, so other placeholders elsewhere on the base don't
    // matter.
    plat::Bitmap expected = pictureList(0);
    expected.drawBlended(pictureList(picture), x, y);
    for (int py = y; py < y + CARD_HEIGHT; ++py)
        for (int px = x; px < x + CARD_WIDTH; ++px)
            ASSERT_EQ(base.pixel(px, py), expected.pixel(px, py)) << "picture " << picture << " at " << px << "," << py;
}

}  // namespace

TEST_F(ViewTest, BuildTableStacksThePackOnTheStockAndDrawsThePlaceholders) {
    ASSERT_EQ(image.count(), 52);
    int visible = 0;
    for (int i = 0; i < 52; ++i) {
        const plat::RectF r = image.sprite(i).rect;
        const int below = 51 - i;
        // below counts the cards above layer i. Every fourth card shows, one pixel further right
        // and up per four; the rest sit at -200. For i = 3, below = 48 gives (37, 5); for i = 51
        // it gives (25, 17). The cards shown are those with below = 0, 4, …, 48, thirteen in all.
        expectAt(r, 25 + below / 4, below % 4 == 0 ? 17 - below / 4 : -200);
        if (r.top >= 0) ++visible;
        EXPECT_EQ(image.sprite(i).picture, pictureList(cardBack));
        EXPECT_EQ(cardTable[i + 1].layer, i);
    }
    EXPECT_EQ(visible, 13);
    expectAt(image.sprite(51).rect, 25, 17);
    expectAt(image.sprite(3).rect, 37, 5);  // the lowest visible back

    ASSERT_EQ(image.width(), TABLE_WIDTH);
    ASSERT_EQ(image.height(), TABLE_HEIGHT);
    const plat::Bitmap base = image.baseRect({0, 0, image.width(), image.height()});
    // The base bitmap holds the stock and foundation placeholders on row 17. At (600, 400) only
    // felt shows, and the base is opaque.
    expectBaseShows(base, STOCK_PLACEHOLDER_PICTURE, 25, 17);
    for (int p = FOUNDATION_1; p <= FOUNDATION_4; ++p) expectBaseShows(base, FOUNDATION_PLACEHOLDER_PICTURE + p - FOUNDATION_1, pileX[p], 17);
    EXPECT_EQ(base.pixel(600, 400), pictureList(0).pixel(600, 400));
    EXPECT_EQ(plat::alphaOf(base.pixel(0, 0)), 255);
}

TEST_F(ViewTest, RaisingACardMovesItsSpriteToTheFrontWithIt) {
    // Already on top: nothing else changes.
    raiseCard(52);
    // The fixture starts with card c on layer c - 1, so raising card 52 changes no layer.
    for (int c = 1; c <= 52; ++c) EXPECT_EQ(cardTable[c].layer, c - 1);
    expectSpritesFollowLayers();

    // The bottom card: every other card comes one lower.
    raiseCard(1);
    EXPECT_EQ(cardTable[1].layer, 51);
    for (int c = 2; c <= 52; ++c) EXPECT_EQ(cardTable[c].layer, c - 2);
    expectSpritesFollowLayers();

    // One from the middle, then the same again.
    for (int c : {30, 7, 30}) {
        raiseCard(c);
        EXPECT_EQ(cardTable[c].layer, 51);
        EXPECT_EQ(cardOfLayer(51), c);
        expectSpritesFollowLayers();
    }
    // Layers outside 0..51 give NONE.
    EXPECT_EQ(cardOfLayer(52), NONE);
    EXPECT_EQ(cardOfLayer(-1), NONE);
}

TEST_F(ViewTest, StackPackShowsEighteenBacksInStockOrder) {
    // A stock in reverse card order: each card is raised in turn, so layers follow stock positions.
    for (int a = 1; a <= 52; ++a) piles[STOCK][a] = uint8_t(53 - a);
    // Setting a back picture other than the default shows that stackPack puts cardBack on every
    // sprite.
    cardBack = 80;
    stackPack();
    int visible = 0;
    for (int a = 1; a <= 52; ++a) {
        const int c = piles[STOCK][a];
        EXPECT_EQ(cardTable[c].layer, a - 1);
        const int below = 52 - a;
        // Here every third card shows. For a = 1, below = 51 puts the card at (42, 0); a top of 0
        // still counts as visible. That gives eighteen visible cards, below = 0, 3, …, 51.
        expectAt(rectOf(c), 25 + below / 3, below % 3 == 0 ? 17 - below / 3 : -200);
        EXPECT_EQ(image.sprite(cardTable[c].layer).picture, pictureList(80));
        if (rectOf(c).top >= 0) ++visible;
    }
    EXPECT_EQ(visible, 18);
    expectSpritesFollowLayers();
}

TEST_F(ViewTest, StockOfTwentyFourShowsItsTopEightCards) {
    deal(standardDeal());
    ASSERT_EQ(pileCount[STOCK], 24);
    layoutStock();
    for (int i = 1; i <= 24; ++i) {
        const int c = piles[STOCK][i];
        // The 28 column cards lie on layers 0..27, so stock card i is on layer 27 + i. The top
        // eight (i = 17..24) step one pixel; card 17 lands at (32, 10).
        if (i > 16)
            expectAt(rectOf(c), 25 + (24 - i), 17 - (24 - i));
        else
            EXPECT_DOUBLE_EQ(rectOf(c).top, -200);
        EXPECT_EQ(cardTable[c].layer, 27 + i) << "the stock lies above every other card";
        EXPECT_EQ(image.sprite(cardTable[c].layer).picture, pictureList(cardBack));
    }
    expectAt(rectOf(piles[STOCK][24]), 25, 17);
    expectAt(rectOf(piles[STOCK][17]), 32, 10);
    expectSpritesFollowLayers();
}

TEST_F(ViewTest, WasteStacksOnePixelApartAtItsDrawModeHeight) {
    struct Case {
        uint8_t drawOne;
        double topY;
    };
    // The top waste card sits at y 12 in Draw Three and 17 in Draw One. drawOne is left at 1 after
    // the loop, so the ten-card deal is laid out in Draw One.
    for (const Case k : {Case{0, 12}, Case{1, 17}}) {
        SCOPED_TRACE(int(k.drawOne));
        drawOne = k.drawOne;
        setPilePositions();
        deal({{WASTE, {1, 2, 3}}});
        layoutWaste();
        expectAt(rectOf(1), 169, k.topY - 2);
        expectAt(rectOf(2), 168, k.topY - 1);
        expectAt(rectOf(3), 167, k.topY);
    }
    // Only the top eight show.
    deal({{WASTE, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}});
    layoutPile(WASTE);
    EXPECT_DOUBLE_EQ(rectOf(2).top, -200);
    // Of ten cards, card 3 is eighth from the top, at (167 + 7, 17 - 7). Card 2 is ninth and is
    // parked at -200.
    expectAt(rectOf(3), 174, 10);
    expectAt(rectOf(10), 167, 17);
}

TEST_F(ViewTest, DrawThreeSpotsHoldOneCardEach) {
    drawOne = 0;
    setPilePositions();
    deal({{WASTE, {1, 2}}, {WASTE_2, {3}}, {WASTE_3, {4}}});
    // In Draw Three, each extra waste spot holds one card: WASTE_2 at (213, 17) and WASTE_3 at
    // (259, 22).
    layoutPile(WASTE_2);
    placeWasteCard(WASTE_3);
    expectAt(rectOf(3), 213, 17);
    expectAt(rectOf(4), 259, 22);
}

TEST_F(ViewTest, ColumnsFanFaceUpCardsAndStackFaceDownOnesBehind) {
    deal({{COLUMN_3, {1, 2, 3, 4, 5}, 3}, {COLUMN_5, {6, 7, 8}, 3}, {FOUNDATION_2, {9, 10, 11}}});
    const int x = pileX[COLUMN_3];
    // Three of the five cards are face down. The face-up cards 4 and 5 fan down 46 pixels from y
    // 200. The face-down ones stack behind the lowest face-up card, one pixel right and up per
    // card.
    layoutPile(COLUMN_3);
    expectAt(rectOf(4), x, 200);
    expectAt(rectOf(5), x, 246);
    expectAt(rectOf(3), x + 1, 199);
    expectAt(rectOf(2), x + 2, 198);
    expectAt(rectOf(1), x + 3, 197);

    // All face down, and a foundation: the top card on the spot, lower ones a pixel right and up.
    layoutPile(COLUMN_5);
    expectAt(rectOf(8), pileX[COLUMN_5], 200);
    expectAt(rectOf(6), pileX[COLUMN_5] + 2, 198);
    layoutPile(FOUNDATION_2);
    expectAt(rectOf(11), 593, 17);
    expectAt(rectOf(10), 594, 16);
    expectAt(rectOf(9), 595, 15);
}

TEST_F(ViewTest, FitColumnSqueezesLongFansToTheTableBottom) {
    struct Case {
        int faceDown, faceUp, height, fan;
    };
    // Up to eight face-up cards keep the full 46-pixel fan on a 698-high table, whatever lies face
    // down under them. Longer fans shrink: thirteen get 27. A 1130-high table restores 46.
    const Case cases[] = {
        {0, 0, 698, 46}, {0, 1, 698, 46},  {5, 1, 698, 46},  {0, 8, 698, 46},  {4, 8, 698, 46},
        {0, 9, 698, 41}, {3, 10, 698, 37}, {0, 13, 698, 27}, {0, 13, 1130, 46}, {0, 13, 900, 44},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.faceDown << " down, " << k.faceUp << " up, table " << k.height);
        image.setSize(TABLE_WIDTH, k.height);
        std::vector<int> cards;
        for (int i = 1; i <= k.faceDown + k.faceUp; ++i) cards.push_back(i);
        deal({{COLUMN_2, cards, k.faceDown}});
        // fanOffset is zeroed first, so the result can only come from this fitColumn call and
        // never from an earlier case.
        fanOffset[COLUMN_2] = 0;
        fitColumn(COLUMN_2);
        EXPECT_EQ(fanOffset[COLUMN_2], k.fan);
        if (k.faceUp > 0) {
            layoutPile(COLUMN_2);
            EXPECT_LE(rectOf(cards.back()).bottom, k.height);
        }
    }
    // Other piles are left alone.
    fanOffset[FOUNDATION_1] = 0;
    // A foundation is not a column, so its fanOffset stays 0.
    fitColumn(FOUNDATION_1);
    EXPECT_EQ(fanOffset[FOUNDATION_1], 0);
}

TEST_F(ViewTest, RelayoutMoveRestoresTheFullFanWhenTheColumnShrinks) {
    std::vector<int> thirteen;
    for (int c = 1; c <= 13; ++c) thirteen.push_back(c);
    deal({{COLUMN_1, thirteen}});
    // Thirteen cards on the default table are squeezed to a 27-pixel fan, which puts card 13 at y
    // 524.
    EXPECT_EQ(fanOffset[COLUMN_1], 27);
    expectAt(rectOf(13), 25, 200 + 12 * 27);

    // Five cards move to the second column: eight remain, which fit at 46.
    moveFrom = COLUMN_1;
    moveTo = COLUMN_2;
    pileCount[COLUMN_1] = 8;
    for (int c = 9; c <= 13; ++c) pushCard(c, COLUMN_2);
    relayoutMove();
    EXPECT_EQ(fanOffset[COLUMN_1], 46);
    EXPECT_EQ(fanOffset[COLUMN_2], 46);
    expectAt(rectOf(8), 25, 200 + 7 * 46);
    expectAt(rectOf(9), 167, 200);
    expectAt(rectOf(13), 167, 200 + 4 * 46);
}

TEST_F(ViewTest, LayoutTableRenumbersSpritesInPileOrderWithTheirPictures) {
    // For each deck value, layoutTable must give layers in pile index order with no gaps. A
    // face-down card shows cardBack, and a face-up card shows its face plus 10, 85 or 137 for
    // decks 1, 2 and 3.
    for (int d : {1, 2, 3}) {
        SCOPED_TRACE(d);
        deck = uint8_t(d);
        drawOne = 0;
        setPilePositions();
        deal({{WASTE, {40, 41}},
              {WASTE_2, {42}},
              {FOUNDATION_3, {27, 28}},
              {COLUMN_1, {1, 2, 3}, 2},
              {COLUMN_7, {52}}});
        int expectedLayer = 0;
        for (int p = 0; p < PILE_COUNT; ++p)
            for (int i = 1; i <= pileCount[p]; ++i) EXPECT_EQ(cardTable[piles[p][i]].layer, expectedLayer++);
        expectSpritesFollowLayers();
        const int offset = d == 1 ? 10 : d == 2 ? 85 : 137;
        for (int c = 1; c <= 52; ++c) {
            const int picture = cardTable[c].faceDown ? cardBack : cardTable[c].face + offset;
            EXPECT_EQ(cardPicture(c), picture);
            EXPECT_EQ(image.sprite(cardTable[c].layer).picture, pictureList(picture)) << "card " << c;
        }
        expectAt(rectOf(42), 213, 17);
        // Waste card 41 lies at y 12 because drawOne is 0. Card 1 is two below card 3 in the
        // face-down stack, at (27, 198).
        expectAt(rectOf(41), 167, 12);
        expectAt(rectOf(28), 735, 17);
        expectAt(rectOf(3), 25, 200);
        expectAt(rectOf(1), 27, 198);
        expectAt(rectOf(52), 877, 200);
    }
}

TEST_F(ViewTest, SpreadPositionsShareTheExtraWidthBetweenTheColumns) {
    // A width of 1240 is 216 pixels over 1024. Split over six gaps that adds 36 each, so columns
    // step 178 instead of 142. The foundations follow columns 4–7, and the waste spots follow
    // column 2, 46 pixels apart.
    spreadPilePositions(1240);
    const int columns[7] = {25, 203, 381, 559, 737, 915, 1093};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(pileX[COLUMN_1 + i], columns[i]);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(pileX[FOUNDATION_1 + f], columns[3 + f]);
    EXPECT_EQ(pileX[STOCK], 25);
    EXPECT_EQ(pileX[WASTE], 203);
    EXPECT_EQ(pileX[WASTE_2], 249);
    EXPECT_EQ(pileX[WASTE_3], 295);
    EXPECT_EQ(pileY[WASTE_3], 22);
    EXPECT_EQ(pileY[COLUMN_4], 200);

    // At 1024 the spread equals the normal coordinates.
    spreadPilePositions(TABLE_WIDTH);
    int32_t spreadX[15], spreadY[15];
    std::copy(pileX, pileX + 15, spreadX);
    std::copy(pileY, pileY + 15, spreadY);
    setPilePositions();
    for (int p = 0; p < PILE_COUNT; ++p) {
        EXPECT_EQ(pileX[p], spreadX[p]) << p;
        EXPECT_EQ(pileY[p], spreadY[p]) << p;
    }
    // These are the fixed x positions in pile index order: stock, the three waste spots, four
    // foundations, then seven columns.
    const int normal[15] = {25, 167, 213, 259, 451, 593, 735, 877, 25, 167, 309, 451, 593, 735, 877};
    for (int p = 0; p < PILE_COUNT; ++p) EXPECT_EQ(pileX[p], normal[p]) << p;
}

TEST_F(ViewTest, PictureListHasItsEmptyEntriesAndNamesAMissingFile) {
    // The listed gaps in the numbering and the out-of-range numbers -1 and 190 all give empty
    // bitmaps.
    for (int n : {63, 65, 66, 69, 70, 71, -1, 190}) EXPECT_TRUE(pictureList(n).empty()) << n;
    EXPECT_EQ(pictureList(HIGHLIGHT_PICTURE).width(), GLOWING_WIDTH);
    EXPECT_EQ(pictureList(SHADOW_PICTURE).height(), GLOWING_HEIGHT);
    EXPECT_EQ(pictureList(PICTURE_COUNT - 1).width(), CARD_WIDTH);

    // A folder lacking 005.png: the error names it, and the loaded list stays as it was.
    const plat::Bitmap felt = pictureList(0);
    // Only 000–004 are copied, so loading stops at 005.png. Afterwards, the felt and picture 100
    // show that the earlier list is still loaded.
    const fs::path dir = fs::temp_directory_path() / ("tarvo-pictures-" + std::to_string(::getpid()));
    fs::create_directories(dir / "pictures");
    for (const char* name : {"000.png", "001.png", "002.png", "003.png", "004.png"})
        fs::copy_file(fs::path(assetDir()) / "pictures" / name, dir / "pictures" / name,
                      fs::copy_options::overwrite_existing);
    try {
        loadPictureList(dir.string());
        ADD_FAILURE() << "loading should fail";
    } catch (const plat::Error& e) {
        EXPECT_NE(std::string(e.what()).find("005.png"), std::string::npos) << e.what();
    }
    EXPECT_EQ(pictureList(0), felt);
    EXPECT_FALSE(pictureList(100).empty());
    fs::remove_all(dir);
}

// Each broken invariant is named: counts, the move record, a card in two piles or in none, a record
// naming another pile, a layer taken twice, and a sprite that moved without its card or a card
// raised without its sprite.
TEST_F(ViewTest, TableFaultNamesEachBrokenInvariant) {
    struct Case {
        const char* name;
        void (*breakIt)(plat::LayeredImage& image);
        const char* says;
    };
    // Each case breaks one invariant on a fresh standard deal. tableFault returns an empty string
    // for a sound table, and otherwise text containing the case's phrase.
    const Case cases[] = {
        {"a count over 52", [](plat::LayeredImage&) { pileCount[COLUMN_1] = 53; }, "counts 53"},
        {"a move record over 16", [](plat::LayeredImage&) { moveCount = 17; }, "move record"},
        {"a card in two piles",
         [](plat::LayeredImage&) { piles[COLUMN_1][++pileCount[COLUMN_1]] = uint8_t(topCard(COLUMN_2)); },
         "two places"},
        {"a card in no pile", [](plat::LayeredImage&) { --pileCount[COLUMN_7]; }, "no pile"},
        {"a record naming another pile", [](plat::LayeredImage&) { cardTable[topCard(COLUMN_3)].pile = COLUMN_4; },
         "record names"},
        {"a layer taken twice", [](plat::LayeredImage&) { cardTable[1].layer = cardTable[2].layer; }, "layer"},
        {"a sprite raised without its card",
         [](plat::LayeredImage& image) { image.bringToFront(cardTable[topCard(COLUMN_4)].layer); }, "sprite"},
        {"a card raised without its sprite", [](plat::LayeredImage&) { raiseToTop(topCard(COLUMN_5)); }, "sprite"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // moveCount is reset before each deal because the second case leaves it at 17.
        moveCount = 0;
        deal(standardDeal());
        ASSERT_EQ(tableFault(), "");
        k.breakIt(image);
        EXPECT_NE(tableFault().find(k.says), std::string::npos) << tableFault();
    }

    // A run being dragged is off its pile's count but still the pile's: sound.
    moveCount = 0;
    deal(standardDeal());
    // moveFrom, moveCount and moveCards describe the lifted run. While dragging is set, the card
    // missing from column 7's count is still taken as column 7's.
    moveFrom = COLUMN_7;
    moveCount = 1;
    moveCards[1] = uint8_t(topCard(COLUMN_7));
    --pileCount[COLUMN_7];
    dragging = 1;
    EXPECT_EQ(tableFault(), "");
    // Raising a card with its sprite keeps it sound; so does the shuffle, which moves whole records
    // (layers with their faces) once the pack is gathered on the stock.
    dragging = 0;
    // The count is put back only after dragging is cleared, so the table is whole again before
    // raiseCard.
    ++pileCount[COLUMN_7];
    raiseCard(topCard(COLUMN_6));
    EXPECT_EQ(tableFault(), "");
    // The shuffle is checked only after the table record is reset, gathered to the stock and
    // stacked.
    resetCardTable();
    gatherToStock();
    stackPack();
    shuffleDeck();
    EXPECT_EQ(tableFault(), "");
}

#ifdef TARVO_CHECK_INVARIANTS
TEST_F(ViewTest, ActionsEndingOnAnUnsoundTableStopTheProgram) {
    // The threadsafe style re-runs the test binary for the death check instead of forking a
    // process that may hold other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    deal(standardDeal());
    checkTableInvariants();  // sound: nothing happens
    moveCount = 17;
    EXPECT_DEATH(checkTableInvariants(), "The table is not sound: the move record holds 17 cards");
    // The death happened in a child process, so this process still holds 17 and is set back here.
    moveCount = 0;
}
#endif
