// SPDX-License-Identifier: GPL-3.0-or-later
// Maximize, Restore, Minimize and the corner grip on the whole game, screen by screen.
#include <algorithm>
#include <functional>

#include "app_harness.h"
#include "tests/common/background.h"
#include "controls/settings_panel.h"
#include "controls/toolbar.h"
#include "view/celebration.h"
#include "view/deal_animation.h"
#include "view/geometry.h"
#include "view/table_view.h"
#include "controls/window_size.h"

namespace {

struct Screen {
    int sw, sh;
    int cw, ch;           // the client area Maximize gives
    int extraX, extraY;
    bool grip;            // resizeAllowed in the normal size
};

const Screen SCREENS[] = {
    {1024, 768, 1024, 768, 0, 0, false},
    {1280, 1024, 1280, 1024, 128, 128, true},
    {1920, 1080, 1920, 1080, 448, 156, true},
    {2560, 1080, 1920, 768, 448, 0, true},  // only the width is over its limit: the height stays
    {2560, 1600, 1920, 1200, 448, 216, true},
};

// Every control that follows the window's width, for a cw-wide client area.
void expectLayout(int cw, int ch) {
    const int ex = (cw - 1024) / 2, ey = (ch - 768) / 2;
    EXPECT_EQ(extraX, ex);
    EXPECT_EQ(extraY, ey);
    EXPECT_EQ(Panel1->width(), cw);
    EXPECT_EQ(Image2->width(), cw);
    EXPECT_EQ(Image321->width(), cw);
    EXPECT_EQ(Image321->height(), ch - 70);
    EXPECT_EQ(tableImage->width(), cw);
    EXPECT_EQ(tableImage->height(), ch - 70);
    for (plat::Panel* p : {Panel2, Panel3}) {
        EXPECT_EQ(p->left(), ex + 156);
        EXPECT_EQ(p->top(), ey + 43);
    }
    const std::pair<int, int> right[] = {{18, 31}, {17, 66}, {16, 101}, {7, 339}, {8, 284}, {10, 174}};
    for (auto [n, fromRight] : right) {
        EXPECT_EQ(buttonX[n], cw - fromRight) << "button " << n;
        EXPECT_EQ(buttonImage[n]->left(), cw - fromRight) << "button " << n;
    }
    EXPECT_EQ(aalabel2->left(), cw - 105);
    EXPECT_EQ(aalabel3->left(), cw - 54);
    EXPECT_EQ(aalabel4->left(), (cw - aalabel4->width()) / 2);
    EXPECT_EQ(aaLabel1->left(), (cw - aaLabel1->width()) / 2);
    EXPECT_EQ(nmm->left(), (cw - nmm->width()) / 2);
    EXPECT_EQ(Image6->left(), ex + 446);
}

// Pointer input through the window's own path, then long enough for it to reach its handlers.
void pointTo(int x, int y) {
    TForm1->injectMouseMove(x, y);
    plat::runFor(20);
}
void pressAt(int x, int y) {
    TForm1->injectMouseDown(plat::MouseButton::Left, x, y);
    plat::runFor(20);
}
void releaseAt(int x, int y) {
    TForm1->injectMouseUp(plat::MouseButton::Left, x, y);
    plat::runFor(20);
}

}  // namespace

