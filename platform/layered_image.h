// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table's compositor: a base picture and an ordered list of sprites drawn over it, first to last.
// Changes are tracked as dirty rectangles; repaint() composes only those into frame() and hands them
// to the present hook (the window), so a drag step redraws only what moved. A window's control keeps
// no frame: the window composes the rectangles straight into its own, so a frame at 2x is neither
// held twice nor copied once more. Pure CPU, shared by the real window and the tests.
#include <functional>
#include <vector>

#include "platform/bitmap.h"

namespace plat {

struct Sprite {
    Bitmap picture;
    RectF rect;                       // where the picture is drawn (stretched when sizes differ)
    bool blended = true;              // alpha-blend, else copy
    Filter filter = Filter::Nearest;  // used when rect and picture differ in size
    int id = 0;                       // stable identity, survives index changes
};

class LayeredImage {
public:
    LayeredImage() = default;

    // The base picture. After drawing into it call invalidate() (or setBase).
    Bitmap& base() { return base_; }
    const Bitmap& base() const { return base_; }
    void setBase(Bitmap b);
    // Instead of a base picture, what paints any rectangle r of it (points) into target with the
    // image's origin at (ox, oy): the base is then kept nowhere, and composed straight where it is
    // shown. It must cover r whole. setBase puts a picture back.
    using BasePainter = std::function<void(Bitmap& target, int ox, int oy, const Rect& r)>;
    void setBasePainter(BasePainter painter, int w, int h, int scale);
    bool paintsBase() const { return bool(painter_); }
    // The base's rectangle r as a picture, painted or copied.
    Bitmap baseRect(const Rect& r) const;
    int baseScale() const { return painter_ ? paintedScale_ : base_.scale(); }
    void setSize(int w, int h);  // resizes base (content kept where it fits) and frame
    // The new size for a base about to be painted whole (its pixels are left as they fall), so a
    // resize followed by a redraw moves no pixel twice.
    void setSizeForRedraw(int w, int h);
    int width() const { return painter_ ? paintedW_ : base_.width(); }
    int height() const { return painter_ ? paintedH_ : base_.height(); }

    int count() const { return int(sprites_.size()); }
    // Adds at the end (in front of all others); returns the new index.
    int add(Bitmap picture, RectF rect, bool blended = true);
    bool remove(int index);  // false when index is out of range
    const Sprite& sprite(int index) const { return sprites_.at(index); }
    int indexOfId(int id) const;  // -1 when gone

    void setRect(int index, RectF r);
    void setPicture(int index, Bitmap picture);
    Bitmap& editPicture(int index);  // marks the sprite dirty
    void setFilter(int index, Filter f);
    void setBlended(int index, bool blended);
    void bringToFront(int index);  // moves it to the end of the list

    // Topmost sprite whose rectangle holds the point (left/top inclusive, right/bottom exclusive), -1 if none.
    int hitTest(double x, double y) const;
    bool hits(int index, double x, double y) const;

    // Changes made while held appear together when the last hold is released.
    void hold() { ++holds_; }
    void release();
    bool held() const { return holds_ > 0; }

    void invalidate(Rect r);
    void invalidateAll();
    // Composes the dirty area into frame() and calls the present hook, unless held.
    void repaint();
    bool pendingRepaint() const { return !dirty_.empty(); }

    const Bitmap& frame() const { return frame_; }
    // From now on repaint() composes nothing itself and only hands the changed rectangles to the
    // present hook, whose owner composes them where they are shown (composeInto); frame() stays empty.
    void composeOnlyInto() {
        composesFrame_ = false;
        frame_ = Bitmap();
    }
    // The image's rectangle r composed into target with the image's origin at (ox, oy).
    void composeInto(Bitmap& target, int ox, int oy, const Rect& r) const;
    // Called after each repaint with the rectangles that changed.
    void setPresentHook(std::function<void(const std::vector<Rect>&)> hook) { present_ = std::move(hook); }

    // Re-composes the whole frame now (ignores holds), clears the dirty area and presents the whole
    // frame; used by benchmarks and tests.
    void composeAll();

private:
    void dirtySprite(const Sprite& s);

    Bitmap base_, frame_;
    BasePainter painter_;
    int paintedW_ = 0, paintedH_ = 0, paintedScale_ = 1;
    bool composesFrame_ = true;
    std::vector<Sprite> sprites_;
    std::vector<Rect> dirty_;
    int holds_ = 0;
    int nextId_ = 1;
    std::function<void(const std::vector<Rect>&)> present_;
};

Rect outerRect(const RectF& r);  // the pixel rectangle a sprite rectangle can touch

}  // namespace plat
