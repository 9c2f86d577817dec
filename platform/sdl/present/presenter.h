// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seam between the window and a way of putting its frame on screen. The window composes the
// frame in points at the draw scale; a presenter takes the rectangles that changed and puts them
// on the window at the screen's pixels. Each display system has its own way (one per file in this
// folder); what they all need, the frame at the window's pixels, is here.
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/bitmap.h"

namespace plat::detail {

class Presenter {
public:
    virtual ~Presenter() = default;
    // The window's client area is now pixelW x pixelH screen pixels and the frame has taken its new
    // size (painted whole before the next present).
    virtual void resized(const Bitmap& frame, int pixelW, int pixelH) = 0;
    // What the window shows is gone or was never there (shown, exposed, restored): the next present
    // puts the whole frame on screen.
    virtual void screenLost() = 0;
    // Whether the next present must run even when nothing in the frame changed.
    virtual bool wantsWholeFrame() const = 0;
    // Whether the frame is composed straight into the presenter's own buffers (prepare below):
    // the frame then holds no pixels of its own while the window is shown.
    virtual bool lendsFrame() const { return false; }
    // Before the window composes the rectangles toPaint (points) of a shown window: a presenter
    // that lends its buffers turns the frame into the one to be shown next, holding the frame as
    // last composed but for toPaint; false when none is free now (the changes wait).
    virtual bool prepare(Bitmap& /*frame*/, const std::vector<Rect>& /*toPaint*/) { return true; }
    // Puts these changed rectangles of the composed frame (points) on screen.
    virtual void present(const Bitmap& frame, const std::vector<Rect>& changed) = 0;
};

// The way of presenting for the window, made while it is still hidden: shared-memory buffers on
// Wayland (a streaming texture where they cannot be had), a shared-memory image on X11, the window
// surface elsewhere (and on an X server that takes no such image).
std::unique_ptr<Presenter> makePresenter(SDL_Window* window);

// The composed frame at the window's pixels: at a whole scale the frame's pixels are the window's;
// at a fractional one they are filtered down with an area filter into a copy of the window's size.
class PixelFrame {
public:
    void resize(const Bitmap& frame, int pixelW, int pixelH);
    // The window pixels a frame rectangle (points) lands on, filtered down first at a fractional scale.
    Rect onScreen(const Bitmap& frame, const Rect& r);
    // What holds those pixels: the frame itself or the filtered copy.
    const Bitmap& pixels(const Bitmap& frame) const { return screen_.empty() ? frame : screen_; }
    // Whether the frame's pixels are the window's (a whole scale).
    bool whole() const { return screen_.empty(); }

private:
    int pixelW_ = 0, pixelH_ = 0;
    Bitmap screen_;  // at a fractional scale: the frame filtered down to the window's pixels
    AreaFilter filter_;
};

// Copies rectangle r (pixels) of `from` into `to`, rows of `pitch` pixels.
void copyRows(const Bitmap& from, uint32_t* to, int pitch, const Rect& r);

// For a presenter that lends its buffers (see Presenter::prepare): makes the frame, at a whole
// scale, the picture over `buffer`, a buffer of the frame's pixel size that `memory` keeps mapped.
// What the buffer lacks (`lacks`, pixels) and the window does not paint anew (`toPaint`, points)
// is first copied in from the frame as last composed.
void lendBuffer(Bitmap& frame, PixelFrame& pixels, uint32_t* buffer, const std::shared_ptr<void>& memory,
                const std::vector<Rect>& lacks, const std::vector<Rect>& toPaint);

}  // namespace plat::detail
