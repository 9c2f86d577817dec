// SPDX-License-Identifier: GPL-3.0-or-later
// Presenting through a streaming texture (see texture_presenter.h).
#include "platform/sdl/present/texture_presenter.h"

namespace plat::detail {

TexturePresenter::TexturePresenter(SDL_Window* window) : sdl_(window) {
    // A window made without GL is made anew, unmapped, for a renderer: so before it is first shown.
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) ready();
}

TexturePresenter::~TexturePresenter() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

void TexturePresenter::resized(const Bitmap& frame, int pixelW, int pixelH) {
    pixels_.resize(frame, pixelW, pixelH);
    if (texture_ && (textureW_ != pixelW || textureH_ != pixelH)) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    textureW_ = pixelW;
    textureH_ = pixelH;
    uploadAll_ = true;
}

bool TexturePresenter::ready() {
    // Made at the first present where the window has GL from the start: starting GL is the slow
    // part, and the splash is composed meanwhile.
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(sdl_, -1, 0);
        if (!renderer_) return false;
    }
    if (!texture_ && textureW_ > 0 && textureH_ > 0) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, textureW_,
                                     textureH_);
        if (!texture_) return false;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        uploadAll_ = true;
    }
    return texture_ != nullptr;
}

void TexturePresenter::present(const Bitmap& frame, const std::vector<Rect>& changed) {
    if (frame.empty() || !ready()) return;
    bool uploaded = false;
    for (const Rect& r : uploadAll_ ? std::vector<Rect>{{0, 0, frame.width(), frame.height()}} : changed) {
        const Rect p = pixels_.onScreen(frame, r);
        if (p.empty()) continue;
        const Bitmap& source = pixels_.pixels(frame);
        const SDL_Rect to{p.x, p.y, p.w, p.h};
        if (SDL_UpdateTexture(texture_, &to, source.row(p.y) + p.x, source.pixelWidth() * 4) == 0) uploaded = true;
    }
    uploadAll_ = false;
    if (!uploaded && !redraw_) return;
    // A swap leaves the back buffer undefined, so the whole texture is drawn every time; what the
    // upload saves is the copy from our memory, the larger part at a high scale.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    redraw_ = false;
}

}  // namespace plat::detail
