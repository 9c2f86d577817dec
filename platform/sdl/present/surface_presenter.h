// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Presenting on SDL's window surface: the changed pixels are copied into the surface and only
// their rectangles are updated. No GL: the first frame comes fastest this way. SDL's headless
// drivers present so, and X11 where the server takes no shared-memory image of ours
// (x11_shm_presenter.h).
#include <SDL.h>

#include "platform/sdl/present/presenter.h"

namespace plat::detail {

class SurfacePresenter final : public Presenter {
public:
    explicit SurfacePresenter(SDL_Window* window) : sdl_(window) {}
    void resized(const Bitmap& frame, int pixelW, int pixelH) override;
    void screenLost() override { uploadAll_ = true; }
    bool wantsWholeFrame() const override { return uploadAll_; }
    void present(const Bitmap& frame, const std::vector<Rect>& changed) override;

private:
    SDL_Window* sdl_;
    PixelFrame pixels_;
    bool uploadAll_ = true;  // the window surface lost or never had the frame
};

}  // namespace plat::detail
