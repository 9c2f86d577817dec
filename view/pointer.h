// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table's pointer handlers: press, move (hover highlight and dragging) and release (drop), the
// drag shadow and the hover highlight.
#include <cstdint>

#include "platform/window.h"

// Modifier-and-button state of a pointer event. The table ignores a press whose set is empty.
struct ShiftState {
    bool shift = false, ctrl = false, alt = false;
    bool left = false, right = false, middle = false;
    bool empty() const { return !(shift || ctrl || alt || left || right || middle); }
};

extern int32_t hoverLayer;
extern uint8_t highlightShown;
extern int32_t highlightLayer;
extern uint8_t shadowShown;
extern int32_t shadowHeight;

// sprite: index of the sprite under the point, -1 for none. x, y in table coordinates. clicks: 2 for
// the second press of a double-click.
void Image321MouseDown(plat::MouseButton button, ShiftState shift, int x, int y, int sprite, int clicks = 1);
void Image321MouseMove(ShiftState shift, int x, int y, int sprite);
void Image321MouseUp(plat::MouseButton button, ShiftState shift, int x, int y, int sprite);
// The pointer left the table (onto the title bar or out of the window): the hover glow goes.
void Image321MouseLeave();
// A drag that will get no release: the run goes back to its own pile, as a drop no pile takes.
// Nothing happens without a drag.
void cancelDrag();
// The window lost the pointer's grab or the keyboard focus, so a held button's release may never
// come: the press latch opens, a title-bar or grip drag ends and a card drag is cancelled (a close
// request waiting for it then runs).
void tablePointerLost();

// What the window around the table does with the table's pointer events. The corner grip and the
// toolbar's press latch belong to the window's controls, which install these at start-up; until
// then the table has no frame and each does nothing.
struct TableFrame {
    // The grip sees every move over the table first; true when it took the move.
    bool (*gripMove)(int x, int y) = nullptr;
    // A release over the table: the press latch opens and a grip drag ends.
    void (*released)() = nullptr;
    // The pointer left the table: the grip's pointer shape goes.
    void (*pointerLeft)() = nullptr;
    // A release that may never come: the latch opens, a title-bar or grip drag ends.
    void (*pointerLost)() = nullptr;
};
void installTableFrame(const TableFrame& frame);

void showHighlight();
void removeHighlight(int layer);
bool isHighlightable(int c);
void showShadow(double firstTop, double lastTop, double left);
void hideShadow();
void chooseTargets(const plat::RectF& r, int candidates[4]);
void refreshHover();

// The table's actions as the press and release handlers make them, for the keyboard too, so that a
// move typed and a move made with the pointer run the same code.
// Whether the table takes a new action: nothing runs or is held, no panel, no deal, a game on.
bool tableTakesAction();
// A press on card c: the glow goes, the rules decide, and a run they let go is picked up.
void pressTableCard(int c, plat::MouseButton button);
// A press on the stock's spot when the stock is empty: the waste goes back.
void pressStockSpot();
// The picked-up run is let go over pile t (NONE: over no pile that takes it): it settles there, or
// back on its own pile, and the drop completes.
void dropPickedRun(int t);
// A double-click on c sends it to its foundation: c is the top card of a column or the waste and a
// foundation takes it.
bool doubleClickSends(int c);
// The glow on a typed move's first card: shown like the hover glow, but the pointer's hovering
// leaves it alone. Whatever removes the glow (a press, a command) ends it.
void showKeyGlow(int c);
bool keyGlowShown();
// Start values of the pointer state.
void resetPointerState();
