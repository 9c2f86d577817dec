// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's two sizes (normal 1024 x 768 and enlarged) and the table's background colour.
#include <cstdint>

extern uint8_t maximized;
extern int32_t normalLeft, normalTop;
extern uint8_t resizeAllowed;
extern uint8_t resizing;
extern int32_t resizeX, resizeY;
extern int32_t extraX, extraY;
extern uint8_t backgroundColor;  // 0 green, 1 blue, 2 brown

// What each colour does to the red, green and blue of the green felt.
struct ColourTables {
    uint8_t red[256];
    uint8_t green[256];
    uint8_t blue[256];
};
extern ColourTables colourTables;
// The tables of colour 0, 1 or 2 (anything else gives colour 0's).
ColourTables makeColourTables(int colour);

// Re-lay out the window's controls for the present enlarged client area, or return everything to
// the normal size at (normalLeft, normalTop).
void layoutEnlarged();
void layoutNormal();
// Button 17 and key M: Maximize, or Restore when maximized.
void toggleMaximize();
// Button 16 and key Esc: minimise the window (refused while a panel is open).
void minimizeWindow();

// The corner grip, at every pointer move over the table (table coordinates): sets the pointer's
// shape and, while a grip drag runs and nothing holds the table, grows or shrinks the window by the
// pointer's step. True when it took the move (the rest of the move handler then does not run).
bool cornerGripMove(int x, int y);
// The pointer left the table: the grip's shape goes with it, unless a grip drag runs.
void gripPointerLeft();
// The release that ends a grip drag (wherever it happens): `resizing` cleared and the pointer's shape
// set for where the pointer is now.
void endGripDrag();

// The window system changed the client area by itself (a window manager maximising, restoring or
// resizing the window): the title bar, the table and the piles follow the size it gave, and
// `maximized` follows it as the grip's does. While something holds the table (`busy`) the change
// waits until it lets go.
void followWindowSize();

// Button 2: the table's background and the empty-pile placeholders take the next colour.
void nextBackgroundColor();

void resetWindowSizeState();
