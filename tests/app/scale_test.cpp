// SPDX-License-Identifier: GPL-3.0-or-later
// The game at the desktop's scale: the same input given at screen pixels lands on the same points at
// every scale, and at scale 1 every frame is what it was before the game knew of scales.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "app_harness.h"
#include "controls/form.h"
#include "controls/settings_panel.h"
#include "controls/toolbar.h"
#include "engine/random.h"
#include "platform/event_loop.h"
#include "platform/scale.h"
#include "shell/loading.h"
#include "view/pointer.h"

namespace {

// FNV-1a over the frame's size and pixels: a frame's fingerprint.
uint64_t fingerprint(const plat::Bitmap& b) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(uint32_t(b.width()));
    mix(uint32_t(b.height()));
    const uint32_t* p = b.data();
    for (size_t i = 0, n = size_t(b.width()) * size_t(b.height()); i < n; ++i) mix(p[i]);
    return h;
}

}  // namespace

// Fingerprints taken from frames composed before scaling existed: the splash, a fresh deal, a card
// held mid-drag (its glow and shadow), and the settings panel over the table (taken again when the
// panel gained its "Winnable deals only" row).
TEST_F(AppTest, FramesAtScaleOneAreWhatTheyWere) {
    ASSERT_EQ(start(), -1);
    run(50);
    TForm1->present();
    const uint64_t splash = fingerprint(TForm1->frame());
    run(3100);
    autoplay = 0;
    randomSeed(21);
    TForm1->injectChar(13);
    settle();
    TForm1->present();
    const uint64_t dealt = fingerprint(TForm1->frame());
    const int c = topCard(COLUMN_7);
    const plat::RectF r = tableImage->sprite(cardTable[c].layer).rect;
    const int x = int(r.left) + 61, y = int(r.top) + 30 + TOOLBAR_HEIGHT;
    TForm1->injectMouseMove(x, y);
    TForm1->injectMouseDown(plat::MouseButton::Left, x, y);
    run(30);
    for (int i = 1; i <= 4; ++i) {
        TForm1->injectMouseMove(x - 40 * i, y + 25 * i);
        run(16);
    }
    TForm1->present();
    const uint64_t dragging = fingerprint(TForm1->frame());
    TForm1->injectMouseUp(plat::MouseButton::Left, x - 160, y + 100);
    settle();
    TForm1->injectChar('S');
    settle();
    TForm1->present();
    const uint64_t settings = fingerprint(TForm1->frame());
    EXPECT_EQ(splash, 0x7caf81f30dba30d9ull);
    EXPECT_EQ(dealt, 0x7c316031322f772dull);
    EXPECT_EQ(dragging, 0x550f49a9064aea15ull);
    EXPECT_EQ(settings, 0x7bbacd49cd346179ull);  // with the "Winnable deals only" row
}

// ---- The same game at 1, 1.5 and 2 ----

namespace {

class AtScreenScale : public AppTest, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        s = GetParam();
        scaleOverride = s;
        // Above 2 a 3840 x 2400 screen holds too few points for the grip and Maximize to be seen.
        if (s > 2) sw = 7680, sh = 4800;
        plat::sys::overrideScreen(sw, sh);
        startPlaying();
        autoplay = 0;
    }
    // The first screen pixel of a window point, as the system would report it: the first whose
    // centre the point covers.
    int px(int point) const { return int(std::ceil(point * s - 0.5)); }
    void moveTo(int x, int y) {
        TForm1->injectMouseMove(x, y);
        run(20);
    }
    // Deals from seeds 100 on until a column's top card may go onto another column's top, with at
    // least minCards in its column; false when 60 deals give none.
    bool dealWithAColumnMove(int minCards, int& from, int& to) {
        for (int attempt = 0; attempt < 60; ++attempt) {
            randomSeed(uint64_t(100 + attempt));
            TForm1->injectChar(13);
            settle();
            for (from = COLUMN_1; from <= COLUMN_7; ++from)
                for (to = COLUMN_1; to <= COLUMN_7; ++to) {
                    const Card& a = cardTable[topCard(from)];
                    const Card& b = cardTable[topCard(to)];
                    if (from != to && pileCount[from] >= minCards && b.rank == a.rank + 1 && (a.suit + b.suit) % 2 == 1)
                        return true;
                }
        }
        return false;
    }
    // Where a card dropped on column `to` lands: the middle of the upper part of its next place.
    static Point dropPointOn(int to) {
        return {pileX[to] + 61, pileY[to] + faceUpCount(to) * fanOffset[to] + 30 + TOOLBAR_HEIGHT};
    }
    double s = 1;
    int sw = 3840, sh = 2400;  // the screen, in pixels
};

}  // namespace

