// SPDX-License-Identifier: GPL-3.0-or-later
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

// Felt of any size whose texture repeats every FELT_TILE points in step with the picture's
// bottom-left square (tileY is the top of that square), lit by `light`. The w x h part at
// (x, y) of such a felt, at `scale` pixels per point: one part shows what the whole shows there.
Canvas felt(int w, int h, int tileY, const FeltLight& light, double scale = 1.0);
Canvas feltPart(int x, int y, int w, int h, int tileY, const FeltLight& light, double scale = 1.0);
// Picture 0.
Canvas tableFelt(double scale = 1.0);
// The felt of a table of any size: picture 0's cloth and light, centred across the width.
Canvas wideFelt(int w, int h, double scale = 1.0);

// Opaque placeholders drawn on the felt as it lies at (x, y) of picture 0; suit -1 is the stock's.
Canvas placeholder(int x, int y, int suit, double scale = 1.0);

Canvas hoverHighlight(double scale = 1.0);  // 132 x 174
Canvas dragShadow(double scale = 1.0);      // 132 x 174
Canvas panelShadow(double scale = 1.0);     // 728 x 543

}  // namespace art
