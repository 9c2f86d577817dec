// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 32-bit pictures with straight (non-premultiplied) alpha, pixels 0xAARRGGBB.
//
// A picture's size and every coordinate its operations take are in points; each point is scale()
// pixels square (the draw scale when the picture was made, see platform/scale.h). Pictures of the
// same scale are copied and blended pixel for pixel; a picture of another scale is resampled. The
// raw accessors (data, row, pixel, setPixel) address the pixels themselves.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    Rect intersect(const Rect& o) const;
    Rect unite(const Rect& o) const;  // bounding box; an empty side is ignored
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const Rect&) const = default;
};

// Joins rectangles whose common bounding box wastes little, so no pixel is composed or copied
// twice for nothing and a moved card's old and new places become one rectangle.
std::vector<Rect> mergeRects(std::vector<Rect> rs);
// r less the rectangles in cut, as rectangles that do not overlap.
std::vector<Rect> subtractRects(const Rect& r, const std::vector<Rect>& cut);

// Floating-point rectangle as sprites use it: left, top, right, bottom.
struct RectF {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
    bool operator==(const RectF&) const = default;
};

enum class Filter { Nearest, Bilinear };

constexpr uint32_t argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}
constexpr uint8_t alphaOf(uint32_t p) { return p >> 24; }
constexpr uint8_t redOf(uint32_t p) { return (p >> 16) & 0xFF; }
constexpr uint8_t greenOf(uint32_t p) { return (p >> 8) & 0xFF; }
constexpr uint8_t blueOf(uint32_t p) { return p & 0xFF; }

class Bitmap {
public:
    Bitmap() = default;
    // w x h points at the draw scale.
    Bitmap(int w, int h, uint32_t fill = 0);
    Bitmap(int w, int h, uint32_t fill, int scale);
    // w x h points at scale over pixels that are not the picture's own (rows of w * scale pixels,
    // contents as they are): release is called once the last copy lets them go, or one of them
    // outgrows them. Writing through a copy gives that copy pixels of its own, as for any picture.
    static Bitmap over(uint32_t* pixels, int w, int h, int scale, std::function<void()> release);
    Bitmap(const Bitmap&) = default;
    Bitmap& operator=(const Bitmap&) = default;
    // The pixels go with a move, and so does the size: the picture moved from is empty, as a new
    // one is, never a size over no pixels.
    Bitmap(Bitmap&& o) noexcept;
    Bitmap& operator=(Bitmap&& o) noexcept;

    int width() const { return w_; }
    int height() const { return h_; }
    int scale() const { return s_; }
    int pixelWidth() const { return w_ * s_; }
    int pixelHeight() const { return h_ * s_; }
    bool empty() const { return w_ <= 0 || h_ <= 0; }
    uint32_t* data() { return px_.data(); }
    const uint32_t* data() const { return px_.data(); }
    uint32_t* row(int y) { return px_.data() + size_t(y) * size_t(pixelWidth()); }
    const uint32_t* row(int y) const { return px_.data() + size_t(y) * size_t(pixelWidth()); }
    uint32_t pixel(int x, int y) const { return px_[size_t(y) * size_t(pixelWidth()) + size_t(x)]; }
    void setPixel(int x, int y, uint32_t p) { px_[size_t(y) * size_t(pixelWidth()) + size_t(x)] = p; }

    // A fresh picture of w x h points at the draw scale (or the scale given).
    void setSize(int w, int h, uint32_t fill = 0);
    void setSize(int w, int h, uint32_t fill, int scale);
    // The new size with the pixels kept where they fit, the rest filled; in place, so a picture
    // that changes size often reuses its memory. The scale stays (an empty picture takes the draw
    // scale).
    void resize(int w, int h, uint32_t fill = 0);
    // The new size for a picture about to be painted over whole: the pixels are left as they fall.
    void setSizeForOverwrite(int w, int h);
    void setSizeForOverwrite(int w, int h, int scale);
    // For a picture about to be written whole (a decoded file): the pages of its pixels are mapped
    // in now, in one call, rather than faulted in one at a time as they are first written, which
    // on a virtual machine costs microseconds a page (a picture the size of the splash, a
    // millisecond before the first frame).
    void prefault();
    // The same pixels read as a picture drawn at scale s: pixelWidth() / s points wide, rounded up
    // (the pixels a partial point adds are transparent).
    void setScale(int s);
    void fill(uint32_t p);
    void fillRect(Rect r, uint32_t p);  // plain store, clipped

    // Plain copy (alpha copied as is) of src's rectangle srcRect to (dx, dy), clipped.
    void copyRect(const Bitmap& src, Rect srcRect, int dx, int dy);
    void copyFrom(const Bitmap& src, int dx, int dy) { copyRect(src, {0, 0, src.w_, src.h_}, dx, dy); }

