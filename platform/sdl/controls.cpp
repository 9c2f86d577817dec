// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of a window: the tree they form (bounds, visibility, z-order, invalidating what they
// cover) and how each kind paints itself (panels, pictures, labels, the layered table).
#include "platform/window.h"

#include <functional>
#include <numeric>
#include <utility>

#include "platform/scale.h"
#include "platform/sdl/window_internal.h"
#include "platform/text.h"

namespace plat {

// Appending puts a newer child on top of its earlier siblings. paintTree draws it after them, and
// deepestAt tests it before them.
Control::Control(Control* parent) : parent_(parent) {
    if (parent_) parent_->children_.push_back(this);
}

// Invalidates first, while the parent link still places the area in the window. forgetControl then
// drops any hover or capture pointer to this control. Children are left without a parent, not
// destroyed.
Control::~Control() {
    invalidate();
    detail::forgetControl(this);
    for (Control* c : children_) c->parent_ = nullptr;
    if (parent_) std::erase(parent_->children_, this);
}

// The first invalidate repaints the area being left and the second the area being entered. Setting
// the same bounds again returns early and repaints nothing.
void Control::setBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    invalidate();
}

// invalidate does nothing while the control is not shown. So when hiding, the first call repaints
// the area; when showing, the second does.
void Control::setVisible(bool v) {
    if (v == visible_) return;
    invalidate();
    visible_ = v;
    invalidate();
}

// Does nothing for a control with no parent.
void Control::bringToFront() {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    list.push_back(this);
    invalidate();
}

// Only the root's owner_ names a window, so a tree that is not attached yields whatever its root
// holds.
Window* Control::window() const {
    const Control* c = this;
    while (c->parent_) c = c->parent_;
    return c->owner_;
}

int Control::windowX() const { return left_ + (parent_ ? parent_->windowX() : 0); }
int Control::windowY() const { return top_ + (parent_ ? parent_->windowY() : 0); }
bool Control::shown() const { return visible_ && (!parent_ || parent_->shown()); }

void Control::invalidate() {
    Window* w = window();
    if (w && shown()) w->invalidate({windowX(), windowY(), width_, height_});
}

void Control::paint(Bitmap&, int, int, const Rect&) {}

// An opaque colour fills just the clip. A translucent one is blended by stretching a 1x1 bitmap
// over the panel. Alpha 0 paints nothing.
void Panel::paint(Bitmap& target, int ox, int oy, const Rect& clip) {
    const uint8_t a = alphaOf(colour);
    if (a == 255) {
        target.fillRect(clip, colour);
    } else if (a > 0) {
        const Bitmap dot(1, 1, colour);
        target.drawStretched(dot, {double(ox), double(oy), double(ox + width()), double(oy + height())},
                             Filter::Nearest, true, &clip);
    }
}

// ANDing every pixel leaves alpha 255 only if each pixel's alpha is 255. For example, 0xFF102030
// and 0x80FFFFFF give 0x80, which is not opaque. An empty picture reduces to ~0u, hence the empty
// test.
void ImageControl::setPicture(Bitmap picture) {
    picture_ = std::move(picture);
    // One AND over every pixel rather than a test of each: it runs on vector lanes, and the splash
    // is checked before the first frame.
    const uint32_t* px = std::as_const(picture_).data();  // a read: a shared picture stays shared
    const uint32_t all = std::reduce(px, px + size_t(picture_.pixelWidth()) * size_t(picture_.pixelHeight()), ~0u,
                                     std::bit_and<uint32_t>());
    opaque_ = !picture_.empty() && alphaOf(all) == 255;
    setFit(fit_);
    invalidate();
}

// middle_ is the picture's centre column; a picture 7 points wide gives column 3.
void ImageControl::setFit(Fit f) {
    fit_ = f;
    middle_ = Bitmap();
    if (fit_ == Fit::SpreadMiddle && !picture_.empty()) {
        middle_.setSize(1, picture_.height(), 0, picture_.scale());
        middle_.copyRect(picture_, {picture_.width() / 2, 0, 1, picture_.height()}, 0, 0);
    }
    invalidate();
}

