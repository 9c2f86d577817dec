// SPDX-License-Identifier: GPL-3.0-or-later
// The window's frame: the areas invalidated since the last present, painted from the control tree
// (filled with the background only where no large opaque control covers them) and handed to the
// presenter, which puts them on screen.
#include "platform/window.h"

#include <utility>
#include <vector>

#include "platform/sdl/loop_internal.h"
#include "platform/sdl/window_internal.h"

namespace plat {

namespace {

constexpr uint32_t BACKGROUND = 0xFF000000;
constexpr size_t MAX_DIRTY = 32;  // beyond this many separate areas, one bounding box is cheaper

void paintTree(Control& c, Bitmap& target, int ox, int oy, const Rect& clip) {
    if (!c.visible()) return;
    const Rect box = clip.intersect({ox, oy, c.width(), c.height()});
    if (box.empty()) return;
    c.paint(target, ox, oy, box);
    for (Control* child : c.children()) paintTree(*child, target, ox + child->left(), oy + child->top(), box);
}

// The window areas that opaque controls paint over whole, each within its parents' boxes; only
// large ones, the few worth not filling behind.
void collectCovers(Control& c, int ox, int oy, const Rect& box, std::vector<Rect>& out) {
    if (!c.visible()) return;
    const Rect area = box.intersect({ox, oy, c.width(), c.height()});
    if (area.empty()) return;
    if (c.opaque() && int64_t(area.w) * area.h >= 16384) out.push_back(area);
    for (Control* child : c.children()) collectCovers(*child, ox + child->left(), oy + child->top(), area, out);
}

// Whether a shown control in the middle of a change lies in r (the window's coordinates).
bool waitsInside(Control& c, int ox, int oy, const Rect& r) {
    if (!c.visible()) return false;
    const Rect box = r.intersect({ox, oy, c.width(), c.height()});
    if (box.empty()) return false;
    if (!c.readyToPaint()) return true;
    for (Control* child : c.children())
        if (waitsInside(*child, ox + child->left(), oy + child->top(), box)) return true;
    return false;
}

template <class F>
void forEachControl(Control& c, const F& f) {
    f(c);
    for (Control* child : c.children()) forEachControl(*child, f);
}

}  // namespace

const Bitmap& Window::frame() const { return impl_->frame; }

void Window::present() {
    Impl& d = *impl_;
    if (d.dirty.empty() && !d.presenter->wantsWholeFrame()) return;
    std::vector<Rect> rects = std::move(d.dirty);
    d.dirty.clear();
    // An area with a control in the middle of a change keeps what it last showed and waits.
    std::erase_if(rects, [&](const Rect& r) {
        if (!waitsInside(*root_, 0, 0, r)) return false;
        d.dirty.push_back(r);
        return true;
    });
    if (rects.empty() && !d.presenter->wantsWholeFrame()) return;
    const bool shown = isShown();
    // Composed straight into the buffers shown, a hidden window's changes wait until it shows; a
    // shown one's wait when no buffer is free.
    if (shown ? !d.presenter->prepare(d.frame, rects) : d.presenter->lendsFrame()) {
        for (const Rect& r : rects) invalidate(r);
        return;
    }
    std::vector<Rect> covers;
    collectCovers(*root_, 0, 0, {0, 0, d.frame.width(), d.frame.height()}, covers);
    for (const Rect& r : rects) {
        for (const Rect& bare : subtractRects(r, covers)) d.frame.fillRect(bare, BACKGROUND);
        paintTree(*root_, d.frame, 0, 0, r);
    }
    if (shown) d.presenter->present(d.frame, rects);
}

void Window::invalidate(Rect r) {
    Impl& d = *impl_;
    r = r.intersect({0, 0, d.frame.width(), d.frame.height()});
    if (r.empty()) return;
    for (size_t i = 0; i < d.dirty.size();) {  // merge overlapping areas so nothing is painted twice
        if (d.dirty[i].intersect(r).empty()) {
            ++i;
        } else {
            r = r.unite(d.dirty[i]);
            d.dirty.erase(d.dirty.begin() + long(i));
            i = 0;
        }
    }
    d.dirty.push_back(r);
    if (d.dirty.size() > MAX_DIRTY) {
        Rect all;
        for (const Rect& x : d.dirty) all = all.unite(x);
        d.dirty = {all};
    }
}

namespace detail {

void flushLayeredImages() {
    for (Window* w : windows())
        forEachControl(w->root(), [](Control& c) {
            if (auto* l = dynamic_cast<LayeredControl*>(&c); l && l->image().pendingRepaint() && !l->image().held())
                l->image().repaint();
        });
}

void presentWindows() {
    for (Window* w : std::vector<Window*>(windows())) w->present();
}

}  // namespace detail

}  // namespace plat
