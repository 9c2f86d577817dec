// SPDX-License-Identifier: GPL-3.0-or-later
// The table's background for each screen, the three colour tables and the colour command.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/toolbar.h"
#include "platform/system.h"
#include "view/geometry.h"
#include "controls/window_size.h"
#include "tests/view/view_fixture.h"

using namespace viewtest;

namespace {

// Round half to even written out by hand, so the check does not lean on the rounding mode.
int roundHalfEven(double v) {
    const double f = std::floor(v);
    const double d = v - f;
    if (d < 0.5) return int(f);
    if (d > 0.5) return int(f) + 1;
    return std::fmod(f, 2.0) == 0 ? int(f) : int(f) + 1;
}

class WindowSizeTest : public ViewTest {
protected:
    void TearDown() override {
        plat::sys::overrideScreen(-1, -1);
        ViewTest::TearDown();
    }
    // The felt's pixel that the background shows at (x, y) of a w-wide background: the felt itself
    // where the centred copy lies, else its bottom-left square repeated.
    static uint32_t expectedBackground(int w, int x, int y) {
        const int ox = (w - TABLE_WIDTH) / 2;
        const plat::Bitmap& felt = pictureList(FELT_PICTURE);
        if (x >= ox && x < ox + TABLE_WIDTH && y < TABLE_HEIGHT) return felt.pixel(x - ox, y);
        return felt.pixel(x % 100, TABLE_HEIGHT - 100 + y % 100);
    }
};

}  // namespace

TEST(ColourTables, ListedValuesAndHalvesGoToEven) {
    struct Case {
        int colour;
        char channel;
        int index, value;
    } cases[] = {
        {1, 'r', 43, 33},  {1, 'g', 87, 58},  {1, 'b', 49, 98},  {1, 'b', 200, 144},
        {2, 'r', 43, 73},  {2, 'r', 151, 1},  {2, 'g', 87, 54},  {2, 'b', 49, 31},
        {2, 'g', 255, 159}, {2, 'g', 4, 2},   {2, 'g', 12, 8},   {2, 'b', 4, 2},
        {0, 'r', 43, 43},  {0, 'g', 255, 255}, {0, 'b', 0, 0},
    };
    for (const Case& c : cases) {
        const ColourTables t = makeColourTables(c.colour);
        const uint8_t* table = c.channel == 'r' ? t.red : c.channel == 'g' ? t.green : t.blue;
        EXPECT_EQ(table[c.index], c.value) << "colour " << c.colour << " " << c.channel << "[" << c.index << "]";
    }
}

TEST(ColourTables, EveryEntryMatchesTheFormulae) {
    for (int i = 0; i < 256; ++i) {
        const ColourTables green = makeColourTables(0), blue = makeColourTables(1), brown = makeColourTables(2);
        SCOPED_TRACE(i);
        EXPECT_EQ(green.red[i], i);
        EXPECT_EQ(green.green[i], i);
        EXPECT_EQ(green.blue[i], i);
        EXPECT_EQ(blue.red[i], roundHalfEven(i / 1.3) % 256);
        EXPECT_EQ(blue.green[i], roundHalfEven(i / 1.5) % 256);
        EXPECT_EQ(blue.blue[i], (2 * i) % 256);
        EXPECT_EQ(brown.red[i], roundHalfEven(1.7 * i) % 256);
        EXPECT_EQ(brown.green[i], roundHalfEven(i / 1.6) % 256);
        EXPECT_EQ(brown.blue[i], roundHalfEven(i / 1.6) % 256);
    }
}

