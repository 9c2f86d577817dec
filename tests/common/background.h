// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the table's background shows, worked out from the felt alone, for the tests of the base.
#include <cstdint>

#include "view/geometry.h"
#include "view/table_view.h"

namespace background {

// The felt's pixel that a w-wide background shows at its pixel (x, y) (at scale 1): the felt itself
// where the centred copy lies, else its bottom-left square repeated from the background's corner.
inline uint32_t expectedPixel(int w, int x, int y) {
    const int ox = (w - TABLE_WIDTH) / 2;
    const plat::Bitmap& felt = pictureList(FELT_PICTURE);
    if (x >= ox && x < ox + TABLE_WIDTH && y < TABLE_HEIGHT) return felt.pixel(x - ox, y);
    return felt.pixel(x % TILE_SIZE, TABLE_HEIGHT - TILE_SIZE + y % TILE_SIZE);
}

// The table's pixel (x, y) on a sw-wide screen for a table tw wide: the background's middle.
inline uint32_t expectedTablePixel(int sw, int tw, int x, int y) {
    const int w = backgroundWidthFor(sw);
    return expectedPixel(w, x + (w - tw) / 2, y);
}

}  // namespace background
