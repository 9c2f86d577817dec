// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Presenting on X11 through a shared-memory image of our own. At a whole scale the frame is composed
// straight into the image the X server reads, as on Wayland: before the first frame the game fills
// one window's worth of fresh memory, not two (the frame's and then SDL's window surface, each a
// few hundred page faults), and a present copies nothing. Each present puts the changed rectangles
// and waits for the server to have read them, so the image may be written again at once. Where the
// server shares no memory with us (a display on another machine) or keeps its pixels in another
// layout, the window surface serves instead (surface_presenter.h).
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/sdl/present/presenter.h"

namespace plat::detail {

class X11ShmPresenter final : public Presenter {
public:
    // Null when the window is no X11 window, or its server cannot take an image of the window's
    // size from shared memory in the frame's layout (32-bit pixels, red, green and blue where the
    // frame's 0xAARRGGBB has them).
    static std::unique_ptr<X11ShmPresenter> create(SDL_Window* window);
    ~X11ShmPresenter() override;
    X11ShmPresenter(const X11ShmPresenter&) = delete;
    X11ShmPresenter& operator=(const X11ShmPresenter&) = delete;

    void resized(const Bitmap& frame, int pixelW, int pixelH) override;
    // The image keeps what it holds; only the server must be given all of it again.
    void screenLost() override { putAll_ = true; }
    bool wantsWholeFrame() const override { return putAll_; }
    bool lendsFrame() const override { return pixels_.whole() && image_ != nullptr; }
    bool prepare(Bitmap& frame, const std::vector<Rect>& toPaint) override;
    void present(const Bitmap& frame, const std::vector<Rect>& changed) override;

private:
    struct Server;  // the connection, window and pixel layout (Xlib's types stay in the .cpp)
    struct Image;   // one shared-memory image and the server's hold on it

    explicit X11ShmPresenter(std::unique_ptr<Server> server);
    // A new image of the window's pixel size in place of the old one; false when none can be had.
    bool makeImage();
    void dropImage();
    // Without an image (the server refused a new size's), the frame's rectangles are sent whole
    // over the connection, as Xlib does for a window surface without shared memory.
    void putWithoutImage(const Bitmap& pixels, const std::vector<Rect>& rects);

    std::unique_ptr<Server> server_;
    std::unique_ptr<Image> image_;
    PixelFrame pixels_;
    int pixelW_ = 0, pixelH_ = 0;
    bool putAll_ = true;   // the server must take the whole image
    bool lacking_ = true;  // the image holds nothing of the frame yet (new, or of a new size)
};

}  // namespace plat::detail
