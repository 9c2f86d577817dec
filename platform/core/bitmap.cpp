#include "platform/bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

// Coordinates are carried in 64 bits while clipping so that no rectangle, however large or
// negative, can overflow before it has been cut down to the bitmaps involved.
struct Box {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // right and bottom exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

Box boxOf(const Rect& r) { return {r.x, r.y, int64_t(r.x) + r.w, int64_t(r.y) + r.h}; }

// The part of a w x h target that may be written: its bounds, cut by the optional clip.
Box targetBox(int w, int h, const Rect* clip) {
    Box b{0, 0, w, h};
    if (clip) {
        Box c = boxOf(*clip);
        b.x0 = std::max(b.x0, c.x0);
        b.y0 = std::max(b.y0, c.y0);
        b.x1 = std::min(b.x1, c.x1);
        b.y1 = std::min(b.y1, c.y1);
    }
    return b;
}

// A copy of a source rectangle to a destination position, cut to what both sides allow.
struct Blit {
    int sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

Blit clipBlit(const Bitmap& src, Rect srcRect, int64_t dx, int64_t dy, const Box& target) {
    Box s = boxOf(srcRect);
    const int64_t ox = dx - s.x0, oy = dy - s.y0;  // source to destination offset
    s.x0 = std::max<int64_t>({s.x0, 0, target.x0 - ox});
    s.y0 = std::max<int64_t>({s.y0, 0, target.y0 - oy});
    s.x1 = std::min<int64_t>({s.x1, src.width(), target.x1 - ox});
    s.y1 = std::min<int64_t>({s.y1, src.height(), target.y1 - oy});
    if (s.empty()) return {};
    return {int(s.x0), int(s.y0), int(s.x0 + ox), int(s.y0 + oy), int(s.x1 - s.x0), int(s.y1 - s.y0)};
}

// round(v / 255) for v up to 255 * 255.
inline uint32_t div255(uint32_t v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

// Straight-alpha source-over of colour s with effective alpha fa (1..254) onto d.
inline uint32_t blendPixel(uint32_t d, uint32_t s, uint32_t fa) {
    const uint32_t ba = d >> 24;
    if (ba == 255) {  // the usual case on the table: the result stays opaque
        const uint32_t ia = 255 - fa;
        const uint32_t r = div255(((s >> 16) & 0xFF) * fa + ((d >> 16) & 0xFF) * ia);
        const uint32_t g = div255(((s >> 8) & 0xFF) * fa + ((d >> 8) & 0xFF) * ia);
        const uint32_t b = div255((s & 0xFF) * fa + (d & 0xFF) * ia);
        return 0xFF000000u | r << 16 | g << 8 | b;
    }
    if (ba == 0) return fa << 24 | (s & 0xFFFFFF);
    // Weights scaled by 255: the source's fa, the background's ba * (1 - fa).
    const uint32_t wf = fa * 255, wb = ba * (255 - fa), ra = wf + wb;
    auto channel = [&](int shift) {
        return (((s >> shift) & 0xFF) * wf + ((d >> shift) & 0xFF) * wb + ra / 2) / ra;
    };
    return div255(ra) << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

// Source-over at full strength; opaque and transparent source pixels, most of a card, skip the maths.
inline void drawOver(uint32_t& d, uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255)
        d = p;
    else if (a != 0)
        d = blendPixel(d, p, a);
}

void blendRow(uint32_t* d, const uint32_t* s, int n, uint32_t master) {
    if (master == 255) {
        for (int i = 0; i < n; ++i) drawOver(d[i], s[i]);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const uint32_t p = s[i], a = div255((p >> 24) * master);
        if (a != 0) d[i] = blendPixel(d[i], p, a);
    }
}

// Pixels of target that a stretched rectangle covers: those whose centre lies inside it.
Box coveredBox(const RectF& r, const Box& target) {
    auto lo = [](double edge, int64_t limit) {
        return int64_t(std::clamp(std::ceil(edge - 0.5), double(limit), 1e15));
    };
    auto hi = [](double edge, int64_t limit) {
        return int64_t(std::clamp(std::ceil(edge - 0.5), -1e15, double(limit)));
    };
    return {lo(r.left, target.x0), lo(r.top, target.y0), hi(r.right, target.x1), hi(r.bottom, target.y1)};
}

// Where destination pixel i (within [first, ...)) samples the source along one axis.
struct Axis {
    std::vector<int> i0, i1;    // neighbouring source indices
    std::vector<float> frac;    // weight of i1
};

Axis nearestAxis(int64_t first, int64_t n, double edge, double scale, int size) {
    Axis a;
    a.i0.resize(size_t(n));
    for (int64_t k = 0; k < n; ++k) {
        const double u = (double(first + k) + 0.5 - edge) * scale;
        a.i0[size_t(k)] = int(std::clamp(std::floor(u), 0.0, double(size - 1)));
    }
    return a;
}

Axis bilinearAxis(int64_t first, int64_t n, double edge, double scale, int size) {
    Axis a;
    a.i0.resize(size_t(n));
    a.i1.resize(size_t(n));
    a.frac.resize(size_t(n));
    for (int64_t k = 0; k < n; ++k) {
        const double u = (double(first + k) + 0.5 - edge) * scale - 0.5;
        const double f = std::floor(u);
        const int i = int(std::clamp(f, -1.0, double(size)));
        a.i0[size_t(k)] = std::clamp(i, 0, size - 1);
        a.i1[size_t(k)] = std::clamp(i + 1, 0, size - 1);
        a.frac[size_t(k)] = float(std::clamp(u - f, 0.0, 1.0));
    }
    return a;
}

inline uint8_t toByte(float v) { return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

// Premultiplied bilinear mix of four straight-alpha pixels, written or blended onto d.
inline uint32_t bilinearPixel(uint32_t d, uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, float fx,
                              float fy, bool blend) {
    const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    const uint32_t p[4] = {p00, p10, p01, p11};
    if ((p00 & p10 & p01 & p11) >> 24 == 255) {  // inside the picture: plain interpolation, opaque
        auto mix = [&](int shift) {
            return toByte(w[0] * float((p00 >> shift) & 0xFF) + w[1] * float((p10 >> shift) & 0xFF) +
                          w[2] * float((p01 >> shift) & 0xFF) + w[3] * float((p11 >> shift) & 0xFF));
        };
        return argb(255, mix(16), mix(8), mix(0));
    }
    float a = 0, r = 0, g = 0, b = 0;  // a in 0..255, colours premultiplied by a / 255
    for (int k = 0; k < 4; ++k) {
        const float wa = w[k] * float(p[k] >> 24);
        a += wa;
        r += wa * float((p[k] >> 16) & 0xFF);
        g += wa * float((p[k] >> 8) & 0xFF);
        b += wa * float(p[k] & 0xFF);
    }
    r /= 255;
    g /= 255;
    b /= 255;
    if (!blend) {
        if (a < 0.5f) return 0;
        const float un = 255 / a;
        return argb(toByte(a), toByte(r * un), toByte(g * un), toByte(b * un));
    }
    if (a < 0.5f) return d;
    // Premultiplied source-over: out = src + dst * (1 - srcAlpha).
    const float keep = 1 - a / 255, ba = float(d >> 24) * keep;
    const float oa = a + ba;
    const float dr = float((d >> 16) & 0xFF) * ba / 255, dg = float((d >> 8) & 0xFF) * ba / 255,
                db = float(d & 0xFF) * ba / 255;
    const float un = 255 / oa;
    return argb(toByte(oa), toByte((r + dr) * un), toByte((g + dg) * un), toByte((b + db) * un));
}

bool finite(const RectF& r) {
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

// A rectangle of the picture's own size is drawn unscaled, so cards stay crisp at 1:1.
bool unscaled(const RectF& r, int w, int h) {
    constexpr double tolerance = 1e-4;
    return std::fabs(r.width() - w) < tolerance && std::fabs(r.height() - h) < tolerance;
}

int64_t roundedCoord(double v) { return int64_t(std::floor(std::clamp(v, -1e15, 1e15) + 0.5)); }

}  // namespace

Rect Rect::intersect(const Rect& o) const {
    Box a = boxOf(*this), b = boxOf(o);
    Box c{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    if (c.empty()) return {};
    return {int(c.x0), int(c.y0), int(c.x1 - c.x0), int(c.y1 - c.y0)};
}

Rect Rect::unite(const Rect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    Box a = boxOf(*this), b = boxOf(o);
    Box c{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    constexpr int64_t maxInt = 0x7FFFFFFF;
    return {int(c.x0), int(c.y0), int(std::min(c.x1 - c.x0, maxInt)), int(std::min(c.y1 - c.y0, maxInt))};
}

Bitmap::Bitmap(int w, int h, uint32_t fill) { setSize(w, h, fill); }

void Bitmap::setSize(int w, int h, uint32_t fill) {
    if (w <= 0 || h <= 0) w = h = 0;
    w_ = w;
    h_ = h;
    px_.assign(size_t(w) * size_t(h), fill);
}

void Bitmap::resize(int w, int h, uint32_t fill) {
    if (w <= 0 || h <= 0) w = h = 0;
    if (w == w_ && h == h_) return;
    const int ow = w_, oh = h_;
    const int keepW = std::min(ow, w), keepH = std::min(oh, h);
    if (w <= ow) {
        // Rows move towards the front: first to last, each before its place is needed.
        for (int y = 0; y < keepH; ++y)
            std::memmove(px_.data() + size_t(y) * w, px_.data() + size_t(y) * ow, size_t(w) * sizeof(uint32_t));
        px_.resize(size_t(w) * size_t(h));
    } else {
        // Rows move towards the back: last to first.
        px_.resize(std::max(size_t(w) * size_t(h), px_.size()));
        for (int y = keepH - 1; y >= 0; --y) {
            uint32_t* to = px_.data() + size_t(y) * w;
            std::memmove(to, px_.data() + size_t(y) * ow, size_t(keepW) * sizeof(uint32_t));
            std::fill(to + keepW, to + w, fill);
        }
        px_.resize(size_t(w) * size_t(h));
    }
    w_ = w;
    h_ = h;
    for (int y = keepH; y < h; ++y) std::fill_n(row(y), w, fill);
}

void Bitmap::setSizeForOverwrite(int w, int h) {
    if (w <= 0 || h <= 0) w = h = 0;
    w_ = w;
    h_ = h;
    px_.resize(size_t(w) * size_t(h));
}

void Bitmap::fill(uint32_t p) { std::fill(px_.begin(), px_.end(), p); }

void Bitmap::fillRect(Rect r, uint32_t p) {
    r = r.intersect({0, 0, w_, h_});
    for (int y = r.y; y < r.bottom(); ++y) std::fill_n(row(y) + r.x, r.w, p);
}

void Bitmap::copyRect(const Bitmap& src, Rect srcRect, int dx, int dy) {
    if (&src == this) {  // overlapping source and destination: copy from a snapshot
        const Bitmap copy = src;
        copyRect(copy, srcRect, dx, dy);
        return;
    }
    const Blit b = clipBlit(src, srcRect, dx, dy, targetBox(w_, h_, nullptr));
    for (int y = 0; y < b.h; ++y)
        std::memcpy(row(b.dy + y) + b.dx, src.row(b.sy + y) + b.sx, size_t(b.w) * sizeof(uint32_t));
}

void Bitmap::drawBlended(const Bitmap& src, Rect srcRect, int dx, int dy, uint8_t masterAlpha, const Rect* clip) {
    if (masterAlpha == 0) return;
    if (&src == this) {
        const Bitmap copy = src;
        drawBlended(copy, srcRect, dx, dy, masterAlpha, clip);
        return;
    }
    const Blit b = clipBlit(src, srcRect, dx, dy, targetBox(w_, h_, clip));
    for (int y = 0; y < b.h; ++y) blendRow(row(b.dy + y) + b.dx, src.row(b.sy + y) + b.sx, b.w, masterAlpha);
}

void Bitmap::drawStretched(const Bitmap& src, RectF dst, Filter filter, bool blend, const Rect* clip) {
    if (src.empty() || empty() || !finite(dst) || !(dst.width() > 0 && dst.height() > 0)) return;
    if (&src == this) {
        const Bitmap copy = src;
        drawStretched(copy, dst, filter, blend, clip);
        return;
    }
    const Box target = targetBox(w_, h_, clip);
    if (unscaled(dst, src.w_, src.h_)) {
        const Blit b = clipBlit(src, {0, 0, src.w_, src.h_}, roundedCoord(dst.left), roundedCoord(dst.top), target);
        for (int y = 0; y < b.h; ++y) {
            uint32_t* d = row(b.dy + y) + b.dx;
            const uint32_t* s = src.row(b.sy + y) + b.sx;
            if (blend)
                blendRow(d, s, b.w, 255);
            else
                std::memcpy(d, s, size_t(b.w) * sizeof(uint32_t));
        }
        return;
    }

    const Box c = coveredBox(dst, target);
    if (c.empty()) return;
    const int64_t nx = c.x1 - c.x0, ny = c.y1 - c.y0;
    const double sx = src.w_ / dst.width(), sy = src.h_ / dst.height();
    if (filter == Filter::Nearest) {
        const Axis ax = nearestAxis(c.x0, nx, dst.left, sx, src.w_);
        const Axis ay = nearestAxis(c.y0, ny, dst.top, sy, src.h_);
        for (int64_t j = 0; j < ny; ++j) {
            uint32_t* d = row(int(c.y0 + j)) + c.x0;
            const uint32_t* s = src.row(ay.i0[size_t(j)]);
            for (int64_t i = 0; i < nx; ++i) {
                const uint32_t p = s[ax.i0[size_t(i)]];
                if (blend)
                    drawOver(d[i], p);
                else
                    d[i] = p;
            }
        }
        return;
    }
    const Axis ax = bilinearAxis(c.x0, nx, dst.left, sx, src.w_);
    const Axis ay = bilinearAxis(c.y0, ny, dst.top, sy, src.h_);
    for (int64_t j = 0; j < ny; ++j) {
        uint32_t* d = row(int(c.y0 + j)) + c.x0;
        const uint32_t* s0 = src.row(ay.i0[size_t(j)]);
        const uint32_t* s1 = src.row(ay.i1[size_t(j)]);
        const float fy = ay.frac[size_t(j)];
        for (int64_t i = 0; i < nx; ++i) {
            const int x0 = ax.i0[size_t(i)], x1 = ax.i1[size_t(i)];
            d[i] = bilinearPixel(d[i], s0[x0], s0[x1], s1[x0], s1[x1], ax.frac[size_t(i)], fy, blend);
        }
    }
}

void Bitmap::applyColourTables(const uint8_t red[256], const uint8_t green[256], const uint8_t blue[256]) {
    for (uint32_t& p : px_) p = argb(255, red[redOf(p)], green[greenOf(p)], blue[blueOf(p)]);
}

}  // namespace plat
