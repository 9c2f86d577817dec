// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/event_loop.h"
#include "platform/text.h"

using namespace plat;

namespace {

constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF;

const char* nameOf(MouseButton b) {
    return b == MouseButton::Left ? "L" : b == MouseButton::Right ? "R" : b == MouseButton::Middle ? "M" : "-";
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        win = std::make_unique<Window>("Tarvo Solitaire");
        win->setClientSize(200, 120);
        win->show();
        processEvents();
    }

    template <class T = Panel>
    T& add(Control& parent, int x, int y, int w, int h) {
        owned.push_back(std::make_unique<T>(&parent));
        owned.back()->setBounds(x, y, w, h);
        return static_cast<T&>(*owned.back());
    }

    // Records every pointer event of c as "name what x,y" (x, y in c's coordinates).
    void watch(Control& c, const std::string& name) {
        auto record = [this, name](const char* what) {
            return [this, name, what](const MouseEvent& e) {
                log.push_back(name + " " + what + nameOf(e.button) + " " + std::to_string(e.x) + "," +
                              std::to_string(e.y) + (e.leftDown ? " held" : ""));
            };
        };
        c.onMouseDown = record("down");
        c.onMouseMove = record("move");
        c.onMouseUp = record("up");
        c.onMouseEnter = [this, name] { log.push_back(name + " enter"); };
        c.onMouseLeave = [this, name] { log.push_back(name + " leave"); };
    }

    std::vector<std::string> take() {
        processEvents();
        return std::exchange(log, {});
    }

    uint32_t px(int x, int y) {
        processEvents();
        return win->frame().pixel(x, y);
    }

