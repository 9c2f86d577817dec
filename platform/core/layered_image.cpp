// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/layered_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plat {

namespace {

// Beyond this many pending rectangles one bounding box is cheaper to track and to compose.
constexpr size_t maxDirty = 48;

// Writes the field only when the value differs and reports whether it did, so setFilter and
// setBlended mark a sprite dirty only on a real change.
template <class T>
bool assignChanged(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

// Returns the smallest integer rectangle covering r, or an empty Rect when any edge is not finite
// or r has no area; for example {0.5, 1.2, 3.1, 4.0} floors and ceils to x0=0, y0=1, x1=4, y1=4,
// giving {0, 1, 4, 3}.
Rect outerRect(const RectF& r) {
    if (!(std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom)))
        return {};
    if (!(r.right > r.left && r.bottom > r.top)) return {};
    // Kept within +-2^29 so width and height fit an int; no bitmap is that large.
    constexpr double limit = 1 << 29;
    auto lo = [&](double v) { return int(std::clamp(std::floor(v), -limit, limit)); };
    auto hi = [&](double v) { return int(std::clamp(std::ceil(v), -limit, limit)); };
    const int x0 = lo(r.left), y0 = lo(r.top), x1 = hi(r.right), y1 = hi(r.bottom);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Drops any painter so the bitmap becomes the base; the frame is resized only when this image
// composes one, and the whole area is marked dirty.
void LayeredImage::setBase(Bitmap b) {
    painter_ = nullptr;
    base_ = std::move(b);
    if (composesFrame_) frame_.setSize(base_.width(), base_.height(), 0, base_.scale());
    invalidateAll();
}

// Clears the base bitmap so the painter is the only source; negative sizes become 0 and a scale
// below 1 becomes 1.
void LayeredImage::setBasePainter(BasePainter painter, int w, int h, int scale) {
    base_ = Bitmap();
    painter_ = std::move(painter);
    paintedW_ = std::max(0, w);
    paintedH_ = std::max(0, h);
    paintedScale_ = std::max(1, scale);
    if (composesFrame_) frame_.setSize(paintedW_, paintedH_, 0, paintedScale_);
    invalidateAll();
}

// The painter gets offsets of -r.x and -r.y so that r's top-left corner lands at the origin of the
// returned bitmap.
Bitmap LayeredImage::baseRect(const Rect& r) const {
    Bitmap out(r.w, r.h, 0, baseScale());
    if (painter_)
        painter_(out, -r.x, -r.y, r);
    else
        out.copyRect(base_, r, 0, 0);
    return out;
}

// The frame is not resized here; repaint sees the size mismatch and reallocates it.
void LayeredImage::setSize(int w, int h) {
    if (w == width() && h == height()) return;
    if (painter_) {
        paintedW_ = std::max(0, w);
        paintedH_ = std::max(0, h);
    } else {
        base_.resize(w, h, 0xFF000000u);
    }
    invalidateAll();  // the frame takes the size at the next repaint
}

// Differs from setSize only on the bitmap path, which calls setSizeForOverwrite instead of resize.
void LayeredImage::setSizeForRedraw(int w, int h) {
    if (w == width() && h == height()) return;
    if (painter_) {
        paintedW_ = std::max(0, w);
        paintedH_ = std::max(0, h);
    } else {
        base_.setSizeForOverwrite(w, h);
    }
    invalidateAll();
}

// The new sprite is appended, so it is drawn last and found first by hitTest. Indexes shift on
// remove and bringToFront, but the id does not; indexOfId maps an id back to its current index.
int LayeredImage::add(Bitmap picture, RectF rect, bool blended) {
    Sprite s;
    s.picture = std::move(picture);
    s.rect = rect;
    s.blended = blended;
    s.id = nextId_++;
    sprites_.push_back(std::move(s));
    dirtySprite(sprites_.back());
    return count() - 1;
}

bool LayeredImage::remove(int index) {
    if (index < 0 || index >= count()) return false;
    // The old area is marked before the erase, while the sprite's rectangle can still be read.
    dirtySprite(sprites_[size_t(index)]);
    sprites_.erase(sprites_.begin() + index);
    return true;
}

int LayeredImage::indexOfId(int id) const {
    for (int i = 0; i < count(); ++i)
        if (sprites_[size_t(i)].id == id) return i;
    return -1;
}

void LayeredImage::setRect(int index, RectF r) {
    // at() throws std::out_of_range on a bad index, unlike remove, which returns false. Both the
    // old and the new area are marked dirty.
    Sprite& s = sprites_.at(size_t(index));
    if (s.rect == r) return;
    dirtySprite(s);
    s.rect = r;
    dirtySprite(s);
}

void LayeredImage::setPicture(int index, Bitmap picture) {
    Sprite& s = sprites_.at(size_t(index));
    s.picture = std::move(picture);
    dirtySprite(s);
}

Bitmap& LayeredImage::editPicture(int index) {
    Sprite& s = sprites_.at(size_t(index));
    // The area is marked before the caller edits the picture, so the next repaint shows those
    // edits; edits made after that repaint are not marked.
    dirtySprite(s);
    return s.picture;
}

void LayeredImage::setFilter(int index, Filter f) {
    Sprite& s = sprites_.at(size_t(index));
    if (assignChanged(s.filter, f)) dirtySprite(s);
}

void LayeredImage::setBlended(int index, bool blended) {
    Sprite& s = sprites_.at(size_t(index));
    if (assignChanged(s.blended, blended)) dirtySprite(s);
}

void LayeredImage::bringToFront(int index) {
    if (index < 0 || index >= count()) return;
    if (index == count() - 1) return;
    dirtySprite(sprites_[size_t(index)]);
    // Moves the sprite to the end and keeps the others in order: [A,B,C,D] with index 1 becomes
    // [A,C,D,B], and every later index drops by one.
    std::rotate(sprites_.begin() + index, sprites_.begin() + index + 1, sprites_.end());
}

bool LayeredImage::hits(int index, double x, double y) const {
    if (index < 0 || index >= count()) return false;
    const RectF& r = sprites_[size_t(index)].rect;
    // Half-open test: the right and bottom edges do not count as hits.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

int LayeredImage::hitTest(double x, double y) const {
    for (int i = count() - 1; i >= 0; --i)
        if (hits(i, x, y)) return i;
    return -1;
}

// Each hold is undone by one release, and only the last one repaints; a release with no hold
// outstanding is ignored.
void LayeredImage::release() {
    if (holds_ == 0) return;
    if (--holds_ == 0) repaint();
}

// A rectangle inside an existing entry is dropped, but existing entries inside the new one are
// kept. Past maxDirty entries the list collapses to their bounding box.
void LayeredImage::invalidate(Rect r) {
    r = r.intersect({0, 0, width(), height()});
    if (r.empty()) return;
    for (const Rect& d : dirty_)
        if (d.intersect(r) == r) return;  // already covered
    dirty_.push_back(r);
    if (dirty_.size() > maxDirty) {
        Rect all;
        for (const Rect& d : dirty_) all = all.unite(d);
        dirty_.assign(1, all);
    }
}

void LayeredImage::invalidateAll() {
    dirty_.clear();
    invalidate({0, 0, width(), height()});
}

void LayeredImage::dirtySprite(const Sprite& s) { invalidate(outerRect(s.rect)); }

// r is in image coordinates and is drawn at (ox+r.x, oy+r.y); sprites are clipped to that area and
// drawn in list order, so later sprites cover earlier ones.
void LayeredImage::composeInto(Bitmap& target, int ox, int oy, const Rect& r) const {
    if (painter_)
        painter_(target, ox, oy, r);
    else
        target.copyRect(base_, r, ox + r.x, oy + r.y);
    const Rect clip{ox + r.x, oy + r.y, r.w, r.h};
    for (const Sprite& s : sprites_) {
        if (s.picture.empty() || outerRect(s.rect).intersect(r).empty()) continue;
        const RectF at{s.rect.left + ox, s.rect.top + oy, s.rect.right + ox, s.rect.bottom + oy};
        target.drawStretched(s.picture, at, s.filter, s.blended, &clip);
    }
}

void LayeredImage::repaint() {
    // While held, nothing is drawn and the dirty list is kept for the last release.
    if (held()) return;
    if (composesFrame_ && (frame_.width() != width() || frame_.height() != height() || frame_.scale() != baseScale())) {
        // the base was resized in place
        frame_.setSizeForOverwrite(width(), height(), baseScale());
        invalidateAll();
    }
    if (dirty_.empty()) return;
    std::vector<Rect> rects = mergeRects(std::move(dirty_));
    // Cleared after the move, because a moved-from vector is left in a valid but unspecified
    // state.
    dirty_.clear();
    if (composesFrame_)
        for (const Rect& r : rects) composeInto(frame_, 0, 0, r);
    if (present_) present_(rects);
}

// Ignores holds and the dirty list, and always redraws the whole image.
void LayeredImage::composeAll() {
    if (composesFrame_ && (frame_.width() != width() || frame_.height() != height() || frame_.scale() != baseScale()))
        frame_.setSize(width(), height(), 0, baseScale());
    dirty_.clear();
    const Rect all{0, 0, width(), height()};
    if (all.empty()) return;
    if (composesFrame_) composeInto(frame_, 0, 0, all);
    if (present_) present_({all});
}

}  // namespace plat
