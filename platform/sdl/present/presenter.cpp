// SPDX-License-Identifier: GPL-3.0-or-later
// What every way of presenting shares: the choice of the way for the window, and the frame turned
// into the window's pixels.
#include "platform/sdl/present/presenter.h"

#include <cstring>

#include "platform/sdl/loop_internal.h"
#include "platform/sdl/present/shm_presenter.h"
#include "platform/sdl/present/surface_presenter.h"
#include "platform/sdl/present/texture_presenter.h"
#include "platform/sdl/present/x11_shm_presenter.h"

namespace plat::detail {

std::unique_ptr<Presenter> makePresenter(SDL_Window* window) {
    if (onWayland()) {
        // Our own shared-memory buffers; where the window's surface or shared memory is not to be
        // had (an SDL 2 that runs on SDL 3 may not tell the surface), an SDL renderer.
        if (auto shm = ShmPresenter::create(window)) return shm;
        return std::make_unique<TexturePresenter>(window);
    }
    // On X11 a shared-memory image of our own; the window surface where the server takes none, and
    // on SDL's headless drivers.
    if (auto shm = X11ShmPresenter::create(window)) return shm;
    return std::make_unique<SurfacePresenter>(window);
}

void PixelFrame::resize(const Bitmap& frame, int pixelW, int pixelH) {
    pixelW_ = pixelW;
    pixelH_ = pixelH;
    if (frame.pixelWidth() != pixelW || frame.pixelHeight() != pixelH) {
        screen_.setSizeForOverwrite(pixelW, pixelH, 1);
        filter_ = AreaFilter(frame.pixelWidth(), frame.pixelHeight(), pixelW, pixelH);
    } else {
        screen_ = Bitmap();
    }
}

Rect PixelFrame::onScreen(const Bitmap& frame, const Rect& r) {
    const int s = frame.scale();
    if (screen_.empty()) return Rect{r.x * s, r.y * s, r.w * s, r.h * s}.intersect({0, 0, pixelW_, pixelH_});
    const Rect out = filter_.reach({r.x * s, r.y * s, r.w * s, r.h * s});
    if (!out.empty()) filter_.apply(frame, screen_, out);
    return out;
}

void copyRows(const Bitmap& from, uint32_t* to, int pitch, const Rect& r) {
    for (int y = r.y; y < r.bottom(); ++y)
        std::memcpy(to + size_t(y) * size_t(pitch) + size_t(r.x), from.row(y) + r.x, size_t(r.w) * sizeof(uint32_t));
}

void lendBuffer(Bitmap& frame, PixelFrame& pixels, uint32_t* buffer, const std::shared_ptr<void>& memory,
                const std::vector<Rect>& lacks, const std::vector<Rect>& toPaint) {
    const Rect whole{0, 0, frame.pixelWidth(), frame.pixelHeight()};
    std::vector<Rect> painted;
    for (const Rect& r : toPaint) painted.push_back(pixels.onScreen(frame, r));
    for (const Rect& lack : lacks)
        for (const Rect& r : subtractRects(lack.intersect(whole), painted)) copyRows(frame, buffer, whole.w, r);
    frame = Bitmap::over(buffer, frame.width(), frame.height(), frame.scale(), [memory] {});
}

}  // namespace plat::detail