    std::vector<std::unique_ptr<Control>> owned;  // destroyed before the window
    std::unique_ptr<Window> win;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(WindowTest, ReleaseGoesToThePressingControlWhileEnterAndLeaveFollowThePointer) {
    watch(add(win->root(), 0, 0, 50, 50), "A");
    watch(add(win->root(), 100, 0, 50, 50), "B");

    win->injectMouseMove(10, 10);
    EXPECT_EQ(take(), (Log{"A enter", "A move- 10,10"}));
    win->injectMouseDown(MouseButton::Left, 10, 12);
    EXPECT_EQ(take(), (Log{"A downL 10,12 held"}));
    win->injectMouseMove(110, 10);  // the pressed control keeps getting the moves
    EXPECT_EQ(take(), (Log{"A leave", "B enter", "A move- 110,10 held"}));
    win->injectMouseUp(MouseButton::Left, 120, 20);
    EXPECT_EQ(take(), (Log{"A upL 120,20"}));
    win->injectMouseMove(121, 20);  // the capture ended with the release
    EXPECT_EQ(take(), (Log{"B move- 21,20"}));
    win->injectMouseMove(170, 20);  // bare root: B is left
    EXPECT_EQ(take(), (Log{"B leave"}));
    EXPECT_EQ(win->pointerX(), 170);
    EXPECT_EQ(win->pointerY(), 20);
}

TEST_F(WindowTest, CaptureLastsUntilEveryButtonIsUp) {
    watch(add(win->root(), 0, 0, 50, 50), "A");
    watch(add(win->root(), 100, 0, 50, 50), "B");
    win->injectMouseDown(MouseButton::Left, 10, 10);
    win->injectMouseDown(MouseButton::Right, 110, 10);  // over B, but A has the pointer
    win->injectMouseUp(MouseButton::Left, 110, 10);
    win->injectMouseUp(MouseButton::Right, 110, 10);
    win->injectMouseUp(MouseButton::Right, 111, 10);  // a stray release: the control under the pointer
    EXPECT_EQ(take(), (Log{"A enter", "A downL 10,10 held", "A leave", "B enter", "A downR 110,10 held",
                           "A upL 110,10", "A upR 110,10", "B upR 11,10"}));

    // A release that never came (another program took it) does not leave A holding the pointer.
    win->injectMouseDown(MouseButton::Left, 10, 10);
    win->injectMouseDown(MouseButton::Left, 110, 10);
    win->injectMouseUp(MouseButton::Left, 110, 10);
    EXPECT_EQ(take(), (Log{"B leave", "A enter", "A downL 10,10 held", "A leave", "B enter", "B downL 10,10 held",
                           "B upL 10,10"}));
}

TEST_F(WindowTest, PressHookSeesEveryPressFirstAndMaySwallowIt) {
    watch(add(win->root(), 0, 0, 50, 50), "A");
    watch(add(win->root(), 100, 0, 50, 50), "B");
    bool pass = false;
    win->pressHook = [&](MouseButton b, int x, int y) {
        log.push_back(std::string("hook ") + nameOf(b) + " " + std::to_string(x) + "," + std::to_string(y));
        return pass;
    };

    // Swallowed: nobody sees the press and nothing is captured, so the release goes to where the
    // pointer is when the button goes up.
    win->injectMouseDown(MouseButton::Left, 10, 10);
    win->injectMouseMove(110, 10);
    win->injectMouseUp(MouseButton::Left, 110, 10);
    EXPECT_EQ(take(), (Log{"A enter", "hook L 10,10", "A leave", "B enter", "B move- 10,10 held", "B upL 10,10"}));

    pass = true;
    win->injectMouseDown(MouseButton::Right, 120, 30);
    win->injectMouseUp(MouseButton::Right, 120, 30);
    EXPECT_EQ(take(), (Log{"hook R 120,30", "B downR 20,30", "B upR 20,30"}));
}

TEST_F(WindowTest, DeepestTopmostVisibleControlGetsThePointerInItsOwnCoordinates) {
    Panel& a = add(win->root(), 0, 0, 100, 100);
    Panel& b = add(win->root(), 50, 50, 100, 60);  // later sibling: on top of a
    Panel& child = add(a, 60, 60, 30, 30);         // inside a, under b
    a.colour = RED;
    b.colour = BLUE;
    child.colour = GREEN;
    watch(a, "a");
    watch(b, "b");
    watch(child, "child");
    auto pressAt = [&](int x, int y) {
        take();
        win->injectMouseDown(MouseButton::Left, x, y);
        win->injectMouseUp(MouseButton::Left, x, y);
        for (const std::string& s : take())
            if (s.find(" downL ") != std::string::npos) return s;
        return std::string("none");
    };

    EXPECT_EQ(pressAt(75, 75), "b downL 25,25 held");
    EXPECT_EQ(px(75, 75), BLUE);
    EXPECT_EQ(pressAt(55, 45), "a downL 55,45 held");
    EXPECT_EQ(pressAt(180, 115), "none");  // the bare root has no handlers

    a.bringToFront();
    EXPECT_EQ(pressAt(75, 75), "child downL 15,15 held");
    EXPECT_EQ(px(75, 75), GREEN);
    EXPECT_EQ(px(95, 95), RED);
    EXPECT_EQ(pressAt(95, 95), "a downL 95,95 held");

    child.setVisible(false);
    EXPECT_EQ(pressAt(75, 75), "a downL 75,75 held");
    EXPECT_EQ(px(75, 75), RED);

    a.setVisible(false);  // hides its children with it
    child.setVisible(true);
    EXPECT_EQ(pressAt(75, 75), "b downL 25,25 held");
    EXPECT_EQ(px(75, 75), BLUE);
    EXPECT_EQ(px(20, 20), 0xFF000000u);

    b.setPosition(0, 0);  // moving repaints where it was and where it is
    EXPECT_EQ(px(120, 100), 0xFF000000u);
    EXPECT_EQ(px(20, 20), BLUE);
}

TEST_F(WindowTest, TypedCharactersArriveOnceEach) {
    std::vector<int> got;
    win->onChar = [&](int ch) { got.push_back(ch); };
    const std::vector<int> typed = {27, 13, 32, 8, 'a', 'M', '7', '?', 0xE9, 0x20AC};
    for (int ch : typed) win->injectChar(ch);
    processEvents();
    EXPECT_EQ(got, typed);
}

TEST_F(WindowTest, CloseRequestIsTheGamesToAnswer) {
    int requests = 0;
    win->onCloseRequest = [&] { ++requests; };
    win->injectCloseRequest();
    processEvents();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(win->isShown());
}

TEST_F(WindowTest, LabelTextIsDrawnInItsBoxWithItsAlignment) {
    Panel& back = add(win->root(), 0, 0, 200, 120);
    back.colour = 0xFF000000;
    Label& label = add<Label>(back, 20, 30, 150, 20);
    label.setFont({"Arial", 13, true});
    label.setColour(0xFFFFFF);
    label.setText("HIH");
    const int tw = textWidth(label.font(), "HIH");

    struct Case {
        Align align;
        int expectedLeft;
    };
    for (const Case& c : {Case{Align::Left, 20}, Case{Align::Centre, 20 + (150 - tw) / 2}, Case{Align::Right, 170 - tw}}) {
        label.setAlign(c.align);
        processEvents();
        int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x)
                if (redOf(win->frame().pixel(x, y)) > 100) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        SCOPED_TRACE(int(c.align));
        EXPECT_NEAR(minX, c.expectedLeft, 2);  // the glyphs' side bearings
        EXPECT_NEAR(maxX, c.expectedLeft + tw - 1, 2);
        EXPECT_GE(minY, 30);
        EXPECT_LE(minY, 34);  // top-aligned
        EXPECT_LT(maxY, 50);
    }