TEST_F(AppTest, MaximizeAndRestoreOnEachScreen) {
    for (const Screen& s : SCREENS) {
        SCOPED_TRACE(testing::Message() << s.sw << "x" << s.sh);
        if (started) appStop(), started = false;
        resetAllModules();
        plat::sys::overrideScreen(s.sw, s.sh);
        startPlaying();
        EXPECT_EQ(backgroundWidthFor(s.sw), std::min(s.sw, 1920));
        EXPECT_EQ(backgroundHeightFor(s.sh), s.sh > 1200 ? 1130 : s.sh - 70);
        EXPECT_EQ(resizeAllowed, s.grip);
        const int left = TForm1->left(), top = TForm1->top();
        const int buttonOneX = buttonImage[1]->left();

        pressReady = 0;
        setButtonState(17, 2);
        toggleMaximize();
        EXPECT_EQ(maximized, 1);
        EXPECT_EQ(busy, 0);
        EXPECT_EQ(pressReady, 1);
        EXPECT_EQ(buttonState[17], 0);
        EXPECT_EQ(resizeAllowed, 0);
        EXPECT_EQ(TForm1->left(), 0);
        EXPECT_EQ(TForm1->top(), 0);
        EXPECT_EQ(TForm1->clientWidth(), s.cw);
        EXPECT_EQ(TForm1->clientHeight(), s.ch);
        expectLayout(s.cw, s.ch);
        EXPECT_EQ(buttonImage[1]->left(), buttonOneX);
        // The columns spread over the wider table; the base is the background's middle.
        spreadPilePositions(s.cw);
        const int spreadColumn7 = pileX[COLUMN_7];
        for (int x : {0, s.cw / 2, s.cw - 1})
            EXPECT_EQ(tableImage->baseRect({x, 0, 1, 1}).pixel(0, 0), background::expectedTablePixel(s.sw, s.cw, x, 0)) << x;
        toggleMaximize();
        EXPECT_EQ(maximized, 0);
        EXPECT_EQ(resizeAllowed, s.grip);
        EXPECT_EQ(TForm1->left(), left);
        EXPECT_EQ(TForm1->top(), top);
        EXPECT_EQ(TForm1->clientWidth(), 1024);
        EXPECT_EQ(TForm1->clientHeight(), 768);
        expectLayout(1024, 768);
        EXPECT_EQ(pileX[COLUMN_7], 1024 - 25 - 122);
        if (s.cw > 1024) {
            EXPECT_GT(spreadColumn7, pileX[COLUMN_7]);
        }
    }
}

TEST_F(AppTest, A1240WideTableSpreadsTheRightHandControls) {
    plat::sys::overrideScreen(1920, 1080);
    startPlaying();
    TForm1->setClientSize(1240, 768);
    layoutEnlarged();
    EXPECT_EQ(extraX, 108);
    EXPECT_EQ(Panel2->left(), 264);
    EXPECT_EQ(buttonImage[18]->left(), 1209);
    EXPECT_EQ(buttonImage[17]->left(), 1174);
    EXPECT_EQ(buttonImage[16]->left(), 1139);
    EXPECT_EQ(aalabel2->left(), 1135);
}

TEST_F(AppTest, MaximizeRefusedWithAPanelOrBusyAndOnlyUnhighlightsDuringTheCelebration) {
    plat::sys::overrideScreen(1920, 1080);
    startPlaying();
    for (auto hold : {&panelOpen, &busy}) {
        *hold = 1;
        setButtonState(17, 2);
        toggleMaximize();
        EXPECT_EQ(maximized, 0);
        EXPECT_EQ(buttonState[17], 0);
        EXPECT_EQ(TForm1->clientWidth(), 1024);
        *hold = 0;
    }
    startCelebration();
    ASSERT_TRUE(celebrationRunning());
    toggleMaximize();
    EXPECT_EQ(maximized, 0);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(TForm1->clientWidth(), 1024);
}

TEST_F(AppTest, MinimizeRefusedOnlyWithAPanelOpen) {
    startPlaying();
    panelOpen = 1;
    setButtonState(16, 2);
    minimizeWindow();
    EXPECT_EQ(TForm1->minimizeRequests(), 0);
    EXPECT_EQ(buttonState[16], 0);
    panelOpen = 0;
    busy = 1;  // busy does not stop it
    minimizeWindow();
    EXPECT_EQ(TForm1->minimizeRequests(), 1);
    busy = 0;
}

TEST_F(AppTest, GripGrowsTheWindowInPlaceSnapsEarlyAndStopsAtTheNormalSize) {
    plat::sys::overrideScreen(1280, 1024);
    startPlaying();
    TForm1->setPosition(0, 0);  // the whole screen to grow into
    const int left = TForm1->left(), top = TForm1->top();
    pointTo(500, 400);
    EXPECT_EQ(TForm1->cursor(), plat::Cursor::Default);
    pointTo(1000, 760);  // table (1000, 690): in the grip
    EXPECT_EQ(TForm1->cursor(), plat::Cursor::SizeNWSE);
    pressAt(1000, 760);
    ASSERT_EQ(resizing, 1);

    struct Step {
        int x, y;  // where the pointer goes, client coordinates
        int cw, ch;
        bool maximized;
    } steps[] = {
        {1100, 800, 1124, 808, true},
        {1250, 900, 1280, 908, true},  // 1124 + 150 is 6 short of 1280, and 6 < 150: snapped
        {1250, 950, 1280, 958, true},
        {1250, 1000, 1280, 1024, true},  // 1008 is 16 short of 1024, less than the step's 50: snapped
        {0, 300, 1024, 768, false},     // far inwards: never below the normal size
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << "to " << st.x << "," << st.y);
        pointTo(st.x, st.y);
        EXPECT_EQ(TForm1->clientWidth(), st.cw);
        EXPECT_EQ(TForm1->clientHeight(), st.ch);
        EXPECT_EQ(maximized, st.maximized);
        EXPECT_EQ(TForm1->left(), left);
        EXPECT_EQ(TForm1->top(), top);
        EXPECT_EQ(Image321->width(), st.cw);
        EXPECT_EQ(tableImage->height(), st.ch - 70);
        EXPECT_EQ(buttonImage[18]->left(), st.cw - 31);
        EXPECT_EQ(busy, 0);
    }
    releaseAt(0, 300);
    EXPECT_EQ(resizing, 0);
    EXPECT_EQ(resizeAllowed, 1);
}

