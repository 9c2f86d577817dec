// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/bitmap_surface.h"

#include <cstring>

#include "platform/error.h"

namespace plat {

// Copies row by row because the converted surface's pitch may be wider than its width times four
// bytes, while the bitmap is filled one row at a time. The bitmap takes the surface's size at
// scale 1.
Bitmap bitmapFromSurface(SDL_Surface* surface, const std::string& what) {
    // ARGB8888 is a native-endian 32-bit 0xAARRGGBB; SDL turns palettes and colour keys into alpha.
    SurfacePtr converted(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) throw Error(what + ": " + SDL_GetError());
    SDL_Surface* s = converted.get();
    Bitmap b(s->w, s->h, 0, 1);
    // SDL allows reading the pixels directly only after locking a surface that it marks as needing
    // a lock.
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int y = 0; y < b.pixelHeight(); ++y)
        std::memcpy(b.row(y), static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                    size_t(b.pixelWidth()) * sizeof(uint32_t));
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return b;
}

// Gives SDL the bitmap's rows as packed, four bytes per pixel. The const_cast is needed because
// SDL's call takes a non-const pointer.
SurfacePtr surfaceOver(const Bitmap& b, Uint32 format) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(b.data()), b.pixelWidth(),
                                                         b.pixelHeight(), 32, b.pixelWidth() * 4, format));
}

}  // namespace plat