TEST_F(WindowSizeTest, TheBackgroundIsTheLargestTableTheScreenAllows) {
    struct Case {
        int sw, sh, w, h;
    } cases[] = {
        {1024, 768, 1024, 698},  {1280, 1024, 1280, 954}, {1920, 1080, 1920, 1010},
        {2560, 1080, 1920, 1010}, {2560, 1600, 1920, 1130}, {1920, 1200, 1920, 1130},
        {800, 600, 1024, 698},  // a screen below the normal window still gets the whole felt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh);
        plat::sys::overrideScreen(c.sw, c.sh);
        buildBackground();
        ASSERT_EQ(backgroundBitmap.width(), c.w);
        ASSERT_EQ(backgroundBitmap.height(), c.h);
        // Corners, the felt's edges and the tiles' seams.
        const int ox = (c.w - TABLE_WIDTH) / 2;
        for (int x : {0, 99, 100, ox - 1, ox, ox + 1023, ox + 1024, c.w - 1})
            for (int y : {0, 597, 697, 698, 699, c.h - 1})
                if (x >= 0 && x < c.w && y < c.h) {
                    ASSERT_EQ(backgroundBitmap.pixel(x, y), expectedBackground(c.w, x, y)) << x << "," << y;
                }
        for (int i = 0; i < 5; ++i) EXPECT_EQ(placeholderBitmaps[i], pictureList(STOCK_PLACEHOLDER_PICTURE + i));
    }
}

TEST_F(WindowSizeTest, RedrawTableCopiesTheMiddleOfTheBackgroundAndRelaysThePiles) {
    plat::sys::overrideScreen(1920, 1080);
    buildBackground();
    image.setSize(1240, 900);
    maximized = 1;
    spreadPilePositions(1240);
    layoutTable();
    redrawTable();
    ASSERT_EQ(image.base().width(), 1240);
    ASSERT_EQ(image.base().height(), 900);
    const int sx = (1920 - 1240) / 2;
    for (int x : {0, 107, 108, 800, 1239})
        for (int y : {0, 400, 697, 698, 899})
            EXPECT_EQ(image.base().pixel(x, y), backgroundBitmap.pixel(sx + x, y)) << x << "," << y;
    // The last stock card shows on its spot; the foundations' placeholders sit at their spread spots.
    const plat::Bitmap& f4 = placeholderBitmaps[1];
    plat::Bitmap expected = backgroundBitmap;
    expected.drawBlended(f4, sx + pileX[FOUNDATION_1], pileY[FOUNDATION_1]);
    EXPECT_EQ(image.base().pixel(pileX[FOUNDATION_1] + 60, pileY[FOUNDATION_1] + 80),
              expected.pixel(sx + pileX[FOUNDATION_1] + 60, pileY[FOUNDATION_1] + 80));
}

TEST_F(WindowSizeTest, ColourCyclesBlueBrownGreenOnTheBackgroundAndPlaceholdersOnly) {
    const plat::Bitmap greenBase = image.base();
    const plat::Bitmap back = image.sprite(51).picture;
    for (int colour : {1, 2, 0}) {
        SCOPED_TRACE(colour);
        setButtonState(2, 2);
        pressReady = 0;
        nextBackgroundColor();
        EXPECT_EQ(backgroundColor, colour);
        EXPECT_EQ(busy, 0);
        EXPECT_EQ(pressReady, 1);
        EXPECT_EQ(buttonState[2], 0);
        const ColourTables t = makeColourTables(colour);
        for (auto [x, y] : {std::pair{600, 400}, {0, 0}, {1023, 697}}) {
            const uint32_t g = greenBase.pixel(x, y);
            EXPECT_EQ(image.base().pixel(x, y),
                      plat::argb(255, t.red[plat::redOf(g)], t.green[plat::greenOf(g)], t.blue[plat::blueOf(g)]));
        }
        for (const plat::Bitmap& p : placeholderBitmaps) EXPECT_EQ(plat::alphaOf(p.pixel(0, 0)), 255);
        EXPECT_EQ(image.sprite(51).picture, back);  // the cards keep their colours
    }
    EXPECT_EQ(image.base(), greenBase);
}

TEST_F(WindowSizeTest, ColourChangeRefusedWhileBusyAndKeepsTheEnlargedSpread) {
    busy = 1;
    setButtonState(2, 2);
    nextBackgroundColor();
    EXPECT_EQ(backgroundColor, 0);
    EXPECT_EQ(buttonState[2], 0);
    EXPECT_EQ(busy, 1);
    busy = 0;

    plat::sys::overrideScreen(1920, 1080);
    image.setSize(1240, 698);
    maximized = 1;
    spreadPilePositions(1240);
    const int spreadX = pileX[COLUMN_7];
    nextBackgroundColor();
    EXPECT_EQ(pileX[COLUMN_7], spreadX);
    EXPECT_EQ(image.base().width(), 1240);
    EXPECT_EQ(backgroundBitmap.width(), 1920);
}
