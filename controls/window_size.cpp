// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/window_size.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "controls/form.h"
#include "controls/panels.h"
#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "platform/event_loop.h"
#include "platform/system.h"
#include "view/deal_animation.h"
#include "view/celebration.h"
#include "view/geometry.h"
#include "view/pointer.h"
#include "view/table_view.h"

uint8_t maximized;
int32_t normalLeft, normalTop;
uint8_t resizeAllowed;
uint8_t resizing;
int32_t resizeX, resizeY;
int32_t extraX, extraY;
uint8_t backgroundColor;
ColourTables colourTables;

namespace {

// Tries again, while the table is held, to follow a size the window system gave.
plat::Timer followTimer;

// Round half to even in double precision (the default rounding mode), as the colour tables need:
// 4 / 1.6 gives 2 and 12 / 1.6 gives 8.
uint8_t roundByte(double v) { return uint8_t(long(std::nearbyint(v)) % 256); }

void pointTableAtPiles() {
    if (maximized)
        spreadPilePositions(tableWidth());
    else
        setPilePositions();
}

constexpr int VERSION_ICON_LEFT = 446;

// The controls that keep their distance from the window's right edge: button, its left in the
// normal window.
constexpr struct {
    int n, normalX;
} RIGHT_BUTTONS[] = {{18, 993}, {17, 958}, {16, 923}, {7, 685}, {8, 740}, {10, 850}};
constexpr int GRIP_WIDTH = 60, GRIP_HEIGHT = 30;  // the table's bottom-right corner that resizes
constexpr int SCORE_LABEL_LEFT = 919, TIME_LABEL_LEFT = 970;

// Lays out every control that follows the window's size for a cw x ch client area with the given
// offsets of the panels; the normal size is the case cw = 1024, ch = 768.
void layoutFor(int cw, int ch) {
    extraX = (cw - WINDOW_WIDTH) / 2;
    extraY = (ch - WINDOW_HEIGHT) / 2;
    const int dx = cw - WINDOW_WIDTH;
    if (Panel1) Panel1->setSize(cw, TOOLBAR_HEIGHT);
    if (Image2) Image2->setSize(cw, TOOLBAR_HEIGHT);
    if (Image321) Image321->setBounds(0, TOOLBAR_HEIGHT, cw, ch - TOOLBAR_HEIGHT);
    // Every caller redraws the table next (redrawTable paints the whole base), so its old pixels
    // need not move with the new size.
    if (tableImage) tableImage->setSizeForRedraw(cw, ch - TOOLBAR_HEIGHT);
    for (plat::Panel* p : {Panel2, Panel3})
        if (p) p->setPosition(extraX + PANEL_LEFT, extraY + PANEL_TOP);
    // A window manager may resize the window under an open panel: its backdrop goes with it.
    placePanelBackdrop();
    for (const auto& b : RIGHT_BUTTONS) {
        buttonX[b.n] = b.normalX + dx;
        if (buttonImage[b.n]) buttonImage[b.n]->setPosition(buttonX[b.n], buttonY[b.n]);
    }
    if (aalabel2) aalabel2->setPosition(SCORE_LABEL_LEFT + dx, aalabel2->top());
    if (aalabel3) aalabel3->setPosition(TIME_LABEL_LEFT + dx, aalabel3->top());
    for (plat::Control* c : std::initializer_list<plat::Control*>{aalabel4, aaLabel1, nmm})
        if (c) c->setPosition((cw - c->width()) / 2, c->top());
    if (Image6) Image6->setPosition(extraX + VERSION_ICON_LEFT, Image6->top());
}

int screenMaxWidth() { return std::min(plat::sys::screenWidth(), MAX_TABLE_WIDTH); }
int screenMaxHeight() { return backgroundHeightFor(plat::sys::screenHeight()) + TOOLBAR_HEIGHT; }

// The grip's largest size for the window where it stands: as large as the screen allows, but with
// its right and bottom edges inside the work area (the grip never moves the window, so a window
// placed right of the screen's left edge grows less), and never below the normal size.
int gripMaxWidth() {
    const plat::sys::WorkArea area = plat::sys::workArea();
    const int room = area.left + area.width - TForm1->left();
    return std::max(WINDOW_WIDTH, std::min(screenMaxWidth(), room));
}
int gripMaxHeight() {
    const plat::sys::WorkArea area = plat::sys::workArea();
    const int room = area.top + area.height - TForm1->top();
    return std::max(WINDOW_HEIGHT, std::min(screenMaxHeight(), room));
}

bool inGrip(int x, int y) { return x > tableWidth() - GRIP_WIDTH && y > tableHeight() - GRIP_HEIGHT; }

bool fitsTheNormalWindow() {
    return !(plat::sys::screenWidth() > WINDOW_WIDTH || plat::sys::screenHeight() > WINDOW_HEIGHT);
}

}  // namespace