TEST_P(AtScreenScale, TheWindowIsTheNormalSizeInPointsAndScaledOnScreen) {
    EXPECT_DOUBLE_EQ(plat::screenScale(), s);
    EXPECT_EQ(TForm1->clientWidth(), WINDOW_WIDTH);
    EXPECT_EQ(TForm1->clientHeight(), WINDOW_HEIGHT);
    EXPECT_EQ(plat::sys::screenWidth(), int(sw / s));
    EXPECT_EQ(TForm1->frame().pixelWidth(), WINDOW_WIDTH * plat::drawScale());
    EXPECT_EQ(tableImage->width(), TABLE_WIDTH);
    EXPECT_TRUE(plat::shownMessageBoxes().empty());
}

TEST_P(AtScreenScale, ADragByScreenPixelsMovesTheCardToTheColumn) {
    int from = 0, to = 0;
    ASSERT_TRUE(dealWithAColumnMove(1, from, to)) << "no deal with a column move in 60 tries";
    const int c = topCard(from);
    const Point p = centreOf(c);
    const Point q = dropPointOn(to);
    moveTo(px(p.x), px(p.y));
    TForm1->injectMouseDown(plat::MouseButton::Left, px(p.x), px(p.y));
    run(30);
    for (int i = 1; i <= 8; ++i) moveTo(px(p.x + (q.x - p.x) * i / 8), px(p.y + (q.y - p.y) * i / 8));
    // Mid-air the card follows the pointer's points (its middle, whatever glow it wears), at most
    // one step behind it.
    const plat::RectF air = cardRect(c);
    EXPECT_NEAR((air.left + air.right) / 2, pileX[from] + 61 + (q.x - p.x), std::abs(q.x - p.x) / 8 + 1);
    TForm1->injectMouseUp(plat::MouseButton::Left, px(q.x), px(q.y));
    settle();
    EXPECT_EQ(cardTable[c].pile, to);
    EXPECT_EQ(topCard(to), c);
}

// The first and last screen pixels of a toolbar button's points are the button's; the pixels just
// outside are not.
TEST_P(AtScreenScale, AToolbarButtonsEdgePixelsAreItsOwn) {
    for (int n : {1, 10, 18}) {
        SCOPED_TRACE(n);
        const plat::Control& b = *buttonImage[n];
        const int x0 = b.windowX(), x1 = b.windowX() + b.width() - 1, y = b.windowY() + b.height() / 2;
        const std::pair<int, bool> pixels[] = {{px(x0) - 1, false}, {px(x0), true}, {px(x1 + 1) - 1, true},
                                               {px(x1 + 1), false}};
        for (auto [pixel, inside] : pixels) {
            moveTo(px(400), px(y));  // off every button first
            moveTo(pixel, px(y));
            EXPECT_EQ(buttonState[n] != 0, inside) << "pixel " << pixel;
        }
    }
}

