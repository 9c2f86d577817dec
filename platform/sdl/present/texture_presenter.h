// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Presenting through an SDL renderer's streaming texture of the window's pixel size: the changed
// pixels are uploaded into the texture, which is then drawn over the whole window. Wayland's way:
// SDL 2 has no software window surface there, and the one it has is in the compositor's logical
// units, which the compositor would enlarge, blurred, on a scaled output.
#include <SDL.h>

#include "platform/sdl/present/presenter.h"

namespace plat::detail {

class TexturePresenter final : public Presenter {
public:
    explicit TexturePresenter(SDL_Window* window);
    ~TexturePresenter() override;
    TexturePresenter(const TexturePresenter&) = delete;
    TexturePresenter& operator=(const TexturePresenter&) = delete;

    void resized(const Bitmap& frame, int pixelW, int pixelH) override;
    // The texture keeps what was uploaded, so a lost screen only needs the texture drawn again.
    void screenLost() override { redraw_ = true; }
    bool wantsWholeFrame() const override { return uploadAll_ || redraw_; }
    void present(const Bitmap& frame, const std::vector<Rect>& changed) override;

private:
    bool ready();

    SDL_Window* sdl_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    PixelFrame pixels_;
    bool uploadAll_ = true;  // the texture is new or the frame's size changed
    bool redraw_ = true;     // the window's contents are gone: draw the texture again
};

}  // namespace plat::detail
