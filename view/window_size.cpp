/*
 * Keeps the window's size state and the table's background colour. nextBackgroundColor steps the
 * colour number, rebuilds the background, maps it and the placeholders through makeColourTables'
 * byte tables, then sets pile positions before redrawTable lays the piles out from them; busy
 * blocks re-entry meanwhile.
 */
#include "view/window_size.h"

#include <cmath>

#include "controls/toolbar.h"
#include "engine/card_table.h"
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

// Round half to even in double precision (the default rounding mode), as the colour tables need:
// 4 / 1.6 gives 2 and 12 / 1.6 gives 8.
uint8_t roundByte(double v) { return uint8_t(long(std::nearbyint(v)) % 256); }

// A maximized table spreads the piles over its present width; otherwise the fixed positions apply.
void pointTableAtPiles() {
    if (maximized)
        spreadPilePositions(tableWidth());
    else
        setPilePositions();
}

}  // namespace

// Values wrap modulo 256: for blue, i = 200 gives blue 400 % 256 = 144; for brown, red 1.7 * 200 =
// 340 becomes 84.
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
    // The press is acknowledged and the button reset even when another action holds busy.
    if (busy) return;
    busy = 1;
    // Cycles 0, 1, 2, 0: green, blue, brown.
    backgroundColor = uint8_t((backgroundColor + 1) % 3);
    buildBackground();
    colourTables = makeColourTables(backgroundColor);
    backgroundBitmap.applyColourTables(colourTables.red, colourTables.green, colourTables.blue);
    for (plat::Bitmap& b : placeholderBitmaps)
        b.applyColourTables(colourTables.red, colourTables.green, colourTables.blue);
    pointTableAtPiles();
    redrawTable();
    busy = 0;
}

// Colour 0's tables are the identity.
void resetWindowSizeState() {
    maximized = 0;
    normalLeft = normalTop = 0;
    resizeAllowed = resizing = 0;
    resizeX = resizeY = 0;
    extraX = extraY = 0;
    backgroundColor = 0;
    colourTables = makeColourTables(0);
}
