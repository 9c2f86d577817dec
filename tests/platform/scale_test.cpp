// SPDX-License-Identifier: GPL-3.0-or-later
// The screen scale: how start-up chooses it, pictures drawn at whole scales, and the window turning
// points into screen pixels and pointer pixels into points.
#include "platform/scale.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/event_loop.h"
#include "platform/layered_image.h"
#include "platform/window.h"

using namespace plat;

namespace {

// Sets the screen scale for a scope; every test leaves it at 1.
struct AtScale {
    explicit AtScale(double s) { setScreenScale(s); }
    ~AtScale() { setScreenScale(1); }
};

struct ChoiceCase {
    const char* name;
    std::optional<double> override;
    std::optional<int> xftDpi;
    const char* gdkScale;
    const char* gdkDpiScale;
    int workW, workH;
    double scale;
    bool notHonoured;
};

class ChooseScale : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseScale, TakesTheWishRoundsItAndFitsTheWorkArea) {
    const ChoiceCase& c = GetParam();
    ScaleInputs in;
    in.override = c.override;
    in.xftDpi = c.xftDpi;
    in.gdkScale = c.gdkScale;
    in.gdkDpiScale = c.gdkDpiScale;
    in.workWidth = c.workW;
    in.workHeight = c.workH;
    const ScaleChoice got = chooseScale(in);
    EXPECT_DOUBLE_EQ(got.scale, c.scale);
    EXPECT_EQ(got.desktopNotHonoured, c.notHonoured);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ChooseScale,
    ::testing::Values(
        ChoiceCase{"nothingConfigured", {}, {}, nullptr, nullptr, 1920, 1080, 1, false},
        ChoiceCase{"xft96", {}, 96, nullptr, nullptr, 1920, 1080, 1, false},
        ChoiceCase{"xft192On4k", {}, 192, nullptr, nullptr, 3840, 2160, 2, false},
        ChoiceCase{"xft120", {}, 120, nullptr, nullptr, 3840, 2160, 1.25, false},
        ChoiceCase{"xft100RoundsToOne", {}, 100, nullptr, nullptr, 3840, 2160, 1, false},
        ChoiceCase{"xft168RoundsToAQuarter", {}, 168, nullptr, nullptr, 3840, 2160, 1.75, false},
        // 2048 x 1536 does not fit 1280 x 1024: a quarter down at a time, to 1.25 (1280 x 960).
        ChoiceCase{"xft192On1280x1024", {}, 192, nullptr, nullptr, 1280, 1024, 1.25, true},
        ChoiceCase{"xft192WorkAreaLessAPanel", {}, 192, nullptr, nullptr, 3840, 1500, 1.75, true},
        ChoiceCase{"xft480OverFour", {}, 480, nullptr, nullptr, 8000, 6000, 4, true},
        ChoiceCase{"neverBelowOne", {}, 192, nullptr, nullptr, 800, 600, 1, true},
        ChoiceCase{"xft72DrawnAtOne", {}, 72, nullptr, nullptr, 1920, 1080, 1, false},
        ChoiceCase{"xftBeforeGdk", {}, 144, "3", nullptr, 3840, 2160, 1.5, false},
        ChoiceCase{"gdkScale", {}, {}, "2", nullptr, 3840, 2160, 2, false},
        ChoiceCase{"gdkTimesDpiScale", {}, {}, "2", "0.75", 3840, 2160, 1.5, false},
        ChoiceCase{"gdkDpiScaleAloneIgnored", {}, {}, nullptr, "1.5", 3840, 2160, 1, false},
        ChoiceCase{"gdkNotANumber", {}, {}, "two", nullptr, 3840, 2160, 1, false},
        ChoiceCase{"overrideOverXft", 1.5, 192, nullptr, nullptr, 3840, 2160, 1.5, false},
        // The player's own choice is lowered quietly: the question is about the desktop's.
        ChoiceCase{"overrideLoweredToFit", 3, {}, nullptr, nullptr, 1920, 1080, 1.25, false},
        ChoiceCase{"overrideRounded", 1.3, {}, nullptr, nullptr, 3840, 2160, 1.25, false},
        ChoiceCase{"unknownWorkAreaKeepsTheWish", {}, 192, nullptr, nullptr, 0, 0, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleText, QuarterStepsWithinOneAndFour) {
    const std::pair<double, double> rounding[] = {{1, 1},      {1.1, 1},    {1.13, 1.25}, {1.5, 1.5}, {2.2, 2.25},
                                                  {0.5, 1},    {7, 4},      {-3, 1},      {NAN, 1},   {INFINITY, 1}};
    for (auto [in, out] : rounding) EXPECT_DOUBLE_EQ(quarterScale(in), out) << in;
    const std::pair<const char*, std::optional<double>> parsed[] = {
        {"2", 2.0}, {"1.5", 1.5}, {" 1.25", 1.25}, {"2\n", 2.0}, {"", {}}, {"abc", {}}, {"2x", {}}, {"0", {}},
        {"-1", {}}, {"nan", {}}, {"inf", {}}};
    for (auto [text, value] : parsed) EXPECT_EQ(parseScale(text), value) << '"' << text << '"';
}

TEST(ScaleText, DrawScaleIsTheScreenScaleRoundedUp) {
    const std::pair<double, int> cases[] = {{1, 1}, {1.25, 2}, {1.5, 2}, {2, 2}, {2.5, 3}, {4, 4}};
    for (auto [s, d] : cases) {
        AtScale at(s);
        EXPECT_DOUBLE_EQ(screenScale(), s);
        EXPECT_EQ(drawScale(), d) << s;
    }
}

// ---- Pictures at a whole scale ----

// b with every pixel made an s x s block: what a picture drawn at s looks like where its 1x
// original has no detail finer than a point.
Bitmap blownUp(const Bitmap& b, int s) {
    Bitmap out(b.width(), b.height(), 0, s);
    for (int y = 0; y < out.pixelHeight(); ++y)
        for (int x = 0; x < out.pixelWidth(); ++x) out.setPixel(x, y, b.pixel(x / s, y / s));
    return out;
}

Bitmap pattern(int w, int h, uint32_t seed) {
    Bitmap b(w, h, 0, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = (uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed) * 2654435761u;
            // Opaque, transparent and part-transparent pixels all occur.
            const uint8_t a = (v >> 24) % 3 == 0 ? 255 : (v >> 24) % 3 == 1 ? 0 : uint8_t(v >> 24);
            b.setPixel(x, y, argb(a, uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)));
        }
    return b;
}

// The same operation, in points, on a picture at 1x and on its blown-up twin at s: the twin's
// result is the 1x result blown up, pixel for pixel. Operations whose coordinates fall on whole
// points, or clip, or reach outside, all keep to that.
struct Operation {
    const char* name;
    void (*apply)(Bitmap& target, const Bitmap& src);
};

const Operation OPERATIONS[] = {
    {"fillRect", [](Bitmap& t, const Bitmap&) { t.fillRect({3, -2, 7, 9}, 0x80123456u); }},
    {"copyRect", [](Bitmap& t, const Bitmap& s) { t.copyRect(s, {2, 1, 9, 6}, 5, 3); }},
    {"copyRectPastTheEdge", [](Bitmap& t, const Bitmap& s) { t.copyRect(s, {-3, 0, 12, 12}, 14, -2); }},
    {"drawBlended", [](Bitmap& t, const Bitmap& s) { t.drawBlended(s, {0, 0, 12, 10}, 4, 2); }},
    {"drawBlendedHalf", [](Bitmap& t, const Bitmap& s) { t.drawBlended(s, {1, 1, 8, 8}, 0, 6, 128); }},
    {"drawBlendedClipped",
     [](Bitmap& t, const Bitmap& s) {
         const Rect clip{5, 4, 6, 5};
         t.drawBlended(s, {0, 0, 12, 10}, 2, 1, 255, &clip);
     }},
    {"drawStretchedUnscaled",
     [](Bitmap& t, const Bitmap& s) { t.drawStretched(s, {3, 2, 15, 12}, Filter::Nearest, true); }},
    {"drawStretchedNearestDouble",
     [](Bitmap& t, const Bitmap& s) { t.drawStretched(s, {0, 0, 24, 20}, Filter::Nearest, false); }},
};

class AtWholeScale : public ::testing::TestWithParam<int> {};

TEST_P(AtWholeScale, OperationsInPointsMatchTheOneTimesResult) {
    const int s = GetParam();
    const Bitmap src1 = pattern(12, 10, 7), base1 = pattern(20, 16, 99);
    for (const Operation& op : OPERATIONS) {
        SCOPED_TRACE(op.name);
        Bitmap one = base1;
        op.apply(one, src1);
        Bitmap scaled = blownUp(base1, s);
        op.apply(scaled, blownUp(src1, s));
        ASSERT_EQ(scaled.width(), 20);
        ASSERT_EQ(scaled.pixelWidth(), 20 * s);
        EXPECT_TRUE(scaled == blownUp(one, s));
    }
}

TEST_P(AtWholeScale, TheCompositorPlacesSpritesInPoints) {
    const int s = GetParam();
    AtScale at(s);
    const Bitmap card1 = pattern(6, 8, 3);
    LayeredImage one, scaled;
    one.setBase(blownUp(pattern(30, 20, 5), 1));
    scaled.setBase(blownUp(pattern(30, 20, 5), s));
    one.add(card1, {4, 3, 10, 11});
    scaled.add(blownUp(card1, s), {4, 3, 10, 11});
    one.add(card1, {20, 10, 26, 18});
    scaled.add(blownUp(card1, s), {20, 10, 26, 18});
    one.composeAll();
    scaled.composeAll();
    EXPECT_EQ(scaled.frame().scale(), s);
    EXPECT_TRUE(scaled.frame() == blownUp(one.frame(), s));
    // A drag step: only the moved card's old and new places, the same either way.
    one.setRect(1, {7, 5, 13, 13});
    scaled.setRect(1, {7, 5, 13, 13});
    one.repaint();
    scaled.repaint();
    EXPECT_TRUE(scaled.frame() == blownUp(one.frame(), s));
    EXPECT_EQ(scaled.hitTest(8.5, 6.5), one.hitTest(8.5, 6.5));
}

INSTANTIATE_TEST_SUITE_P(Scales, AtWholeScale, ::testing::Values(1, 2, 3));

TEST(ScaledPicture, ANewPictureTakesTheDrawScaleAndAResizeKeepsItsOwn) {
    AtScale at(1.5);
    Bitmap b(10, 4, 0xFF00FF00u);
    EXPECT_EQ(b.scale(), 2);
    EXPECT_EQ(b.pixelWidth(), 20);
    Bitmap fresh;
    fresh.resize(3, 3);  // an empty picture is made anew
    EXPECT_EQ(fresh.scale(), 2);
    Bitmap kept(5, 5, 0xFF0000FFu, 3);
    kept.resize(6, 4, 0xFFFFFFFFu);
    EXPECT_EQ(kept.scale(), 3);
    EXPECT_EQ(kept.pixel(14, 11), 0xFF0000FFu);  // point (4, 3): kept
    EXPECT_EQ(kept.pixel(15, 11), 0xFFFFFFFFu);  // point (5, 3): added
}

TEST(ScaledPicture, PixelsReadAtAScalePadAPartialPoint) {
    Bitmap b(5, 3, 0xFFFFFFFFu, 1);
    b.setScale(2);
    EXPECT_EQ(b.width(), 3);
    EXPECT_EQ(b.height(), 2);
    EXPECT_EQ(b.pixel(4, 2), 0xFFFFFFFFu);
    EXPECT_EQ(b.pixel(5, 2), 0u);  // the padding is transparent
    EXPECT_EQ(b.pixel(0, 3), 0u);
}

TEST(ScaledPicture, APictureOfAnotherScaleIsResampledToTheSameArea) {
    // A 1x picture (no drawing at the scale yet) lands where its points say, filling them.
    const Bitmap red(4, 4, 0xFFFF0000u, 1);
    Bitmap target(10, 10, 0xFF000000u, 2);
    target.drawBlended(red, 3, 2);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 6 && x < 14 && y >= 4 && y < 12;
            ASSERT_EQ(target.pixel(x, y), inside ? 0xFFFF0000u : 0xFF000000u) << x << "," << y;
        }
    Bitmap copy(10, 10, 0xFF000000u, 2);
    copy.copyRect(red, {1, 1, 2, 2}, 0, 0);
    EXPECT_EQ(copy.pixel(3, 3), 0xFFFF0000u);
    EXPECT_EQ(copy.pixel(4, 4), 0xFF000000u);
}