    label.setColour(0x00FF00);  // a new colour renders anew
    processEvents();
    bool green = false;
    for (int x = 20; x < 170; ++x) green |= greenOf(win->frame().pixel(x, 40)) > 200;
    EXPECT_TRUE(green);

    label.setText("");
    for (int y = 30; y < 50; ++y)
        for (int x = 20; x < 170; ++x) ASSERT_EQ(px(x, y), 0xFF000000u) << x << "," << y;
}

TEST_F(WindowTest, ImagesAreStretchedToTheirControlAndBlendedOverWhatIsBeneath) {
    Bitmap quad(2, 2);
    quad.setPixel(0, 0, RED);
    quad.setPixel(1, 0, GREEN);
    quad.setPixel(0, 1, BLUE);
    quad.setPixel(1, 1, WHITE);
    add<ImageControl>(win->root(), 10, 10, 20, 20).setPicture(quad);
    EXPECT_EQ(px(11, 11), RED);
    EXPECT_EQ(px(28, 11), GREEN);
    EXPECT_EQ(px(11, 28), BLUE);
    EXPECT_EQ(px(28, 28), WHITE);
    EXPECT_EQ(px(30, 30), 0xFF000000u);  // nothing outside the control

    Panel& under = add(win->root(), 100, 10, 40, 40);
    under.colour = BLUE;
    add<ImageControl>(under, 10, 10, 20, 20).setPicture(Bitmap(20, 20, argb(128, 255, 0, 0)));
    const uint32_t mixed = px(115, 25);
    EXPECT_NEAR(redOf(mixed), 128, 3);
    EXPECT_NEAR(blueOf(mixed), 127, 3);
    EXPECT_EQ(px(105, 15), BLUE);

    // One clear pixel, the last, is enough for a picture to be drawn over what is beneath.
    Panel& second = add(win->root(), 150, 60, 40, 40);
    second.colour = BLUE;
    Bitmap holed(20, 20, RED);
    holed.setPixel(19, 19, 0);
    add<ImageControl>(second, 10, 10, 20, 20).setPicture(holed);
    EXPECT_EQ(px(165, 75), RED);
    EXPECT_EQ(px(179, 89), BLUE);
}