    // Source-over blend of src's rectangle at (dx, dy), clipped to this bitmap and to clip (if given).
    // masterAlpha scales the source's alpha.
    void drawBlended(const Bitmap& src, Rect srcRect, int dx, int dy, uint8_t masterAlpha = 255,
                     const Rect* clip = nullptr);
    void drawBlended(const Bitmap& src, int dx, int dy) { drawBlended(src, {0, 0, src.w_, src.h_}, dx, dy); }

    // src stretched into dst (real coordinates, pixel centres sampled), blended or copied, clipped.
    void drawStretched(const Bitmap& src, RectF dst, Filter filter, bool blend, const Rect* clip = nullptr);

    // Every pixel becomes opaque with red[r], green[g], blue[b] of the old pixel.
    void applyColourTables(const uint8_t red[256], const uint8_t green[256], const uint8_t blue[256]);

    // PNG files. load throws plat::Error naming the file on failure. At a draw scale s above 1 the
    // picture drawn for that scale is read where there is one (the file of the same name in the
    // folder's "@2" twin at 2: pictures@2/042.png for pictures/042.png), else the file itself at
    // scale 1.
    static Bitmap loadPng(const std::string& path);
    // Several files decoded side by side on the machine's cores; throws for the first bad file in
    // the list's order.
    static std::vector<Bitmap> loadPngs(const std::vector<std::string>& paths);
    bool savePng(const std::string& path) const;

    bool operator==(const Bitmap&) const = default;

private:
    // The pixels. A resize leaves what it adds as it falls (every resize but setSizeForOverwrite
    // fills them), so a frame or a decoded picture about to be written whole is not written twice.
    // A copy shares the block until one side writes: a picture handed to many sprites, or kept in
    // the picture list and on the table, is held once. Every writing access (the non-const ones)
    // first takes a block of its own if it shares one. Large stores lie on huge pages: first
    // touching a 4 KB page costs a fault, tens of microseconds on a virtual machine, and a frame at
    // scale 2 is thousands of them.
    class Pixels {
    public:
        Pixels() = default;
        Pixels(const Pixels& o) noexcept;
        Pixels(Pixels&& o) noexcept;
        Pixels& operator=(const Pixels& o) noexcept;
        Pixels& operator=(Pixels&& o) noexcept;
        ~Pixels();

        uint32_t* data() {
            own();
            return p_;
        }
        const uint32_t* data() const { return p_; }
        size_t size() const { return n_; }
        uint32_t& operator[](size_t i) { return data()[i]; }
        uint32_t operator[](size_t i) const { return p_[i]; }
        uint32_t* begin() { return data(); }
        uint32_t* end() { return data() + n_; }
        // The first min(n, size()) pixels kept (none unless `keep`); the memory is kept when n shrinks.
        void resize(size_t n, bool keep = true);
        // Over pixels that are not the block's own.
        void adopt(uint32_t* pixels, size_t n, std::function<void()> release);
        void assign(size_t n, uint32_t fill);
        bool operator==(const Pixels& o) const;

    private:
        struct Block {
            std::atomic<uint32_t> owners{1};
            size_t capacity = 0;  // pixels
            uint32_t* pixels = nullptr;
            std::function<void()> release;  // for pixels that are not the block's own
        };
        // Makes the block this one's alone before a write.
        void own() {
            if (block_ && block_->owners.load(std::memory_order_acquire) > 1) unshare();
        }
        // A block of at least n pixels, the first `keep` of the old ones copied.
        void reallocate(size_t n, size_t keep);
        void unshare() { reallocate(n_, n_); }
        void release();

        uint32_t* p_ = nullptr;
        size_t n_ = 0;
        Block* block_ = nullptr;  // the store p_ lies in, with its owners' count
    };

    void setPixelSize(int w, int h, int scale);  // w x h points at scale, contents as they fall
    Rect toPixels(const Rect& r) const;  // clipped to the picture

    int w_ = 0, h_ = 0, s_ = 1;
    Pixels px_;
};

// Where the picture drawn at scale s lies: FOLDER@<s>/NAME for FOLDER/NAME; empty without a folder.
std::string scaledPicturePath(const std::string& path, int s);

// An area filter from a picture's pixels (srcW x srcH) down to w x h pixels: each output pixel is
// the average of the source pixels under it, each weighted by how much of it lies inside. It turns
// a frame composed at a whole scale into the window's pixels at a fractional one.
class AreaFilter {
public:
    AreaFilter() = default;
    AreaFilter(int srcW, int srcH, int w, int h);
    // The output pixels that the source pixel rectangle r reaches.
    Rect reach(const Rect& r) const;
    // out's pixel rectangle r (out is w x h pixels) filtered from src's pixels.
    void apply(const Bitmap& src, Bitmap& out, const Rect& r) const;
    // All of src, as a picture of w x h pixels at scale 1.
    Bitmap operator()(const Bitmap& src) const;

    struct Axis {
        std::vector<int> first;                      // first source pixel of each output pixel
        std::vector<std::vector<uint16_t>> weight;   // from there on, in 1/256ths summing to 256
        int from = 0, to = 0;
    };

private:
    Axis x_, y_;
};

}  // namespace plat
