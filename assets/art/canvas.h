// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers over cairo shared by every picture generator: an owned ARGB surface, colours, rounded
// shapes, text set in the installed Liberation/DejaVu faces, blurs for shadows and glows, and a
// deterministic random source so the generated art is the same on every build.
#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace art {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// 0xRRGGBB.
constexpr Rgb hex(uint32_t v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black

// The pixel length of `points` drawn at `scale`.
int scaledLength(double points, double scale);

// An ARGB32 picture with its drawing context. Moves, never copies. It is designed in points and
// drawn at `scale` pixels per point: its surface is scaledLength(width) x scaledLength(height)
// pixels, and every drawing call, source surface and clip speaks points.
class Canvas {
public:
    Canvas(int width, int height, double scale = 1.0);
    // A clear canvas of the same size and scale as `like`.
    static Canvas sized(const Canvas& like) { return Canvas(like.pw_, like.ph_, like.scale_); }
    ~Canvas();
    Canvas(Canvas&& o) noexcept;
    Canvas& operator=(Canvas&& o) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // In pixels.
    int width() const { return w_; }
    int height() const { return h_; }
    double scale() const { return scale_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return s_; }

    // Pixel access in cairo's premultiplied 0xAARRGGBB; call flush() before and markDirty() after.
    uint32_t* row(int y);
    int stride() const;
    void flush() { cairo_surface_flush(s_); }
    void markDirty() { cairo_surface_mark_dirty(s_); }

    // Draws another canvas (or a part of it) at (x, y), source-over.
    void paint(const Canvas& src, double x, double y, double alpha = 1.0);
    // The w x h part of this canvas at (x, y) as a new canvas; all in points.
    Canvas crop(int x, int y, int w, int h) const;

    // PNG with straight alpha (cairo un-premultiplies when writing). Throws on failure.
    void savePng(const std::string& path) const;
    // The same, stored without compression or row filters: a larger file that decodes at the speed
    // of a copy, for the picture the game shows first.
    void saveUncompressedPng(const std::string& path) const;

private:
    int pw_ = 0, ph_ = 0;  // points
    double scale_ = 1;
    int w_ = 0, h_ = 0;    // pixels
    cairo_surface_t* s_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// Pixels per point of the surface cr draws on (1 for a vector surface).
double scaleOf(cairo_t* cr);

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// A linear gradient from (x0, y0) to (x1, y1) through the stops, set as the source.
struct Stop {
    double offset;
    Rgb colour;
    double alpha = 1.0;
};
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
// A vertical gradient from top colour to bottom colour over [y0, y1], set as the source.
void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);

// Text. Families are fontconfig names; xScale < 1 narrows the face (for wide numerals like "10").
struct Font {
    const char* family = "Liberation Sans";
    bool bold = false;
    double size = 13;  // em size in pixels
    double xScale = 1.0;
    bool italic = false;
};
enum class Align { Left, Centre, Right };

void selectFont(cairo_t* cr, const Font& f);
// Ink box of the text as set with f: x bearing, y bearing, width, height.
cairo_text_extents_t measure(cairo_t* cr, const Font& f, const std::string& text);
// Adds the text's outline to the path so that its ink box is aligned to x (per align) and its ink
// is centred on cy vertically (numerals and capitals centre exactly).
void textPathCentred(cairo_t* cr, const Font& f, const std::string& text, double x, double cy,
                     Align align = Align::Centre);
// Adds the text with its baseline at y.
void textPathBaseline(cairo_t* cr, const Font& f, const std::string& text, double x, double y,
                      Align align = Align::Left);
// The em size at which the font's capital "H" is capHeight pixels high.
double sizeForCapHeight(const Font& f, double capHeight);

// Gaussian-like blur (three box passes) of every channel, in place; radius in points.
void blur(Canvas& c, double radius);
// A blurred copy of the canvas's alpha filled with colour: the shadow or glow of its shape.
Canvas shadowOf(const Canvas& shape, Rgb colour, double opacity, double radius);

// Deterministic random numbers (xorshift), so every build draws the same art.
class Random {
public:
    explicit Random(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next();
    double uniform();                      // [0, 1)
    double range(double lo, double hi);    // [lo, hi)
    double gauss();                        // mean 0, deviation 1
    int below(int n);                      // 0..n-1

private:
    uint64_t s_;
};

// A tileable smooth noise of period p pixels (p divides the tile size), values in [-1, 1].
class PeriodicNoise {
public:
    PeriodicNoise(int period, int cells, uint64_t seed);
    double at(double x, double y) const;

private:
    int period_, cells_;
    double lattice_[64][64];
};

}  // namespace art
