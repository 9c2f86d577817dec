// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bitmap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/scale.h"

namespace plat {

namespace {

// Coordinates are carried in 64 bits while clipping so that no rectangle, however large or
// negative, can overflow before it has been cut down to the bitmaps involved.
struct Box {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // right and bottom exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

Box boxOf(const Rect& r) { return {r.x, r.y, int64_t(r.x) + r.w, int64_t(r.y) + r.h}; }
// A rectangle in points as the pixels it covers at scale s.
Box boxOf(const Rect& r, int s) {
    const Box b = boxOf(r);
    return {b.x0 * s, b.y0 * s, b.x1 * s, b.y1 * s};
}

// The part of a w x h pixel target that may be written: its bounds, cut by the optional clip
// (in points at scale s).
Box targetBox(int w, int h, const Rect* clip, int s = 1) {
    Box b{0, 0, w, h};
    if (clip) {
        Box c = boxOf(*clip, s);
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

// srcRect, dx and dy in src's pixels.
Blit clipBlit(const Bitmap& src, Box s, int64_t dx, int64_t dy, const Box& target) {
    const int64_t ox = dx - s.x0, oy = dy - s.y0;  // source to destination offset
    s.x0 = std::max<int64_t>({s.x0, 0, target.x0 - ox});
    s.y0 = std::max<int64_t>({s.y0, 0, target.y0 - oy});
    s.x1 = std::min<int64_t>({s.x1, src.pixelWidth(), target.x1 - ox});
    s.y1 = std::min<int64_t>({s.y1, src.pixelHeight(), target.y1 - oy});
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
        // Most of a card is opaque: eight opaque pixels at a time are a plain copy, a branch per
        // eight instead of one per pixel (the frame at the desktop's scale has four times as many).
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            const uint32_t all = s[i] & s[i + 1] & s[i + 2] & s[i + 3] & s[i + 4] & s[i + 5] & s[i + 6] & s[i + 7];
            if (all >> 24 == 255)
                std::memcpy(d + i, s + i, 8 * sizeof(uint32_t));
            else
                for (int k = i; k < i + 8; ++k) drawOver(d[k], s[k]);
        }
        for (; i < n; ++i) drawOver(d[i], s[i]);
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

// A picture's rows for writing: its pixels made its own once (a shared store is copied at the first
// write), then addressed without that check on every row of a drawing.
struct Rows {
    explicit Rows(Bitmap& b) : px(b.data()), stride(size_t(b.pixelWidth())) {}
    uint32_t* operator[](int64_t y) const { return px + size_t(y) * stride; }
    uint32_t* px;
    size_t stride;
};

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

namespace {
int64_t area(const Rect& r) { return r.empty() ? 0 : int64_t(r.w) * r.h; }
}  // namespace

std::vector<Rect> mergeRects(std::vector<Rect> rs) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < rs.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rs.size(); ++j) {
                const Rect u = rs[i].unite(rs[j]);
                const int64_t covered = area(rs[i]) + area(rs[j]) - area(rs[i].intersect(rs[j]));
                const int64_t waste = area(u) - covered;
                if (waste <= std::max<int64_t>(4096, covered / 4)) {
                    rs[i] = u;
                    rs.erase(rs.begin() + std::ptrdiff_t(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    return rs;
}

std::vector<Rect> subtractRects(const Rect& r, const std::vector<Rect>& cut) {
    std::vector<Rect> parts{r};
    for (const Rect& c : cut) {
        std::vector<Rect> next;
        for (const Rect& p : parts) {
            const Rect i = p.intersect(c);
            if (i.empty()) {
                next.push_back(p);
                continue;
            }
            const Rect pieces[] = {{p.x, p.y, p.w, i.y - p.y},                          // above
                                   {p.x, i.bottom(), p.w, p.bottom() - i.bottom()},     // below
                                   {p.x, i.y, i.x - p.x, i.h},                          // left
                                   {i.right(), i.y, p.right() - i.right(), i.h}};       // right
            for (const Rect& q : pieces)
                if (!q.empty()) next.push_back(q);
        }
        parts = std::move(next);
    }
    return parts;
}

namespace {

constexpr size_t HUGE_PAGE = size_t(2) << 20;

// Room for n pixels; capacity: what it holds. A store of a huge page or more (the splash, the
// window's frame, the table's base) takes whole huge pages: in 4 KB pages each such store costs
// hundreds of faults before the first frame (a thousand at scale 2), and rounded up it wastes
// less than half. A smaller one (a card at scale 3 or 4) stays on 4 KB pages: rounded up to a huge
// page, each card would take two or three times its size.
uint32_t* allocatePixels(size_t n, size_t& capacity) {
    size_t bytes = std::max<size_t>(n, 1) * sizeof(uint32_t);
    void* p = nullptr;
    if (bytes >= HUGE_PAGE) {
        bytes = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
        p = std::aligned_alloc(HUGE_PAGE, bytes);
        // Only advice: where the system has no huge page to give, 4 KB pages serve as before.
        if (p) madvise(p, bytes, MADV_HUGEPAGE);
    } else {
        p = std::malloc(bytes);
    }
    if (!p) throw std::bad_alloc();
    capacity = bytes / sizeof(uint32_t);
    return static_cast<uint32_t*>(p);
}

}  // namespace

Bitmap::Pixels::Pixels(const Pixels& o) noexcept : p_(o.p_), n_(o.n_), block_(o.block_) {
    if (block_) block_->owners.fetch_add(1, std::memory_order_relaxed);
}

Bitmap::Pixels::Pixels(Pixels&& o) noexcept
    : p_(std::exchange(o.p_, nullptr)), n_(std::exchange(o.n_, 0)), block_(std::exchange(o.block_, nullptr)) {}

Bitmap::Pixels& Bitmap::Pixels::operator=(const Pixels& o) noexcept {
    if (block_ != o.block_) {
        release();
        block_ = o.block_;
        p_ = o.p_;
        if (block_) block_->owners.fetch_add(1, std::memory_order_relaxed);
    }
    n_ = o.n_;
    return *this;
}

Bitmap::Pixels& Bitmap::Pixels::operator=(Pixels&& o) noexcept {
    if (this == &o) return *this;
    release();
    p_ = std::exchange(o.p_, nullptr);
    n_ = std::exchange(o.n_, 0);
    block_ = std::exchange(o.block_, nullptr);
    return *this;
}

Bitmap::Pixels::~Pixels() { release(); }

void Bitmap::Pixels::release() {
    // The last owner frees; acquire so that the other owners' reads are done before.
    if (block_ && block_->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        if (block_->release)
            block_->release();
        else
            std::free(block_->pixels);
        delete block_;
    }
    block_ = nullptr;
    p_ = nullptr;
}

void Bitmap::Pixels::reallocate(size_t n, size_t keep) {
    auto block = std::make_unique<Block>();
    block->pixels = allocatePixels(n, block->capacity);
    keep = std::min({keep, n, n_});
    if (keep) std::memcpy(block->pixels, p_, keep * sizeof(uint32_t));
    release();
    block_ = block.release();
    p_ = block_->pixels;
}

void Bitmap::Pixels::resize(size_t n, bool keep) {
    if (block_ && block_->owners.load(std::memory_order_acquire) > 1)
        reallocate(n, keep ? n : 0);  // the kept pixels become this copy's own
    else if (!block_ || n > block_->capacity)
        // Growing by at least half again, so a picture that grows a little at a time (the frame
        // under the grip) is not copied at every step.
        reallocate(std::max(n, n_ + n_ / 2), keep ? n_ : 0);
    n_ = n;
}

void Bitmap::Pixels::adopt(uint32_t* pixels, size_t n, std::function<void()> release) {
    auto block = std::make_unique<Block>();
    block->pixels = pixels;
    block->capacity = n;
    block->release = release ? std::move(release) : std::function<void()>([] {});
    this->release();
    block_ = block.release();
    p_ = pixels;
    n_ = n;
}

void Bitmap::Pixels::assign(size_t n, uint32_t fill) {
    if (!block_ || n > block_->capacity || block_->owners.load(std::memory_order_acquire) > 1) {
        release();
        n_ = 0;
        reallocate(n, 0);
    }
    n_ = n;
    std::fill_n(p_, n_, fill);
}

bool Bitmap::Pixels::operator==(const Pixels& o) const {
    return n_ == o.n_ && (n_ == 0 || p_ == o.p_ || std::memcmp(p_, o.p_, n_ * sizeof(uint32_t)) == 0);
}

Bitmap Bitmap::over(uint32_t* pixels, int w, int h, int scale, std::function<void()> release) {
    Bitmap b;
    b.setPixelSize(w, h, scale);
    b.px_.adopt(pixels, size_t(b.pixelWidth()) * size_t(b.pixelHeight()), std::move(release));
    return b;
}

Bitmap::Bitmap(int w, int h, uint32_t fill) { setSize(w, h, fill); }
Bitmap::Bitmap(int w, int h, uint32_t fill, int scale) { setSize(w, h, fill, scale); }

Bitmap::Bitmap(Bitmap&& o) noexcept
    : w_(std::exchange(o.w_, 0)), h_(std::exchange(o.h_, 0)), s_(std::exchange(o.s_, 1)), px_(std::move(o.px_)) {}

Bitmap& Bitmap::operator=(Bitmap&& o) noexcept {
    if (this == &o) return *this;
    w_ = std::exchange(o.w_, 0);
    h_ = std::exchange(o.h_, 0);
    s_ = std::exchange(o.s_, 1);
    px_ = std::move(o.px_);
    return *this;
}

void Bitmap::setPixelSize(int w, int h, int scale) {
    if (w <= 0 || h <= 0) w = h = 0;
    w_ = w;
    h_ = h;
    s_ = std::clamp(scale, 1, 4);
}

void Bitmap::setSize(int w, int h, uint32_t fill) { setSize(w, h, fill, drawScale()); }

void Bitmap::setSize(int w, int h, uint32_t fill, int scale) {
    setPixelSize(w, h, scale);
    px_.assign(size_t(pixelWidth()) * size_t(pixelHeight()), fill);
}

void Bitmap::resize(int w, int h, uint32_t fill) {
    if (w <= 0 || h <= 0) w = h = 0;
    if (w == w_ && h == h_) return;
    if (empty()) {
        setSize(w, h, fill);
        return;
    }
    // Rows are moved in pixels; w, h, ow, oh below are pixel counts.
    const int ow = pixelWidth(), oh = pixelHeight();
    w *= s_;
    h *= s_;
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
    w_ = w / s_;
    h_ = h / s_;
    for (int y = keepH; y < h; ++y) std::fill_n(row(y), w, fill);
}

void Bitmap::prefault() {
    if (empty()) return;
    const size_t bytes = size_t(pixelWidth()) * size_t(pixelHeight()) * sizeof(uint32_t);
    const auto at = reinterpret_cast<uintptr_t>(px_.data());
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (at + page - 1) & ~(page - 1), end = (at + bytes) & ~(page - 1);
    // Only advice: a kernel before 5.14 refuses it, and the pages come at the first touch as before.
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

void Bitmap::setSizeForOverwrite(int w, int h) { setSizeForOverwrite(w, h, drawScale()); }

void Bitmap::setSizeForOverwrite(int w, int h, int scale) {
    setPixelSize(w, h, scale);
    px_.resize(size_t(pixelWidth()) * size_t(pixelHeight()), false);
}

void Bitmap::setScale(int s) {
    s = std::clamp(s, 1, 4);
    const int pw = pixelWidth(), ph = pixelHeight();
    const int w = (pw + s - 1) / s, h = (ph + s - 1) / s;
    if (w * s == pw && h * s == ph) {
        w_ = w;
        h_ = h;
        s_ = s;
        return;
    }
    Bitmap padded(w, h, 0, s);
    for (int y = 0; y < ph; ++y) std::memcpy(padded.row(y), row(y), size_t(pw) * sizeof(uint32_t));
    *this = std::move(padded);
}

void Bitmap::fill(uint32_t p) { std::fill(px_.begin(), px_.end(), p); }

Rect Bitmap::toPixels(const Rect& r) const {
    const Rect c = r.intersect({0, 0, w_, h_});
    return {c.x * s_, c.y * s_, c.w * s_, c.h * s_};
}

void Bitmap::fillRect(Rect r, uint32_t p) {
    r = toPixels(r);
    if (r.empty()) return;
    const Rows to(*this);
    for (int y = r.y; y < r.bottom(); ++y) std::fill_n(to[y] + r.x, r.w, p);
}

namespace {
// src's rectangle (points, cut to src) on its own, at src's scale; (dx, dy) follow the cut.
Bitmap cropped(const Bitmap& src, Rect& srcRect, int& dx, int& dy) {
    const Rect r = srcRect.intersect({0, 0, src.width(), src.height()});
    dx += r.x - srcRect.x;
    dy += r.y - srcRect.y;
    srcRect = r;
    Bitmap out(r.w, r.h, 0, src.scale());
    out.copyRect(src, r, 0, 0);
    return out;
}
}  // namespace

void Bitmap::copyRect(const Bitmap& src, Rect srcRect, int dx, int dy) {
    if (&src == this) {  // overlapping source and destination: copy from a snapshot
        const Bitmap copy = src;
        copyRect(copy, srcRect, dx, dy);
        return;
    }
    if (src.s_ != s_) {  // drawn for another scale: resampled
        const Bitmap part = cropped(src, srcRect, dx, dy);
        drawStretched(part, {double(dx), double(dy), double(dx) + srcRect.w, double(dy) + srcRect.h}, Filter::Bilinear,
                      false);
        return;
    }
    const Blit b = clipBlit(src, boxOf(srcRect, s_), int64_t(dx) * s_, int64_t(dy) * s_,
                            targetBox(pixelWidth(), pixelHeight(), nullptr));
    if (b.empty()) return;
    const Rows to(*this);
    for (int y = 0; y < b.h; ++y)
        std::memcpy(to[b.dy + y] + b.dx, src.row(b.sy + y) + b.sx, size_t(b.w) * sizeof(uint32_t));
}

void Bitmap::drawBlended(const Bitmap& src, Rect srcRect, int dx, int dy, uint8_t masterAlpha, const Rect* clip) {
    if (masterAlpha == 0) return;
    if (&src == this) {
        const Bitmap copy = src;
        drawBlended(copy, srcRect, dx, dy, masterAlpha, clip);
        return;
    }
    if (src.s_ != s_) {
        Bitmap part = cropped(src, srcRect, dx, dy);
        if (masterAlpha != 255)
            for (uint32_t& p : part.px_) p = (p & 0xFFFFFFu) | div255((p >> 24) * masterAlpha) << 24;
        drawStretched(part, {double(dx), double(dy), double(dx) + srcRect.w, double(dy) + srcRect.h}, Filter::Bilinear,
                      true, clip);
        return;
    }
    const Blit b = clipBlit(src, boxOf(srcRect, s_), int64_t(dx) * s_, int64_t(dy) * s_,
                            targetBox(pixelWidth(), pixelHeight(), clip, s_));
    if (b.empty()) return;
    const Rows to(*this);
    for (int y = 0; y < b.h; ++y) blendRow(to[b.dy + y] + b.dx, src.row(b.sy + y) + b.sx, b.w, masterAlpha);
}

void Bitmap::drawStretched(const Bitmap& src, RectF dst, Filter filter, bool blend, const Rect* clip) {
    if (src.empty() || empty() || !finite(dst) || !(dst.width() > 0 && dst.height() > 0)) return;
    if (&src == this) {
        const Bitmap copy = src;
        drawStretched(copy, dst, filter, blend, clip);
        return;
    }
    // From here on in pixels: the destination's, and the source's own.
    if (s_ != 1) dst = {dst.left * s_, dst.top * s_, dst.right * s_, dst.bottom * s_};
    const int srcW = src.pixelWidth(), srcH = src.pixelHeight();
    const Box target = targetBox(pixelWidth(), pixelHeight(), clip, s_);
    if (unscaled(dst, srcW, srcH)) {
        const Blit b = clipBlit(src, {0, 0, srcW, srcH}, roundedCoord(dst.left), roundedCoord(dst.top), target);
        if (b.empty()) return;
        const Rows to(*this);
        for (int y = 0; y < b.h; ++y) {
            uint32_t* d = to[b.dy + y] + b.dx;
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
    const Rows to(*this);
    const int64_t nx = c.x1 - c.x0, ny = c.y1 - c.y0;
    const double sx = srcW / dst.width(), sy = srcH / dst.height();
    if (filter == Filter::Nearest) {
        const Axis ax = nearestAxis(c.x0, nx, dst.left, sx, srcW);
        const Axis ay = nearestAxis(c.y0, ny, dst.top, sy, srcH);
        for (int64_t j = 0; j < ny; ++j) {
            uint32_t* d = to[c.y0 + j] + c.x0;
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
    const Axis ax = bilinearAxis(c.x0, nx, dst.left, sx, srcW);
    const Axis ay = bilinearAxis(c.y0, ny, dst.top, sy, srcH);
    for (int64_t j = 0; j < ny; ++j) {
        uint32_t* d = to[c.y0 + j] + c.x0;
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

namespace {

AreaFilter::Axis areaAxis(int n, int m) {
    AreaFilter::Axis a;
    a.from = n;
    a.to = m;
    if (n <= 0 || m <= 0) return a;
    a.first.resize(size_t(m));
    a.weight.resize(size_t(m));
    const double step = double(n) / m;
    for (int i = 0; i < m; ++i) {
        const double lo = i * step, hi = std::min(double(n), (i + 1) * step);
        const int k0 = std::min(n - 1, int(std::floor(lo))), k1 = std::max(k0 + 1, std::min(n, int(std::ceil(hi))));
        a.first[size_t(i)] = k0;
        int total = 0;
        auto& w = a.weight[size_t(i)];
        for (int k = k0; k < k1; ++k) {
            const double cover = std::max(0.0, std::min(hi, k + 1.0) - std::max(lo, double(k)));
            w.push_back(uint16_t(std::lround(cover / (hi - lo) * 256)));
            total += w.back();
        }
        w.back() = uint16_t(std::max(0, int(w.back()) + 256 - total));  // the weights sum to exactly one
    }
    return a;
}

std::pair<int, int> areaSpan(const AreaFilter::Axis& a, int lo, int hi) {
    if (a.to <= 0) return {0, 0};
    const double step = double(a.from) / a.to;
    const int i0 = std::clamp(int(std::floor(lo / step)), 0, a.to);
    const int i1 = std::clamp(int(std::ceil(hi / step)), i0, a.to);
    return {i0, i1};
}

}  // namespace

AreaFilter::AreaFilter(int srcW, int srcH, int w, int h) : x_(areaAxis(srcW, w)), y_(areaAxis(srcH, h)) {}

Rect AreaFilter::reach(const Rect& r) const {
    const auto [x0, x1] = areaSpan(x_, r.x, r.right());
    const auto [y0, y1] = areaSpan(y_, r.y, r.bottom());
    return {x0, y0, x1 - x0, y1 - y0};
}

void AreaFilter::apply(const Bitmap& src, Bitmap& out, const Rect& area) const {
    const Rect r = area.intersect({0, 0, std::min(x_.to, out.pixelWidth()), std::min(y_.to, out.pixelHeight())});
    if (r.empty() || src.pixelWidth() < x_.from || src.pixelHeight() < y_.from) return;
    // Channels summed in 1/65536ths: 255 * 256 * 256 fits 32 bits.
    std::vector<uint32_t> acc(size_t(r.w) * 4);
    for (int y = r.y; y < r.bottom(); ++y) {
        std::fill(acc.begin(), acc.end(), 0u);
        const auto& wy = y_.weight[size_t(y)];
        for (size_t j = 0; j < wy.size(); ++j) {
            const uint32_t* s = src.row(y_.first[size_t(y)] + int(j));
            uint32_t* q = acc.data();
            for (int x = r.x; x < r.right(); ++x, q += 4) {
                uint32_t a = 0, red = 0, g = 0, b = 0;
                const auto& wx = x_.weight[size_t(x)];
                const uint32_t* p = s + x_.first[size_t(x)];
                for (size_t k = 0; k < wx.size(); ++k) {
                    const uint32_t v = p[k], w = wx[k];
                    a += (v >> 24) * w;
                    red += ((v >> 16) & 0xFF) * w;
                    g += ((v >> 8) & 0xFF) * w;
                    b += (v & 0xFF) * w;
                }
                q[0] += a * wy[j];
                q[1] += red * wy[j];
                q[2] += g * wy[j];
                q[3] += b * wy[j];
            }
        }
        uint32_t* d = out.row(y) + r.x;
        const uint32_t* q = acc.data();
        for (int x = 0; x < r.w; ++x, q += 4) {
            auto ch = [](uint32_t v) { return (v + 32768) >> 16; };
            d[x] = ch(q[0]) << 24 | ch(q[1]) << 16 | ch(q[2]) << 8 | ch(q[3]);
        }
    }
}

Bitmap AreaFilter::operator()(const Bitmap& src) const {
    Bitmap out;
    out.setSizeForOverwrite(x_.to, y_.to, 1);
    apply(src, out, {0, 0, x_.to, y_.to});
    return out;
}

}  // namespace plat
