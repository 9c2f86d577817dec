// SPDX-License-Identifier: GPL-3.0-or-later
// The table's background for each screen, the three colour tables and the colour command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "controls/toolbar.h"
#include "platform/system.h"
#include "view/geometry.h"
#include "controls/window_size.h"
#include "tests/common/background.h"
#include "tests/view/view_fixture.h"

using namespace viewtest;

namespace {

// The table's base as a picture: it is painted where it is shown, not kept.
plat::Bitmap baseOf(const plat::LayeredImage& image) { return image.baseRect({0, 0, image.width(), image.height()}); }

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
    // The base of a tw x th table over a bw x bh background in the colour of the tables: the
    // background's middle columns, black where the table reaches beyond it, and the placeholders
    // at the piles' spots.
    static plat::Bitmap expectedBase(int bw, int bh, int tw, int th, const ColourTables& t = makeColourTables(0)) {
        const auto tinted = [&t](uint32_t p) {
            return plat::argb(255, t.red[plat::redOf(p)], t.green[plat::greenOf(p)], t.blue[plat::blueOf(p)]);
        };
        plat::Bitmap base(tw, th, 0xFF000000u);
        const int ox = (bw - tw) / 2;
        for (int y = 0; y < std::min(th, bh); ++y)
            for (int x = std::max(0, -ox); x < std::min(tw, bw - ox); ++x)
                base.setPixel(x, y, tinted(background::expectedPixel(bw, x + ox, y)));
        const bool green = t.red[7] == 7 && t.green[7] == 7 && t.blue[7] == 7;
        for (int i = 0; i < 5; ++i) {
            plat::Bitmap placeholder = pictureList(STOCK_PLACEHOLDER_PICTURE + i);
            if (!green) placeholder.applyColourTables(t.red, t.green, t.blue);
            const int p = i == 0 ? STOCK : FOUNDATION_1 + i - 1;
            base.drawBlended(placeholder, pileX[p], pileY[p]);
        }
        return base;
    }

    // Where the base differs from the expected one, or "".
    static std::string firstDifference(const plat::Bitmap& a, const plat::Bitmap& b) {
        if (a.width() != b.width() || a.height() != b.height()) return "the sizes differ";
        for (int y = 0; y < a.pixelHeight(); ++y)
            for (int x = 0; x < a.pixelWidth(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) return "pixel " + std::to_string(x) + "," + std::to_string(y);
        return "";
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

// The base shows the middle of the largest table the screen allows, painted from the felt for
// the table's size: at that size, at the normal one, and beyond it, where the table is black.
TEST_F(WindowSizeTest, TheBaseIsTheMiddleOfTheLargestTableTheScreenAllows) {
    struct Case {
        int sw, sh, w, h;
    } cases[] = {
        {1024, 768, 1024, 698},  {1280, 1024, 1280, 954}, {1920, 1080, 1920, 1010},
        {2560, 1080, 1920, 1010}, {2560, 1600, 1920, 1130}, {1920, 1200, 1920, 1130},
        {800, 600, 1024, 698},  // a screen below the normal window still gets the whole felt
    };
    for (const Case& c : cases) {
        plat::sys::overrideScreen(c.sw, c.sh);
        EXPECT_EQ(backgroundWidthFor(c.sw), c.w);
        EXPECT_EQ(backgroundHeightFor(c.sh), c.h);
        buildBackground();
        // Odd differences too, where the middle falls between two points.
        for (auto [tw, th] : {std::pair{c.w, c.h}, {TABLE_WIDTH, TABLE_HEIGHT}, {c.w - 101, c.h - 3}, {c.w + 41, c.h + 30}}) {
            if (tw < TABLE_WIDTH || th < TABLE_HEIGHT) continue;
            SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " screen, " << tw << "x" << th << " table");
            image.setSize(tw, th);
            redrawTable();
            EXPECT_EQ(firstDifference(baseOf(image), expectedBase(c.w, c.h, tw, th)), "");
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
    ASSERT_EQ(baseOf(image).width(), 1240);
    ASSERT_EQ(baseOf(image).height(), 900);
    // The foundations' placeholders sit at their spread spots.
    EXPECT_EQ(firstDifference(baseOf(image), expectedBase(1920, 1010, 1240, 900)), "");
}

TEST_F(WindowSizeTest, ColourCyclesBlueBrownGreenOnTheBackgroundAndPlaceholdersOnly) {
    const plat::Bitmap greenBase = baseOf(image);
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
            EXPECT_EQ(baseOf(image).pixel(x, y),
                      plat::argb(255, t.red[plat::redOf(g)], t.green[plat::greenOf(g)], t.blue[plat::blueOf(g)]));
        }
        for (const plat::Bitmap& p : placeholderBitmaps) EXPECT_EQ(plat::alphaOf(p.pixel(0, 0)), 255);
        EXPECT_EQ(image.sprite(51).picture, back);  // the cards keep their colours
    }
    EXPECT_EQ(baseOf(image), greenBase);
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
    // The background of this screen in blue, its middle on the table.
    EXPECT_EQ(firstDifference(baseOf(image), expectedBase(1920, 1010, 1240, 698, makeColourTables(1))), "");
}

// A colour stays when the pictures are shown anew (after a change of the screen's scale).
TEST_F(WindowSizeTest, TheColourOutlivesTheBackgroundBuiltAnew) {
    nextBackgroundColor();
    nextBackgroundColor();
    const plat::Bitmap brown = baseOf(image);
    showLoadedPictures();
    EXPECT_EQ(firstDifference(baseOf(image), brown), "");
    EXPECT_EQ(firstDifference(baseOf(image), expectedBase(1024, 698, 1024, 698, makeColourTables(2))), "");
}
