// SPDX-License-Identifier: GPL-3.0-or-later
// Presenting on SDL's window surface (see surface_presenter.h).
#include "platform/sdl/present/surface_presenter.h"

#include "platform/sdl/bitmap_surface.h"

namespace plat::detail {

void SurfacePresenter::resized(const Bitmap& frame, int pixelW, int pixelH) {
    pixels_.resize(frame, pixelW, pixelH);
    uploadAll_ = true;
}

void SurfacePresenter::present(const Bitmap& frame, const std::vector<Rect>& changed) {
    SDL_Surface* target = SDL_GetWindowSurface(sdl_);
    if (!target || frame.empty()) return;
    std::vector<Rect> pixels;
    for (const Rect& r : uploadAll_ ? std::vector<Rect>{{0, 0, frame.width(), frame.height()}} : changed)
        if (const Rect p = pixels_.onScreen(frame, r); !p.empty()) pixels.push_back(p);
    // The window's pixels ignore alpha; read as the same format, the blit is a plain copy rather
    // than a conversion.
    const SurfacePtr src = surfaceOver(pixels_.pixels(frame), target->format->format == SDL_PIXELFORMAT_RGB888
                                                                  ? SDL_PIXELFORMAT_RGB888
                                                                  : SDL_PIXELFORMAT_ARGB8888);
    if (!src) return;
    SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_NONE);
    std::vector<SDL_Rect> done;
    for (const Rect& r : pixels) {
        SDL_Rect from{r.x, r.y, r.w, r.h}, to = from;
        if (SDL_BlitSurface(src.get(), &from, target, &to) == 0) done.push_back(to);
    }
    if (!done.empty()) SDL_UpdateWindowSurfaceRects(sdl_, done.data(), int(done.size()));
    uploadAll_ = false;
}

}  // namespace plat::detail