void ImageControl::paint(Bitmap& target, int ox, int oy, const Rect& clip) {
    if (picture_.empty()) return;
    const int pw = picture_.width(), ph = picture_.height();
    if (pw == width() && ph == height() && opaque_) {  // a plain copy: the splash's first frame
        const Rect r = clip.intersect({ox, oy, pw, ph});
        if (!r.empty()) target.copyRect(picture_, {r.x - ox, r.y - oy, r.w, r.h}, r.x, r.y);
    } else if (pw == width() && ph == height()) {
        target.drawBlended(picture_, {0, 0, width(), height()}, ox, oy, 255, &clip);
    } else if (fit_ == Fit::SpreadMiddle && ph == height() && pw < width()) {
        // For pw 7, left is 3 and right is 4. The halves are pinned to the edges, and the column
        // is stretched over the gap between them.
        const int left = pw / 2, right = pw - left;
        target.drawBlended(picture_, {0, 0, left, ph}, ox, oy, 255, &clip);
        target.drawBlended(picture_, {left, 0, right, ph}, ox + width() - right, oy, 255, &clip);
        // One column repeated: each pixel is the column's own, unscaled.
        target.drawStretched(middle_, {double(ox + left), double(oy), double(ox + width() - right), double(oy + ph)},
                             Filter::Nearest, true, &clip);
    } else {
        target.drawStretched(picture_, {double(ox), double(oy), double(ox + width()), double(oy + height())},
                             Filter::Bilinear, true, &clip);
    }
}

// stale_ makes the next paint render the text again.
void Label::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    stale_ = true;
    invalidate();
}

void Label::setFont(const FontSpec& f) {
    if (f.family == font_.family && f.pixelHeight == font_.pixelHeight && f.bold == font_.bold) return;
    font_ = f;
    stale_ = true;
    invalidate();
}

void Label::setColour(uint32_t rgb) {
    if (rgb == colour_) return;
    colour_ = rgb;
    stale_ = true;
    invalidate();
}

// Alignment only moves the rendered text, so the text is not marked stale.
void Label::setAlign(Align a) {
    if (a == align_) return;
    align_ = a;
    invalidate();
}

void Label::paint(Bitmap& target, int ox, int oy, const Rect& clip) {
    // Drawn anew for a new screen scale too: the font engine draws at the screen's own pixels.
    if (stale_ || (!rendered_.empty() && rendered_.scale() != drawScale())) {
        rendered_ = text_.empty() ? Bitmap() : renderText(font_, text_, colour_);
        stale_ = false;
    }
    if (rendered_.empty()) return;
    // For width 100 and text 60, spare is 40: Centre draws at 20 and Right at 40. Text wider than
    // the control makes spare negative and shifts it left.
    const int spare = width() - rendered_.width();
    const int x = align_ == Align::Left ? 0 : align_ == Align::Centre ? spare / 2 : spare;
    target.drawBlended(rendered_, {0, 0, rendered_.width(), rendered_.height()}, ox + x, oy, 255, &clip);
}

LayeredControl::LayeredControl(Control* parent) : Control(parent) {
    image_.composeOnlyInto();
    // The image composes nothing itself. Its changed rectangles are moved by the control's window
    // position and cut to its box before the window repaints them.
    image_.setPresentHook([this](const std::vector<Rect>& rects) {
        Window* w = window();
        if (!w || !shown()) return;
        const Rect box{windowX(), windowY(), width(), height()};
        for (const Rect& r : rects) w->invalidate(box.intersect({box.x + r.x, box.y + r.y, r.w, r.h}));
    });
}

// Opaque whenever the image covers the whole control.
bool LayeredControl::opaque() const { return image_.width() >= width() && image_.height() >= height(); }

void LayeredControl::paint(Bitmap& target, int ox, int oy, const Rect& clip) {
    // Moves the clip into image coordinates and cuts it to the image. A control drawn at ox 100
    // with a clip at x 120 asks for image x 20.
    const Rect src = Rect{clip.x - ox, clip.y - oy, clip.w, clip.h}.intersect({0, 0, image_.width(), image_.height()});
    if (!src.empty()) image_.composeInto(target, ox, oy, src);
}

}  // namespace plat