TEST_F(AppTest, NoGripOnAScreenTheNormalWindowFills) {
    plat::sys::overrideScreen(1024, 768);
    startPlaying();
    pointTo(1000, 760);
    EXPECT_EQ(TForm1->cursor(), plat::Cursor::Default);
    pressAt(1000, 760);
    pointTo(1100, 800);
    EXPECT_EQ(TForm1->clientWidth(), 1024);
    EXPECT_EQ(TForm1->clientHeight(), 768);
    releaseAt(1100, 800);
}

TEST_F(AppTest, GripDoesNothingWhileTheTableIsHeld) {
    plat::sys::overrideScreen(1280, 1024);
    startPlaying();
    struct Hold {
        const char* what;
        void (*on)();
        void (*off)();
    } holds[] = {
        {"busy", [] { busy = 1; }, [] { busy = 0; }},
        {"panel", [] { panelOpen = 1; }, [] { panelOpen = 0; }},
        {"celebration", [] { startCelebration(); }, [] { stopCelebration(1); }},
    };
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.what);
        // A drag under way from (900, 700); the move stays over the table, which hears it.
        resizing = 1;
        resizeX = 900;
        resizeY = 700;
        h.on();
        pointTo(1000, 760);
        EXPECT_EQ(TForm1->clientWidth(), 1024);
        EXPECT_EQ(TForm1->clientHeight(), 768);
        EXPECT_EQ(TForm1->cursor(), plat::Cursor::SizeNWSE);  // the shape still follows the pointer
        h.off();
        resizing = 0;
        pointTo(500, 400);
    }
}

TEST_F(AppTest, GripDoesNothingWhileTheDealRuns) {
    plat::sys::overrideScreen(1280, 1024);
    startPlaying();
    TForm1->injectChar(13);  // New game: the deal animation starts
    run(250);
    ASSERT_TRUE(dealRunning());
    // New game holds `busy` through the deal; let go of it, so only the deal itself stops the grip.
    busy = 0;
    resizing = 1;
    resizeX = 900;
    resizeY = 700;
    TForm1->injectMouseMove(1000, 760);  // over the table, in the grip
    plat::processEvents();
    EXPECT_TRUE(dealRunning());
    EXPECT_EQ(TForm1->clientWidth(), 1024);
    EXPECT_EQ(TForm1->clientHeight(), 768);
    EXPECT_EQ(maximized, 0);
    resizing = 0;
    busy = 1;
    settle();
}

// Button 17's hint names what a press would do after the grip changed the size.
TEST_F(AppTest, Button17HintFollowsTheGrip) {
    plat::sys::overrideScreen(1280, 1024);
    startPlaying();
    auto hintOf17 = [] {
        pointTo(600, 30);  // the bare strip first, so entering the button shows its hint afresh
        pointTo(buttonX[17] + 12, 17);
        return aaLabel1->text();
    };
    EXPECT_EQ(hintOf17(), "Maximize window");
    // Dragged by its title bar to the screen's corner: room for the step without reaching an edge.
    TForm1->setPosition(0, 0);
    normalLeft = normalTop = 0;
    pointTo(1000, 760);
    pressAt(1000, 760);
    pointTo(1100, 800);
    releaseAt(1100, 800);
    ASSERT_EQ(TForm1->clientWidth(), 1124);
    EXPECT_EQ(hintOf17(), "Restore window");
    // Restore from a grip-enlarged window: back to the normal size at the remembered place.
    const int left = TForm1->left(), top = TForm1->top();
    toggleMaximize();
    EXPECT_EQ(maximized, 0);
    EXPECT_EQ(TForm1->clientWidth(), 1024);
    EXPECT_EQ(TForm1->left(), left);
    EXPECT_EQ(TForm1->top(), top);
    EXPECT_EQ(hintOf17(), "Maximize window");
    // Grown again, then dragged back in to the normal size.
    pointTo(1000, 760);
    pressAt(1000, 760);
    pointTo(1050, 790);
    ASSERT_EQ(TForm1->clientWidth(), 1074);
    pointTo(900, 700);
    releaseAt(900, 700);
    ASSERT_EQ(TForm1->clientWidth(), 1024);
    EXPECT_EQ(hintOf17(), "Maximize window");
}

