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

// sprite: index of the sprite under the point, -1 for none. x, y in table coordinates.
void Image321MouseDown(plat::MouseButton button, ShiftState shift, int x, int y, int sprite);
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

void showHighlight();
void removeHighlight(int layer);
bool isHighlightable(int c);
void showShadow(double firstTop, double lastTop, double left);
void hideShadow();
void chooseTargets(const plat::RectF& r, int candidates[4]);
void refreshHover();
// Start values of the pointer state.
void resetPointerState();