// A strip wider than its picture: the two halves at the ends and the middle column between them,
// pixel for pixel; any other size is stretched as before.
TEST_F(WindowTest, SpreadMiddleWidensAPictureWithoutScalingIt) {
    Bitmap strip(6, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) strip.setPixel(x, y, argb(255, uint8_t(x * 40), uint8_t(y * 100), 7));
    auto& wide = add<ImageControl>(win->root(), 10, 10, 10, 2);
    wide.setFit(Fit::SpreadMiddle);
    wide.setPicture(strip);
    const int column[10] = {0, 1, 2, 3, 3, 3, 3, 3, 4, 5};  // picture column shown at each x
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(px(10 + x, 10 + y), strip.pixel(column[x], y)) << x << "," << y;
    wide.setSize(6, 2);  // its own size: as it is
    for (int x = 0; x < 6; ++x) EXPECT_EQ(px(10 + x, 10), strip.pixel(x, 0));
    wide.setSize(12, 4);  // higher too: stretched, so the second row's colour spreads over two
    EXPECT_EQ(greenOf(px(10, 10)), 0);
    EXPECT_EQ(greenOf(px(10, 13)), 100);
}

// Behind opaque controls the window is not filled, everywhere else it shows its background, also
// where the window has just grown and when an opaque control goes away.
TEST_F(WindowTest, WhatNoOpaqueControlCoversShowsTheBackground) {
    Panel& cover = add(win->root(), 0, 0, 200, 100);
    cover.colour = BLUE;
    auto& table = add<LayeredControl>(win->root(), 0, 100, 200, 100);
    table.image().setSize(200, 100);
    table.image().base().fill(GREEN);
    table.image().invalidateAll();
    Panel& glass = add(cover, 20, 20, 150, 150);  // half see-through, over the blue
    glass.colour = argb(128, 255, 0, 0);
    win->setClientSize(300, 250);
    EXPECT_EQ(px(10, 10), BLUE);
    EXPECT_EQ(px(10, 150), GREEN);
    EXPECT_EQ(px(250, 50), 0xFF000000u);   // grown, nothing there
    EXPECT_EQ(px(100, 220), 0xFF000000u);  // below the table
    EXPECT_NEAR(redOf(px(50, 50)), 128, 3);
    EXPECT_NEAR(blueOf(px(50, 50)), 127, 3);
    // The blue goes, and a layered picture smaller than its control, which covers only itself, comes.
    cover.setVisible(false);
    auto& small = add<LayeredControl>(win->root(), 0, 0, 200, 100);
    small.image().setSize(100, 100);
    small.image().base().fill(WHITE);
    small.image().invalidateAll();
    EXPECT_EQ(px(50, 50), WHITE);
    EXPECT_EQ(px(150, 10), 0xFF000000u);
    small.setVisible(false);
    EXPECT_EQ(px(50, 10), 0xFF000000u);
}

TEST_F(WindowTest, LayeredRepaintsLandInTheWindowAtTheControlsOffset) {
    auto& table = add<LayeredControl>(win->root(), 30, 20, 60, 40);
    LayeredImage& image = table.image();
    image.setSize(60, 40);
    image.base().fill(GREEN);
    image.invalidateAll();
    EXPECT_EQ(px(30, 20), GREEN);
    EXPECT_EQ(px(89, 59), GREEN);
    EXPECT_EQ(px(29, 20), 0xFF000000u);
    EXPECT_EQ(px(90, 59), 0xFF000000u);

    const int s = image.add(Bitmap(10, 10, RED), {5, 5, 15, 15});
    EXPECT_EQ(px(35, 25), RED);
    EXPECT_EQ(px(45, 35), GREEN);

    image.hold();  // held changes wait for the release, even where the window paints the area anew
    image.setRect(s, {20, 20, 30, 30});
    win->invalidate({0, 0, 200, 120});
    EXPECT_EQ(px(35, 25), RED);
    EXPECT_EQ(px(55, 45), GREEN);
    EXPECT_EQ(px(10, 10), 0xFF000000u);
    image.release();
    EXPECT_EQ(px(35, 25), GREEN);
    EXPECT_EQ(px(55, 45), RED);

    table.setVisible(false);
    EXPECT_EQ(px(55, 45), 0xFF000000u);
    image.setRect(s, {0, 0, 10, 10});  // drawn while hidden, shown when visible again
    table.setVisible(true);
    EXPECT_EQ(px(32, 22), RED);
    EXPECT_EQ(px(55, 45), GREEN);
}

