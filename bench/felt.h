// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A felt-like picture for the benchmarks: every pixel different, so nothing compresses or repeats.
#include <cstdint>

#include "platform/bitmap.h"

inline plat::Bitmap feltPicture(int w, int h) {
    plat::Bitmap b(w, h);
    uint32_t seed = 12345;
    for (int y = 0; y < b.pixelHeight(); ++y)
        for (int x = 0; x < b.pixelWidth(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            b.setPixel(x, y, plat::argb(255, uint8_t(40 + (seed >> 29)), uint8_t(84 + (seed >> 28)), 49));
        }
    return b;
}