TEST_P(AtScreenScale, TheGripCornerIsThePointsCorner) {
    const int gx = TABLE_WIDTH - 60 + 1, gy = TOOLBAR_HEIGHT + TABLE_HEIGHT - 30 + 1;  // its first point
    const std::tuple<int, int, plat::Cursor> pixels[] = {
        {px(gx), px(gy), plat::Cursor::SizeNWSE},
        {px(gx) - 1, px(gy), plat::Cursor::Default},
        {px(gx), px(gy) - 1, plat::Cursor::Default},
        {px(WINDOW_WIDTH) - 1, px(WINDOW_HEIGHT) - 1, plat::Cursor::SizeNWSE},
    };
    for (auto [x, y, cursor] : pixels) {
        moveTo(px(500), px(400));
        moveTo(x, y);
        EXPECT_EQ(TForm1->cursor(), cursor) << x << "," << y;
    }
    // A grip drag of 100 x 40 points, given in pixels, grows the window by as many points.
    moveTo(px(1000), px(760));
    TForm1->injectMouseDown(plat::MouseButton::Left, px(1000), px(760));
    run(20);
    moveTo(px(1100), px(800));
    TForm1->injectMouseUp(plat::MouseButton::Left, px(1100), px(800));
    run(20);
    EXPECT_EQ(TForm1->clientWidth(), 1124);
    EXPECT_EQ(TForm1->clientHeight(), 808);
    EXPECT_EQ(tableImage->width(), 1124);
}

// The system gives the work area in screen pixels; the grip, working in points, stops the window at
// its right and bottom edges, and the normal size stays where there is no room at all.
TEST_P(AtScreenScale, GripKeepsTheWindowInsideTheWorkArea) {
    // Panels 200 pixels wide on the left and 160 high at the bottom.
    plat::sys::overrideWorkArea(plat::sys::WorkArea{200, 0, sw - 200, sh - 160});
    struct ClearOverride {
        ~ClearOverride() { plat::sys::overrideWorkArea(std::nullopt); }
    } clear;
    const int right = int(sw / s), bottom = int((sh - 160) / s);  // the work area's edges in points
    const struct {
        int left, top;
        int cw, ch;
    } cases[] = {
        {right - 1200, bottom - 900, 1200, 900},
        {right - 1000, bottom - 700, 1024, 768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.left << "," << c.top);
        TForm1->setPosition(c.left, c.top);
        moveTo(px(1000), px(760));
        TForm1->injectMouseDown(plat::MouseButton::Left, px(1000), px(760));
        run(20);
        for (int step = 1; step <= 10; ++step) moveTo(px(1000 + 40 * step), px(760 + 40 * step));
        EXPECT_EQ(TForm1->clientWidth(), c.cw);
        EXPECT_EQ(TForm1->clientHeight(), c.ch);
        EXPECT_EQ(TForm1->left(), c.left);
        // Back to the normal size for the next case.
        moveTo(px(0), px(300));
        TForm1->injectMouseUp(plat::MouseButton::Left, px(0), px(300));
        run(20);
        ASSERT_EQ(TForm1->clientWidth(), WINDOW_WIDTH);
    }
}

// Maximize fills the screen: sw / s points wide, capped at 1920 x 1200.
TEST_P(AtScreenScale, MaximizeFillsTheScreenInPoints) {
    TForm1->injectChar('M');
    settle();
    const int w = std::min(1920, int(sw / s)), h = std::min(1200, int(sh / s));
    EXPECT_EQ(TForm1->clientWidth(), w);
    EXPECT_EQ(TForm1->clientHeight(), h);
    EXPECT_EQ(tableImage->width(), w);
}

INSTANTIATE_TEST_SUITE_P(Scales, AtScreenScale, ::testing::Values(1.0, 1.5, 2.0, 3.0, 4.0),
                         [](const auto& info) { return "s" + std::to_string(int(info.param * 100)); });

// ---- Above 3, on a screen large enough for it ----

namespace {
class AtHighScale : public AppTest, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        scaleOverride = GetParam();
        plat::sys::overrideScreen(4400, 3400);
        startPlaying();
    }
};
}  // namespace