// A picture drawn for the scale comes from the folder's @N twin; a scale drawn for none takes the
// largest drawn below it, and without any the 1x file.
TEST(ScaledPicture, LoadsTheFileDrawnForTheScale) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tarvo-scaled-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "pics");
    std::filesystem::create_directories(dir / "pics@2");
    ASSERT_TRUE(Bitmap(4, 3, 0xFFFF0000u, 1).savePng((dir / "pics/a.png").string()));
    ASSERT_TRUE(Bitmap(8, 6, 0xFF0000FFu, 1).savePng((dir / "pics@2/a.png").string()));
    ASSERT_TRUE(Bitmap(5, 5, 0xFF00FF00u, 1).savePng((dir / "pics/only1x.png").string()));
    struct Case {
        double scale;
        const char* file;
        int pictureScale;
        uint32_t colour;
    } cases[] = {{1, "a.png", 1, 0xFFFF0000u},
                 {2, "a.png", 2, 0xFF0000FFu},
                 {1.5, "a.png", 2, 0xFF0000FFu},
                 {3, "a.png", 2, 0xFF0000FFu},
                 {2, "only1x.png", 1, 0xFF00FF00u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.file);
        AtScale at(c.scale);
        const Bitmap b = Bitmap::loadPng((dir / "pics" / c.file).string());
        EXPECT_EQ(b.scale(), c.pictureScale);
        EXPECT_EQ(b.width(), std::string(c.file) == "a.png" ? 4 : 5);
        EXPECT_EQ(b.pixel(0, 0), c.colour);
    }
    std::filesystem::remove_all(dir);
}

