#pragma once
// The table's own pictures: the felt, the empty-pile placeholders, the hover glow, the drag shadow
// and the shadow under the panels.
#include "art/canvas.h"

namespace art {

constexpr int TABLE_W = 1024, TABLE_H = 698;
// The felt's repeating square: wide tables are tiled with the square at (0, TABLE_H - 100).
constexpr int FELT_TILE = 100;

// A soft light on the felt: an ellipse around (cx, cy) with radii rx, ry, brightening by up to
// `strength` at its centre and by nothing at and beyond its rim.
struct FeltLight {
    double cx, cy, rx, ry, strength;
};
// The light of picture 0: on the columns, vanishing before the top row of piles and the edges, so
// the edges meet the tiles of a wide table and the placeholders match wherever they lie.
constexpr FeltLight TABLE_LIGHT{TABLE_W / 2.0, 445, 470, 250, 0.10};

// Felt of any size whose texture repeats every FELT_TILE pixels in step with the picture's
// bottom-left square (tileY is the top of that square), lit by `light`.
Canvas felt(int w, int h, int tileY, const FeltLight& light);
// Picture 0.
Canvas tableFelt();

// Opaque placeholders drawn on the felt as it lies at (x, y) of picture 0; suit -1 is the stock's.
Canvas placeholder(const Canvas& table, int x, int y, int suit);

Canvas hoverHighlight();  // 132 x 174
Canvas dragShadow();      // 132 x 174
Canvas panelShadow();     // 728 x 543

}  // namespace art