void layoutEnlarged() {
    if (!TForm1) return;
    layoutFor(TForm1->clientWidth(), TForm1->clientHeight());
}

void layoutNormal() {
    if (TForm1) {
        TForm1->setPosition(normalLeft, normalTop);
        TForm1->setClientSize(WINDOW_WIDTH, WINDOW_HEIGHT);
    }
    layoutFor(WINDOW_WIDTH, WINDOW_HEIGHT);
}

void toggleMaximize() {
    pressReady = 1;
    setButtonState(17, 0);
    if (panelOpen || busy) return;
    busy = 1;
    removeHighlight(highlightLayer);
    if (!celebrationRunning() && TForm1) {
        maximized = !maximized;
        if (maximized) {
            normalLeft = TForm1->left();
            normalTop = TForm1->top();
            TForm1->setPosition(0, 0);
            resizeAllowed = 0;
            const int sw = plat::sys::screenWidth(), sh = plat::sys::screenHeight();
            if (sw > MAX_TABLE_WIDTH || sh > MAX_CLIENT_HEIGHT)
                // A dimension within its limit keeps its present size.
                TForm1->setClientSize(sw > MAX_TABLE_WIDTH ? MAX_TABLE_WIDTH : TForm1->clientWidth(),
                                      sh > MAX_CLIENT_HEIGHT ? MAX_CLIENT_HEIGHT : TForm1->clientHeight());
            else
                TForm1->maximize();
            layoutEnlarged();
        } else {
            resizeAllowed = !fitsTheNormalWindow();
            TForm1->restore();
            layoutNormal();
        }
        pointTableAtPiles();
        redrawTable();
    }
    busy = 0;
}

void followWindowSize() {
    // The splash is a window of its own size; the opening sequence gives the playing one its size.
    if (!TForm1 || !Image321 || !Image321->visible()) return;
    const int cw = TForm1->clientWidth(), ch = TForm1->clientHeight();
    if (Image321->width() == cw && Image321->height() == ch - TOOLBAR_HEIGHT &&
        tableWidth() == cw && tableHeight() == ch - TOOLBAR_HEIGHT) {
        followTimer.setEnabled(false);
        return;  // laid out for this size already (the answer to the game's own request)
    }
    if (busy) {
        followTimer.onTimer = followWindowSize;
        followTimer.setInterval(50);
        if (!followTimer.enabled()) followTimer.setEnabled(true);
        return;
    }
    followTimer.setEnabled(false);
    busy = 1;
    removeHighlight(highlightLayer);
    maximized = cw > WINDOW_WIDTH || ch > WINDOW_HEIGHT;
    // Back at the normal size the grip is the screen's to allow again, as after Restore.
    if (!maximized) resizeAllowed = !fitsTheNormalWindow();
    layoutEnlarged();
    pointTableAtPiles();
    redrawTable();
    busy = 0;
}

void minimizeWindow() {
    pressReady = 1;
    setButtonState(16, 0);
    if (panelOpen) return;
    removeHighlight(highlightLayer);
    if (TForm1) TForm1->minimize();
}