TEST_F(WindowTest, GeometryCursorAndPointer) {
    win->setClientSize(300, 200);
    EXPECT_EQ(win->clientWidth(), 300);
    EXPECT_EQ(win->clientHeight(), 200);
    EXPECT_EQ(win->frame().width(), 300);
    EXPECT_EQ(win->root().width(), 300);
    EXPECT_EQ(win->root().height(), 200);
    win->setPosition(40, 50);
    EXPECT_EQ(win->left(), 40);
    EXPECT_EQ(win->top(), 50);

    win->maximize();  // the dummy display is 1024 x 768
    EXPECT_EQ(win->clientWidth(), 1024);
    EXPECT_EQ(win->clientHeight(), 768);
    EXPECT_EQ(win->left(), 0);
    win->restore();
    EXPECT_EQ(win->clientWidth(), 300);
    EXPECT_EQ(win->clientHeight(), 200);
    EXPECT_EQ(win->left(), 40);
    EXPECT_EQ(win->top(), 50);

    EXPECT_EQ(win->cursor(), Cursor::Default);
    win->setCursor(Cursor::SizeNWSE);
    EXPECT_EQ(win->cursor(), Cursor::SizeNWSE);

    win->injectMouseMove(33, 44);
    processEvents();
    EXPECT_EQ(win->pointerX(), 33);
    win->warpPointer(150, 90);
    processEvents();
    EXPECT_EQ(win->pointerX(), 150);
    EXPECT_EQ(win->pointerY(), 90);

    win->hide();
    EXPECT_FALSE(win->isShown());
    EXPECT_EQ(mainWindow(), win.get());
    owned.clear();
    win.reset();
    EXPECT_EQ(mainWindow(), nullptr);
}

TEST_F(WindowTest, ControlsMayGoAwayWhileTheyHoldThePointer) {
    Panel& root = add(win->root(), 0, 0, 200, 120);
    watch(root, "root");
    auto doomed = std::make_unique<Panel>(&root);
    doomed->setBounds(0, 0, 50, 50);
    int downs = 0;
    doomed->onMouseDown = [&](const MouseEvent&) { ++downs; };
    win->injectMouseDown(MouseButton::Left, 10, 10);
    take();
    doomed.reset();
    win->injectMouseMove(12, 10);
    win->injectMouseUp(MouseButton::Left, 12, 10);
    EXPECT_EQ(take(), (Log{"root enter", "root move- 12,10 held", "root upL 12,10"}));
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(root.children().empty());
}

TEST_F(WindowTest, ReleaseHandlerThatPausesNoLongerHoldsThePointer) {
    Control& a = add(win->root(), 0, 0, 50, 50);
    watch(add(win->root(), 100, 0, 50, 50), "B");
    a.onMouseUp = [&](const MouseEvent&) {
        win->injectMouseMove(110, 5);
        processEvents();  // a pause inside the handler, as card animations do
        log.push_back("A up done");
    };
    win->injectMouseDown(MouseButton::Left, 10, 10);
    win->injectMouseUp(MouseButton::Left, 10, 10);
    EXPECT_EQ(take(), (Log{"B enter", "B move- 10,5", "A up done"}));
}

// Without a display SDL would fall back to a driver that draws nowhere, and the game would run with
// no window: the window is refused instead. Run in a fresh process, where video is not started yet.
TEST(WindowWithoutDisplayDeathTest, IsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::unsetenv("SDL_VIDEODRIVER");
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            try {
                Window w("Tarvo Solitaire");
            } catch (const Error&) {
                std::_Exit(7);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(7), "");
}