// The pictures are drawn for the scale the frame is composed at, never the 3x set enlarged: every
// card face, back and placeholder, the felt and the toolbar's art.
TEST_P(AtHighScale, EveryPictureIsDrawnForTheScale) {
    EXPECT_DOUBLE_EQ(plat::screenScale(), GetParam());
    ASSERT_EQ(plat::drawScale(), 4);
    EXPECT_EQ(TForm1->frame().pixelWidth(), WINDOW_WIDTH * 4);
    for (int f = 1; f <= 52; ++f) {
        SCOPED_TRACE("face " + std::to_string(f));
        EXPECT_EQ(pictureList(facePicture(f)).scale(), 4);
    }
    EXPECT_EQ(pictureList(0).scale(), 4) << "the felt";
    EXPECT_EQ(feltBitmap.scale(), 4);
}

INSTANTIATE_TEST_SUITE_P(Scales, AtHighScale, ::testing::Values(3.5, 4.0),
                         [](const auto& info) { return "s" + std::to_string(int(info.param * 100)); });

// ---- Quarter scales, where most points' edges split a pixel ----

namespace {
class AtQuarterScale : public AtScreenScale {};
}  // namespace

// A pixel goes to the point that covers its centre: the edge pixels of each column's top card are
// the card's, and the pixels just outside are the card beneath, a neighbour or the felt.
TEST_P(AtQuarterScale, AFannedCardsEdgePixelsAreItsOwn) {
    randomSeed(7);
    TForm1->injectChar(13);
    settle();
    for (int p = COLUMN_1; p <= COLUMN_7; ++p) {
        SCOPED_TRACE(testing::Message() << "column " << p);
        const int layer = cardTable[topCard(p)].layer;
        const plat::RectF r = tableImage->sprite(layer).rect;
        ASSERT_EQ(r.top, std::floor(r.top));
        const int left = int(r.left), right = int(r.right), top = int(r.top) + TOOLBAR_HEIGHT;
        const int mid = px(left + 61), low = px(top + 20);
        const std::tuple<int, int, bool> pixels[] = {
            {mid, px(top), true},        {mid, px(top) - 1, false},  {px(left), low, true},
            {px(left) - 1, low, false},  {px(right) - 1, low, true}, {px(right), low, false},
        };
        for (auto [x, y, inside] : pixels) {
            moveTo(px(500), px(740));  // the felt below every column first
            moveTo(x, y);
            EXPECT_EQ(hoverLayer == layer, inside) << "pixel " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, AtQuarterScale, ::testing::Values(1.25, 1.75),
                         [](const auto& info) { return "s" + std::to_string(int(info.param * 100)); });

// ---- The stock's stacked backs above scale 1 ----

namespace {
class AtStackScale : public AtScreenScale {
protected:
    // Pixels of the band the backs under the stock's top show (right of the top card and above it)
    // as light as a card's white border: the rings their corners drew where they overlap.
    int lightPixelsBesideTheStocksTop() const {
        TForm1->present();
        // The frame is composed at the draw scale; the screen's scale resamples it afterwards.
        const plat::Bitmap& f = TForm1->frame();
        const double k = double(f.pixelWidth()) / WINDOW_WIDTH;
        auto at = [k](int point) { return int(point * k); };
        const plat::RectF r = cardRect(topCard(STOCK));
        const int left = int(r.left), right = int(r.right), top = int(r.top) + TOOLBAR_HEIGHT;
        int light = 0;
        for (int y = at(top - 8); y < at(top + CARD_HEIGHT); ++y)
            for (int x = at(left); x < at(right + 8); ++x) {
                if (x < at(right) && y >= at(top)) continue;  // the top card itself
                const uint32_t p = f.pixel(x, y);
                light += std::min({plat::redOf(p), plat::greenOf(p), plat::blueOf(p)}) > 0xA0;
            }
        return light;
    }
    // Whether card c's sprite shows the back in play (the pointer's glow around it or not): its
    // middle is the back's.
    static bool showsTheBack(int c) {
        const plat::Bitmap& shown = tableImage->sprite(cardTable[c].layer).picture;
        const plat::Bitmap& back = pictureList(cardBack);
        return shown.pixel(shown.pixelWidth() / 2, shown.pixelHeight() / 2) ==
               back.pixel(back.pixelWidth() / 2, back.pixelHeight() / 2);
    }
};
}  // namespace

// The backs under the stock's top show as one clean edge, and the card that becomes the top shows
// its whole back from the moment the one above it leaves, through the draw's flip.
TEST_P(AtStackScale, TheStockIsOneCleanStackWhileItIsDrawn) {
    randomSeed(3);
    TForm1->injectChar(13);
    settle();
    ASSERT_GE(pileCount[STOCK], 9);
    EXPECT_EQ(lightPixelsBesideTheStocksTop(), 0) << "after the deal";
    EXPECT_TRUE(showsTheBack(topCard(STOCK)));
    EXPECT_FALSE(showsTheBack(piles[STOCK][pileCount[STOCK] - 1]));

    // A timer ticks in every pause of the draw's flip: each tick looks at the stock's top as the
    // frame of that moment shows it.
    int looks = 0, backless = 0;
    plat::Timer watch;
    watch.setInterval(1);
    watch.onTimer = [&] {
        if (!busy || pileCount[STOCK] == 0) return;
        ++looks;
        backless += !showsTheBack(topCard(STOCK));
    };
    watch.setEnabled(true);
    const Point stock{pileX[STOCK] + 61, pileY[STOCK] + 80 + TOOLBAR_HEIGHT};
    for (int draw = 1; draw <= 2; ++draw) {
        SCOPED_TRACE(testing::Message() << "draw " << draw);
        moveTo(px(stock.x), px(stock.y));
        TForm1->injectMouseDown(plat::MouseButton::Left, px(stock.x), px(stock.y));
        TForm1->injectMouseUp(plat::MouseButton::Left, px(stock.x), px(stock.y));
        settle();
        moveTo(px(500), px(740));  // the felt below the columns: the stock without the pointer's glow
        EXPECT_EQ(lightPixelsBesideTheStocksTop(), 0);
    }
    EXPECT_GT(looks, 10);
    EXPECT_EQ(backless, 0) << "of " << looks << " looks during the draws";
}

// A column's uppermost back shows whole (it shows when the cards on it go) and the backs under it as
// one edge, after the deal, while the face-up card is carried off, and after the back under it is
// turned up.
TEST_P(AtStackScale, AColumnsUppermostBackIsWholeAndTheOnesUnderItAnEdge) {
    int from = 0, to = 0;
    ASSERT_TRUE(dealWithAColumnMove(3, from, to)) << "no deal with a move off a column of two backs";
    const auto expectBacks = [](const char* when) {
        for (int p = COLUMN_1; p <= COLUMN_7; ++p)
            for (int i = 1; i < pileCount[p]; ++i) {
                const int c = piles[p][i];
                if (cardTable[c].faceDown) {
                    EXPECT_EQ(showsTheBack(c), !cardTable[piles[p][i + 1]].faceDown)
                        << when << ": column " << p << ", card " << i << " of " << int(pileCount[p]);
                }
            }
    };
    expectBacks("dealt");
    const int c = topCard(from), under = piles[from][pileCount[from] - 1];
    const Point p = centreOf(c), q = dropPointOn(to);
    moveTo(px(p.x), px(p.y));
    TForm1->injectMouseDown(plat::MouseButton::Left, px(p.x), px(p.y));
    run(30);
    for (int i = 1; i <= 8; ++i) moveTo(px(p.x + (q.x - p.x) * i / 8), px(p.y + (q.y - p.y) * i / 8));
    EXPECT_TRUE(showsTheBack(under)) << "the back the carried card uncovers";
    TForm1->injectMouseUp(plat::MouseButton::Left, px(q.x), px(q.y));
    settle();
    ASSERT_EQ(topCard(to), c);
    if (cardTable[under].faceDown) {  // turned up by a click where the game does not turn it itself
        const Point u = centreOf(under);
        moveTo(px(u.x), px(u.y));
        TForm1->injectMouseDown(plat::MouseButton::Left, px(u.x), px(u.y));
        TForm1->injectMouseUp(plat::MouseButton::Left, px(u.x), px(u.y));
        settle();
    }
    ASSERT_FALSE(cardTable[under].faceDown);
    expectBacks("after the back was turned up");
}

INSTANTIATE_TEST_SUITE_P(Scales, AtStackScale, ::testing::Values(1.25, 1.75, 2.0),
                         [](const auto& info) { return "s" + std::to_string(int(info.param * 100)); });

// ---- The desktop's scale changing while the game runs ----

namespace {

// Every picture the table and the window show is drawn for scale s.
void expectEverythingDrawnFor(int s) {
    for (int f = 1; f <= 52; ++f) EXPECT_EQ(pictureList(facePicture(f)).scale(), s) << "face " << f;
    for (int c = 1; c <= 52; ++c) EXPECT_EQ(tableImage->sprite(cardTable[c].layer).picture.scale(), s) << "card " << c;
    EXPECT_EQ(feltBitmap.scale(), s) << "the felt";
    EXPECT_EQ(tableImage->baseScale(), s) << "the table";
    for (int n = 1; n <= 18; ++n) {
        if (!buttonImage[n]) continue;  // 9 and 15 are no buttons
        EXPECT_EQ(buttonImage[n]->picture().scale(), s) << "button " << n;
    }
    EXPECT_EQ(Image2->picture().scale(), s) << "the title bar";
    EXPECT_EQ(nmm->picture().scale(), s) << "the \"No More Moves\" sign";
}

}  // namespace

// A deal on the table, the desktop goes to 2 and back to 1: the window keeps its points, the frame
// is composed at once at the new scale, the pictures follow from the worker, and back at 1 the frame
// is the very one it was.
TEST_F(AppTest, AScaleChangeRedrawsTheGameAtTheNewScale) {
    plat::sys::overrideScreen(3840, 2400);
    startPlaying();
    autoplay = 0;
    randomSeed(21);
    TForm1->injectChar(13);
    settle();
    aalabel3->setText("0:00");  // the clock, stopped for the comparison below
    TForm1->present();
    const plat::Bitmap atOne = TForm1->frame();

    TForm1->injectScaleChange(2);
    EXPECT_DOUBLE_EQ(plat::screenScale(), 2);
    EXPECT_EQ(TForm1->clientWidth(), WINDOW_WIDTH);
    EXPECT_EQ(TForm1->clientHeight(), WINDOW_HEIGHT);
    EXPECT_EQ(TForm1->frame().pixelWidth(), 2 * WINDOW_WIDTH);
    EXPECT_TRUE(loading::redrawing());
    TForm1->present();  // meanwhile the old pictures, enlarged
    run(100);
    EXPECT_FALSE(loading::redrawing());
    expectEverythingDrawnFor(2);

    TForm1->injectScaleChange(1);
    run(100);
    expectEverythingDrawnFor(1);
    settle();
    aalabel3->setText("0:00");
    TForm1->present();
    const plat::Bitmap& atOneAgain = TForm1->frame();
    ASSERT_EQ(atOneAgain.pixelWidth(), atOne.pixelWidth());
    plat::Rect differs;
    for (int y = 0; y < atOne.pixelHeight(); ++y)
        for (int x = 0; x < atOne.pixelWidth(); ++x)
            if (atOne.pixel(x, y) != atOneAgain.pixel(x, y)) differs = differs.unite({x, y, 1, 1});
    EXPECT_TRUE(differs.empty()) << "the frame differs in " << differs.x << "," << differs.y << " " << differs.w
                                 << " x " << differs.h;

    // And the game plays on at a new scale: a click on the stock's screen pixels turns it.
    TForm1->injectScaleChange(2);
    run(100);
    const int before = pileCount[STOCK];
    const Point stock{pileX[STOCK] + 61, pileY[STOCK] + 30 + TOOLBAR_HEIGHT};
    TForm1->injectMouseMove(2 * stock.x, 2 * stock.y);
    TForm1->injectMouseDown(plat::MouseButton::Left, 2 * stock.x, 2 * stock.y);
    TForm1->injectMouseUp(plat::MouseButton::Left, 2 * stock.x, 2 * stock.y);
    settle();
    EXPECT_LT(pileCount[STOCK], before);
}

// A design ticked in the settings panel follows a change of scale, ticked before it or while the
// redraw runs: Apply shows it drawn for the new scale, and the other designs are out of the list.
TEST_F(AppTest, ATickedDesignFollowsAScaleChange) {
    for (bool duringTheRedraw : {false, true}) {
        SCOPED_TRACE(duringTheRedraw ? "ticked during the redraw" : "ticked before the change");
        if (started) appStop(), started = false;
        resetAllModules();
        plat::sys::overrideScreen(3840, 2400);
        startPlaying();
        Image49MouseUp();
        run(20);
        const auto tickDeckThree = [] {
            const int x = Image83->windowX() + 5, y = Image83->windowY() + 5;
            pressReady = 1;
            TForm1->injectMouseMove(x, y);
            TForm1->injectMouseDown(plat::MouseButton::Left, x, y);
            TForm1->injectMouseUp(plat::MouseButton::Left, x, y);
            plat::processEvents();
        };
        if (!duringTheRedraw) {
            tickDeckThree();
            run(100);
        }
        TForm1->injectScaleChange(2);
        if (duringTheRedraw) {
            ASSERT_TRUE(loading::redrawing());
            tickDeckThree();
        }
        ASSERT_EQ(nextDeck, 3);
        run(100);
        EXPECT_FALSE(loading::redrawing());
        EXPECT_TRUE(hasDesign(3, 2));
        Image67MouseUp();
        settle();
        EXPECT_EQ(deck, 3);
        expectEverythingDrawnFor(2);
        for (int n : designPictures(1)) EXPECT_TRUE(pictureList(n).empty()) << n;
        for (int n : designPictures(2)) EXPECT_TRUE(pictureList(n).empty()) << n;
    }
}

// Between 1.25 and 1.5 the frame is composed at 2 either way: no picture is drawn again.
TEST_F(AppTest, AScaleChangeWithinOneDrawScaleRedrawsNothing) {
    plat::sys::overrideScreen(3840, 2400);
    plat::sys::overrideLogicalDpi(120);
    startPlaying();
    ASSERT_DOUBLE_EQ(plat::screenScale(), 1.25);
    TForm1->injectScaleChange(1.5);
    EXPECT_DOUBLE_EQ(plat::screenScale(), 1.5);
    EXPECT_FALSE(loading::redrawing());
    EXPECT_EQ(TForm1->clientWidth(), WINDOW_WIDTH);
    expectEverythingDrawnFor(2);
}

// A change while the splash shows and the pictures still load: the table opens at the new scale.
TEST_F(AppTest, AScaleChangeDuringTheSplashIsDrawnAfterTheLoad) {
    plat::sys::overrideScreen(3840, 2400);
    loading::holdAfterSplash(true);
    ASSERT_EQ(start(), -1);
    run(50);
    TForm1->injectScaleChange(2);
    loading::holdAfterSplash(false);
    loading::releaseHold();
    run(3100);
    settle();
    EXPECT_FALSE(loading::redrawing());
    expectEverythingDrawnFor(2);
}

// The player's scale stays the player's: a change of the desktop's leaves the game at it.
TEST_F(AppTest, AScaleChangeLeavesThePlayersOverride) {
    plat::sys::overrideScreen(3840, 2400);
    scaleOverride = 1.5;
    startPlaying();
    TForm1->injectScaleChange(3);
    EXPECT_DOUBLE_EQ(plat::screenScale(), 1.5);
    EXPECT_FALSE(loading::redrawing());
    EXPECT_EQ(TForm1->frame().pixelWidth(), 2 * WINDOW_WIDTH);
}
