// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversion of SDL surfaces (any format) into straight-alpha 0xAARRGGBB bitmaps.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/bitmap.h"

namespace plat {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Throws plat::Error with `what` and SDL's reason when the surface cannot be converted.
Bitmap bitmapFromSurface(SDL_Surface* surface, const std::string& what);
// An SDL surface over the bitmap's own pixels (no copy; the bitmap must outlive it); null on failure.
// `format` may name them as RGB888 where the alpha byte is to be ignored: a blit onto such a surface
// is then a plain copy.
SurfacePtr surfaceOver(const Bitmap& b, Uint32 format = SDL_PIXELFORMAT_ARGB8888);

}  // namespace plat