bool cornerGripMove(int x, int y) {
    if (!TForm1) return false;
    if (resizeAllowed) TForm1->setCursor(inGrip(x, y) ? plat::Cursor::SizeNWSE : plat::Cursor::Default);
    if (!resizeAllowed || !resizing || busy || dealRunning() || panelOpen || celebrationRunning()) return false;
    busy = 1;
    const int px = TForm1->pointerX(), py = TForm1->pointerY();
    const int dx = px - resizeX, dy = py - resizeY;
    resizeX = px;
    resizeY = py;
    const int cw = TForm1->clientWidth(), ch = TForm1->clientHeight();
    int w = std::max(cw + dx, WINDOW_WIDTH);
    int h = std::max(ch + dy, WINDOW_HEIGHT);
    // Growing snaps to the maximum once it is less than this step away.
    const int maxW = gripMaxWidth(), maxH = gripMaxHeight();
    if (w + dx > maxW) w = maxW;
    if (h + dy > maxH) h = maxH;
    TForm1->setClientSize(w, h);
    maximized = w > WINDOW_WIDTH || h > WINDOW_HEIGHT;
    // The window takes its size at once here, so the table is redrawn before the pending events
    // run: running them between would compose and put out the half-laid-out window as well.
    layoutEnlarged();
    pointTableAtPiles();
    redrawTable();
    plat::processEvents();
    plat::processEvents();
    if (resizeAllowed) {
        // Measured against the window, so the shape stays while the pointer runs ahead of the corner.
        const bool nearCorner = x > TForm1->clientWidth() - GRIP_WIDTH && y > TForm1->clientHeight() - 100;
        TForm1->setCursor(nearCorner ? plat::Cursor::SizeNWSE : plat::Cursor::Default);
    }
    busy = 0;
    return true;
}

void gripPointerLeft() {
    // A grip drag keeps its shape wherever the pointer runs; it ends at the release.
    if (TForm1 && !resizing) TForm1->setCursor(plat::Cursor::Default);
}

void endGripDrag() {
    if (!resizing) return;
    resizing = 0;
    if (!TForm1 || !resizeAllowed) return;
    // Released off the table (over the title bar, or outside the window): the shape is the default
    // one there.
    const int x = TForm1->pointerX(), y = TForm1->pointerY() - TOOLBAR_HEIGHT;
    const bool overTable = x >= 0 && y >= 0 && x < tableWidth() && y < tableHeight();
    TForm1->setCursor(overTable && inGrip(x, y) ? plat::Cursor::SizeNWSE : plat::Cursor::Default);
}

ColourTables makeColourTables(int colour) {
    ColourTables t;
    for (int i = 0; i < 256; ++i) {
        switch (colour) {
            case 1:  // blue
                t.red[i] = roundByte(i / 1.3);
                t.green[i] = roundByte(i / 1.5);
                t.blue[i] = uint8_t(2 * i % 256);
                break;
            case 2:  // brown
                t.red[i] = roundByte(1.7 * i);
                t.green[i] = roundByte(i / 1.6);
                t.blue[i] = roundByte(i / 1.6);
                break;
            default:  // the felt's own green
                t.red[i] = t.green[i] = t.blue[i] = uint8_t(i);
        }
    }
    return t;
}

void nextBackgroundColor() {
    pressReady = 1;
    setButtonState(2, 0);
    if (busy) return;
    busy = 1;
    backgroundColor = uint8_t((backgroundColor + 1) % 3);
    colourTables = makeColourTables(backgroundColor);
    tintBackground(colourTables.red, colourTables.green, colourTables.blue);
    pointTableAtPiles();
    redrawTable();
    busy = 0;
}

void resetWindowSizeState() {
    maximized = 0;
    normalLeft = normalTop = 0;
    resizeAllowed = resizing = 0;
    resizeX = resizeY = 0;
    extraX = extraY = 0;
    backgroundColor = 0;
    colourTables = makeColourTables(0);
    followTimer.setEnabled(false);
    // The table's frame: the grip and the toolbar's press latch see the table's pointer events.
    installTableFrame({
        .gripMove = cornerGripMove,
        .released = [] {
            pressReady = 1;
            endGripDrag();
        },
        .pointerLeft = gripPointerLeft,
        .pointerLost = [] {
            pressReady = 1;
            windowDragging = 0;
            endGripDrag();
        },
    });
}