// ---- The area filter ----

TEST(AreaFilter, AveragesWhatLiesUnderEachPixel) {
    // Two source pixels to one: the two averaged; a plain colour stays plain.
    Bitmap stripes(8, 2, 0, 1);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 2; ++y) stripes.setPixel(x, y, x % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    const Bitmap half = AreaFilter(8, 2, 4, 1)(stripes);
    ASSERT_EQ(half.pixelWidth(), 4);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(half.pixel(x, 0), 0xFF808080u);
    const Bitmap plain(9, 9, 0xFF336699u, 1);
    const Bitmap down = AreaFilter(9, 9, 6, 6)(plain);  // 1.5 source pixels each: shares of three
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(down.pixel(x, y), 0xFF336699u) << x << "," << y;
    // 2 to 1.25: a sharp edge at a source pixel boundary stays within one output pixel.
    Bitmap edge(16, 1, 0xFF000000u, 1);
    for (int x = 8; x < 16; ++x) edge.setPixel(x, 0, 0xFFFFFFFFu);
    const Bitmap ten = AreaFilter(16, 1, 10, 1)(edge);
    int ramp = 0;
    for (int x = 0; x < 10; ++x)
        if (ten.pixel(x, 0) != 0xFF000000u && ten.pixel(x, 0) != 0xFFFFFFFFu) ++ramp;
    EXPECT_LE(ramp, 1);
    EXPECT_EQ(ten.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(ten.pixel(9, 0), 0xFFFFFFFFu);
}

TEST(AreaFilter, ReachCoversEveryOutputPixelASourceRectangleTouches) {
    const AreaFilter f(2048, 1536, 1280, 960);
    // 1.6 source pixels to one: source 100..103 reaches output 62..65 (62.5 to 64.4), 50..53 31..34.
    EXPECT_EQ(f.reach({100, 50, 3, 3}), (Rect{62, 31, 3, 3}));
    EXPECT_EQ(f.reach({0, 0, 2048, 1536}), (Rect{0, 0, 1280, 960}));
}

// ---- The window at a scale ----

class WindowAtScale : public ::testing::TestWithParam<double> {};

// A press at screen pixel (x, y) reaches the control under point (x / s, y / s), in its own points;
// sizes and places are points.
TEST_P(WindowAtScale, PointerPixelsArrivePointsAndSizesArePoints) {
    const double s = GetParam();
    AtScale at(s);
    Window win("Tarvo Solitaire");
    win.setClientSize(200, 120);
    EXPECT_EQ(win.clientWidth(), 200);
    EXPECT_EQ(win.clientHeight(), 120);
    EXPECT_EQ(win.frame().scale(), drawScale());
    EXPECT_EQ(win.frame().pixelWidth(), 200 * drawScale());
    Panel left(&win.root()), right(&win.root());
    left.setBounds(0, 0, 100, 120);
    right.setBounds(100, 0, 100, 120);
    std::vector<std::string> log;
    auto watch = [&](Control& c, const char* name) {
        c.onMouseDown = [&log, name](const MouseEvent& e) {
            log.push_back(std::string(name) + " " + std::to_string(e.x) + "," + std::to_string(e.y));
        };
    };
    watch(left, "left");
    watch(right, "right");
    win.show();
    processEvents();
    struct Press {
        int px, py;  // screen pixels
        std::string expected;
    };
    // The last pixel of point 99 and the first of point 100, whatever the scale.
    const int lastLeft = int(std::ceil(100 * s)) - 1, firstRight = int(std::ceil(100 * s));
    const Press presses[] = {
        {0, 0, "left 0,0"},
        {lastLeft, int(std::ceil(60 * s)), "left 99,60"},
        {firstRight, 0, "right 0,0"},
        {int(std::ceil(199 * s)), int(std::ceil(119 * s)), "right 99,119"},
    };
    for (const Press& p : presses) {
        log.clear();
        win.injectMouseDown(MouseButton::Left, p.px, p.py);
        win.injectMouseUp(MouseButton::Left, p.px, p.py);
        processEvents();
        ASSERT_EQ(log.size(), 1u) << p.px << "," << p.py;
        EXPECT_EQ(log[0], p.expected) << "pixel " << p.px << "," << p.py;
    }
    EXPECT_EQ(win.pointerX(), 199);
    win.setPosition(40, 30);
    EXPECT_EQ(win.left(), 40);
    EXPECT_EQ(win.top(), 30);
}

// What goes on screen: at a whole scale the frame itself; at a fractional one the frame filtered
// down to round(points x s) pixels.
TEST_P(WindowAtScale, APanelFillsItsPointsOnTheFrame) {
    const double s = GetParam();
    AtScale at(s);
    Window win("Tarvo Solitaire");
    win.setClientSize(40, 30);
    Panel p(&win.root());
    p.setBounds(10, 5, 20, 10);
    p.colour = 0xFFFF0000u;
    win.show();
    win.present();
    const Bitmap& f = win.frame();
    const int d = drawScale();
    for (int y = 0; y < f.pixelHeight(); ++y)
        for (int x = 0; x < f.pixelWidth(); ++x) {
            const bool inside = x >= 10 * d && x < 30 * d && y >= 5 * d && y < 15 * d;
            ASSERT_EQ(f.pixel(x, y), inside ? 0xFFFF0000u : 0xFF000000u) << x << "," << y;
        }
}

// A size set in points reads back as itself at every scale, odd sizes at fractional scales too, and
// a size the window system gives in pixels is the whole points inside it.
TEST(WindowSizeAtScale, ReadsBackAsItWasSet) {
    for (double s : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        AtScale at(s);
        Window win("Tarvo Solitaire");
        for (const auto& [w, h] : {std::pair{1025, 769}, {1023, 767}, {201, 121}, {1024, 768}}) {
            SCOPED_TRACE(testing::Message() << "scale " << s << ", " << w << " x " << h);
            win.setClientSize(w, h);
            EXPECT_EQ(win.clientWidth(), w);
            EXPECT_EQ(win.clientHeight(), h);
            win.injectSystemResize(int(std::ceil(w * s)) + 1, int(std::ceil(h * s)));
            processEvents();
            EXPECT_EQ(win.clientWidth(), int((std::ceil(w * s) + 1) / s));
            EXPECT_EQ(win.clientHeight(), h);
        }
    }
}

// Maximize fills the dummy display's 1024 x 768 pixels; Restore puts the window back where it stood,
// at the size it had, all in points.
TEST(WindowSizeAtScale, RestoreGivesBackThePlaceAndSizeBeforeMaximize) {
    for (double s : {1.0, 1.25, 1.75, 2.0}) {
        SCOPED_TRACE(testing::Message() << "scale " << s);
        AtScale at(s);
        Window win("Tarvo Solitaire");
        win.setClientSize(301, 201);
        win.setPosition(41, 51);
        win.maximize();
        EXPECT_EQ(win.left(), 0);
        EXPECT_EQ(win.clientWidth(), int(1024 / s));
        EXPECT_EQ(win.clientHeight(), int(768 / s));
        win.restore();
        EXPECT_EQ(win.left(), 41);
        EXPECT_EQ(win.top(), 51);
        EXPECT_EQ(win.clientWidth(), 301);
        EXPECT_EQ(win.clientHeight(), 201);
    }
}

// At quarter scales a point's edge may split a pixel: the pixel goes to the point that covers its
// centre.
TEST(PointerAtScale, APixelIsThePointThatCoversItsCentre) {
    struct Case {
        double s;
        int pixel, point;
    } cases[] = {
        {1.25, 0, 0}, {1.25, 1, 1}, {1.25, 2, 2}, {1.25, 3, 2}, {1.25, 4, 3}, {1.25, 124, 99}, {1.25, 125, 100},
        {1.75, 1, 0}, {1.75, 2, 1}, {1.75, 3, 2}, {1.75, 4, 2}, {1.75, 5, 3}, {1.75, 6, 3}, {1.75, 7, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.s << ", pixel " << c.pixel);
        AtScale at(c.s);
        Window win("Tarvo Solitaire");
        win.setClientSize(200, 120);
        win.show();
        win.injectMouseMove(c.pixel, c.pixel);
        processEvents();
        EXPECT_EQ(win.pointerX(), c.point);
        EXPECT_EQ(win.pointerY(), c.point);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowAtScale, ::testing::Values(1.0, 1.25, 1.5, 2.0));

}  // namespace