// A window manager that changes the size by itself (its own maximise, restore or resize): the
// table and the title bar follow, at once when the table is free, else as soon as it is.
TEST_F(AppTest, TheTableFollowsASizeTheWindowSystemGives) {
    plat::sys::overrideScreen(1920, 1080);
    startPlaying();
    struct Step {
        const char* what;
        int cw, ch;
        bool heldByBusy;
        bool maximized;
        bool grip;
    } steps[] = {
        {"maximised by the manager", 1920, 1080, false, true, true},
        {"restored by the manager", 1024, 768, false, false, true},
        {"maximised during a held table", 1920, 1080, true, true, true},
        {"a size of the manager's choosing", 1500, 900, false, true, true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        if (st.heldByBusy) busy = 1;
        TForm1->injectSystemResize(st.cw, st.ch);
        run(20);
        ASSERT_EQ(TForm1->clientWidth(), st.cw);
        if (st.heldByBusy) {
            EXPECT_NE(Image321->width(), st.cw) << "laid out while the table was held";
            busy = 0;
            run(100);
        }
        EXPECT_EQ(maximized, st.maximized);
        EXPECT_EQ(resizeAllowed, st.grip);
        EXPECT_EQ(busy, 0);
        expectLayout(st.cw, st.ch);
        // The piles sit where the table's width puts them, and the base shows the background's middle.
        if (st.maximized)
            EXPECT_EQ(pileX[COLUMN_7], 25 + 6 * ((st.cw - 50 - 7 * 122) / 6 + 122));
        else
            EXPECT_EQ(pileX[COLUMN_7], 1024 - 25 - 122);
        EXPECT_EQ(tableImage->baseRect({st.cw - 1, st.ch - 71, 1, 1}).pixel(0, 0),
                  background::expectedTablePixel(plat::sys::screenWidth(), st.cw, st.cw - 1, st.ch - 71));
    }
}

// A size the window system gives the splash is the splash's: the playing window is laid out as
// the opening sequence makes it.
TEST_F(AppTest, ASizeGivenToTheSplashLeavesThePlayingWindowAlone) {
    plat::sys::overrideScreen(1920, 1080);
    ASSERT_EQ(start(), -1);
    run(500);
    TForm1->injectSystemResize(800, 500);
    run(2600);
    ASSERT_EQ(TForm1->clientWidth(), 1024);
    EXPECT_EQ(maximized, 0);
    EXPECT_EQ(Panel1->width(), 1024);
    EXPECT_EQ(Image321->width(), 1024);
    EXPECT_EQ(tableImage->width(), 1024);
    EXPECT_EQ(buttonImage[18]->left(), 993);
    EXPECT_EQ(Panel2->left(), 156);
    EXPECT_EQ(aalabel2->left(), 918);  // the opening's own place, before any re-layout
}

// Maximised by the button, the manager then restores the window by itself: back to the normal
// layout, and the grip works again as after Restore.
TEST_F(AppTest, AManagersRestoreAfterMaximizeReturnsTheGrip) {
    plat::sys::overrideScreen(1920, 1080);
    startPlaying();
    toggleMaximize();
    ASSERT_EQ(maximized, 1);
    ASSERT_EQ(resizeAllowed, 0);
    TForm1->injectSystemResize(1024, 768);
    run(20);
    EXPECT_EQ(maximized, 0);
    EXPECT_EQ(resizeAllowed, 1);
    expectLayout(1024, 768);
}

// The manager resizes the window under an open panel (maximise, then its own restore): the panel
// and its backdrop move together, and Apply takes the backdrop away where it is.
TEST_F(AppTest, APanelAndItsBackdropStayTogetherWhenTheManagerResizes) {
    plat::sys::overrideScreen(1920, 1080);
    startPlaying();
    Image49MouseUp();
    run(20);
    ASSERT_EQ(panelOpen, 1);
    ASSERT_EQ(tableImage->count(), 54);
    for (auto [cw, ch] : {std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{1500, 900}}) {
        SCOPED_TRACE(testing::Message() << cw << " x " << ch);
        TForm1->injectSystemResize(cw, ch);
        run(100);
        expectLayout(cw, ch);
        const int ex = (cw - 1024) / 2, ey = (ch - 768) / 2;
        const plat::RectF black = tableImage->sprite(52).rect, shadow = tableImage->sprite(53).rect;
        EXPECT_EQ(black.left, 164 + ex);
        EXPECT_EQ(black.top, 51 + ey);
        EXPECT_EQ(shadow.left, 144 + ex);
        EXPECT_EQ(shadow.top, 31 + ey);
        // What the player sees: black behind the panel's middle, still in front of the cards (the
        // table's point there composed alone, as the panel covers it in the window).
        const int x = 164 + ex + 330, y = 51 + ey + 240;
        plat::Bitmap point(1, 1, 0, 1);
        tableImage->composeInto(point, -x, -y, {x, y, 1, 1});
        EXPECT_EQ(point.pixel(0, 0), 0xFF000000u);
        EXPECT_EQ(Panel2->left() - black.left, -8);
        EXPECT_EQ(Panel2->top() - black.top, -8);
    }
    Image67MouseUp();
    run(20);
    EXPECT_EQ(panelOpen, 0);
    EXPECT_EQ(tableImage->count(), 52);
}

// The pointer's shape follows the control under it: the grip's shape goes when the pointer leaves
// the table by any way, and a grip drag keeps it until its release.
TEST_F(AppTest, TheResizeShapeLeavesWithThePointer) {
    plat::sys::overrideScreen(1280, 1024);
    startPlaying();
    struct Case {
        const char* what;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"onto the title bar", [] { pointTo(1000, 30); }},
        {"out of the window", [] {
             TForm1->injectPointerLeave();
             plat::runFor(20);
         }},
        // The pointer comes back over the title bar, and the table never hears of it leaving.
        {"a grip press released outside the window", [] {
             pressAt(1000, 760);
             releaseAt(1100, 30);
             EXPECT_EQ(resizing, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pointTo(1000, 760);
        ASSERT_EQ(TForm1->cursor(), plat::Cursor::SizeNWSE);
        c.leave();
        EXPECT_EQ(TForm1->cursor(), plat::Cursor::Default);
    }
    // Released in the grip, the shape stays: the pointer is still there.
    pointTo(1000, 760);
    pressAt(1000, 760);
    releaseAt(1000, 760);
    EXPECT_EQ(TForm1->cursor(), plat::Cursor::SizeNWSE);
}

// The grip never grows the window past the work area's right or bottom edge from where it stands.
TEST_F(AppTest, GripKeepsTheWindowOnTheScreen) {
    plat::sys::overrideScreen(1280, 1024);
    startPlaying();
    struct Case {
        int left, top;
        int cw, ch;  // after a long drag outwards
    } cases[] = {
        {0, 0, 1280, 1024},
        {128, 0, 1152, 1024},
        {0, 100, 1280, 924},
        {200, 200, 1080, 824},
        {600, 400, 1024, 768},  // no room at all: the normal size stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.left << "," << c.top);
        TForm1->setPosition(c.left, c.top);
        ASSERT_EQ(TForm1->left(), c.left);
        pointTo(1000, 760);
        pressAt(1000, 760);
        for (int step = 1; step <= 8; ++step) pointTo(1000 + 40 * step, 760 + 40 * step);
        EXPECT_EQ(TForm1->clientWidth(), c.cw);
        EXPECT_EQ(TForm1->clientHeight(), c.ch);
        // (A window placed past the edges by hand keeps its normal size, not less.)
        EXPECT_LE(TForm1->left() + TForm1->clientWidth(), std::max(1280, c.left + 1024));
        EXPECT_LE(TForm1->top() + TForm1->clientHeight(), std::max(1024, c.top + 768));
        EXPECT_EQ(TForm1->left(), c.left);
        // And back to the normal size for the next case.
        pointTo(0, 300);
        releaseAt(0, 300);
        ASSERT_EQ(TForm1->clientWidth(), 1024);
        ASSERT_EQ(TForm1->clientHeight(), 768);
    }
}
