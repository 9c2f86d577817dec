// SPDX-License-Identifier: GPL-3.0-or-later
#include "art/canvas.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace art {

// Plain linear interpolation per channel with no clamping: t = 0 gives a, t = 1 gives b, and
// mix(black, white, 0.25) is a quarter grey.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

// std::lround rounds halves away from zero: 63 points at scale 1.5 is 94.5, giving 95 pixels.
int scaledLength(double points, double scale) { return int(std::lround(points * scale)); }

// The size in points is kept for sized() and crop(); the surface is allocated at the pixel size.
Canvas::Canvas(int width, int height, double scale)
    : pw_(width), ph_(height), scale_(scale), w_(scaledLength(width, scale)), h_(scaledLength(height, scale)) {
    s_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
    // Set before the context exists, which takes the surface's transform when it is made.
    if (scale != 1) cairo_surface_set_device_scale(s_, scale, scale);
    cr_ = cairo_create(s_);
    // cairo_create on a failed surface gives a context in an error state, so this one check covers
    // both.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo: cannot create a surface");
    // Text as outlines with grey anti-aliasing and no hinting: the same pixels on every machine.
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, fo);
    cairo_font_options_destroy(fo);
}

Canvas::~Canvas() {
    // The null checks let a moved-from canvas be destroyed.
    if (cr_) cairo_destroy(cr_);
    if (s_) cairo_surface_destroy(s_);
}

// The source is left holding null handles, so its destructor frees nothing.
Canvas::Canvas(Canvas&& o) noexcept
    : pw_(o.pw_), ph_(o.ph_), scale_(o.scale_), w_(o.w_), h_(o.h_), s_(std::exchange(o.s_, nullptr)),
      cr_(std::exchange(o.cr_, nullptr)) {}

Canvas& Canvas::operator=(Canvas&& o) noexcept {
    // Without this check a self-move would free the surface it is about to keep.
    if (this != &o) {
        if (cr_) cairo_destroy(cr_);
        if (s_) cairo_surface_destroy(s_);
        pw_ = o.pw_;
        ph_ = o.ph_;
        scale_ = o.scale_;
        w_ = o.w_;
        h_ = o.h_;
        s_ = std::exchange(o.s_, nullptr);
        cr_ = std::exchange(o.cr_, nullptr);
    }
    return *this;
}

uint32_t* Canvas::row(int y) {
    // The stride is in bytes and may exceed width * 4, so rows are found through it rather than
    // through width(). y must lie in [0, height()); nothing checks it.
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s_) + size_t(y) * stride());
}

int Canvas::stride() const { return cairo_image_surface_get_stride(s_); }

void Canvas::paint(const Canvas& src, double x, double y, double alpha) {
    cairo_save(cr_);
    // The source surface carries its device scale, so x and y are in points; save/restore keep
    // this source from leaking into later drawing.
    cairo_set_source_surface(cr_, src.s_, x, y);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas out(w, h, scale_);
    // SOURCE copies pixels, alpha included, instead of compositing; offsetting by -x, -y brings
    // point (x, y) to the new origin. OVER is restored so later drawing on the copy composites
    // normally.
    cairo_set_operator(out.cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(out.cr_, s_, -x, -y);
    cairo_paint(out.cr_);
    cairo_set_operator(out.cr_, CAIRO_OPERATOR_OVER);
    return out;
}

void Canvas::savePng(const std::string& path) const {
    // Flushing makes pending drawing and direct pixel writes reach the image before it is encoded.
    cairo_surface_flush(s_);
    if (cairo_surface_write_to_png(s_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

void Canvas::saveUncompressedPng(const std::string& path) const {
    cairo_surface_flush(s_);
    const auto* data = cairo_image_surface_get_data(s_);
    const int stride = cairo_image_surface_get_stride(s_);
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride))[x];
    };
    bool opaque = true;
    // The scan stops at the first pixel with alpha below 255; a fully opaque picture is stored as
    // RGB, a quarter fewer bytes.
    for (int y = 0; y < h_ && opaque; ++y)
        for (int x = 0; x < w_ && opaque; ++x) opaque = pixel(x, y) >> 24 == 0xFF;
    const int channels = opaque ? 3 : 4;
    std::vector<uint8_t> rows(size_t(w_) * size_t(h_) * size_t(channels));
    uint8_t* out = rows.data();
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const uint32_t p = pixel(x, y), a = p >> 24;
            // Un-premultiplies with rounding: a = 128 and c = 64 give (16320 + 64) / 128 = 128. A
            // fully transparent pixel has no colour and becomes 0.
            auto straight = [a](uint32_t c) { return uint8_t(a == 0 ? 0 : (c * 255 + a / 2) / a); };
            *out++ = straight(p >> 16 & 0xFF);
            *out++ = straight(p >> 8 & 0xFF);
            *out++ = straight(p & 0xFF);
            if (!opaque) *out++ = uint8_t(a);
        }

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by longjmp back to this setjmp; either way the structs and the file
    // are released before throwing.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, file);
    // Level 0 with no row filter stores the bytes as they are.
    png_set_compression_level(png, 0);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(w_), png_uint_32(h_), 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < h_; ++y) png_write_row(png, rows.data() + size_t(y) * size_t(w_) * size_t(channels));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // fclose can fail while writing buffered data, so its result is checked too.
    if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

double scaleOf(cairo_t* cr) {
    double sx = 1, sy = 1;
    // Only the horizontal scale is returned; Canvas sets both to the same value.
    cairo_surface_get_device_scale(cairo_get_target(cr), &sx, &sy);
    return sx;
}

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side so opposite corners never overlap: w = 10 with
    // r = 8 draws r = 5.
    r = std::min({r, w / 2, h / 2});
    // new_sub_path keeps any current point from being joined to the first arc; the arcs then run
    // clockwise from the top-right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    // A unit circle under this scale becomes the ellipse; cairo keeps the path in device space, so
    // it survives the restore and a later stroke uses the unscaled line width.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const Stop& s : stops) cairo_pattern_add_color_stop_rgba(p, s.offset, s.colour.r, s.colour.g, s.colour.b, s.alpha);
    cairo_set_source(cr, p);
    // The context holds its own reference, so releasing the pattern here keeps the source intact.
    cairo_pattern_destroy(p);
}

void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    setLinear(cr, 0, y0, 0, y1, {{0, top, alpha}, {1, bottom, alpha}});
}

void selectFont(cairo_t* cr, const Font& f) {
    cairo_select_font_face(cr, f.family, f.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           f.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t m;
    // Only x is stretched by xScale: at xScale 0.8 a face of size 20 is 16 wide per em.
    cairo_matrix_init_scale(&m, f.size * f.xScale, f.size);
    cairo_set_font_matrix(cr, &m);
}

cairo_text_extents_t measure(cairo_t* cr, const Font& f, const std::string& text) {
    // Save/restore keep f from staying selected on the caller's context.
    cairo_save(cr);
    selectFont(cr, f);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    return e;
}

// x_bearing is the gap from the origin to the ink's left edge; subtracting it puts the ink's left
// edge at x, or half or all of its width before x for centre and right.
static double alignedX(const cairo_text_extents_t& e, double x, Align align) {
    switch (align) {
    case Align::Left: return x - e.x_bearing;
    case Align::Centre: return x - e.x_bearing - e.width / 2;
    case Align::Right: return x - e.x_bearing - e.width;
    }
    // Reached only for a value outside the three enumerators.
    return x;
}

void textPathCentred(cairo_t* cr, const Font& f, const std::string& text, double x, double cy, Align align) {
    cairo_text_extents_t e = measure(cr, f, text);
    cairo_save(cr);
    selectFont(cr, f);
    // y_bearing is the negative rise of the ink top above the baseline, so a capital 20 high with
    // bearing -20 gets its baseline at cy + 10 and its ink from cy - 10 to cy + 10.
    cairo_move_to(cr, alignedX(e, x, align), cy - e.y_bearing - e.height / 2);
    cairo_text_path(cr, text.c_str());
    cairo_restore(cr);
}

void textPathBaseline(cairo_t* cr, const Font& f, const std::string& text, double x, double y, Align align) {
    cairo_text_extents_t e = measure(cr, f, text);
    cairo_save(cr);
    selectFont(cr, f);
    // Aligns by advance width rather than by ink.
    double left = align == Align::Left ? x : align == Align::Centre ? x - e.x_advance / 2 : x - e.x_advance;
    cairo_move_to(cr, left, y);
    cairo_text_path(cr, text.c_str());
    cairo_restore(cr);
}

double sizeForCapHeight(const Font& f, double capHeight) {
    // A small canvas gives a context with the same font options as real drawing; the size f
    // carries is ignored.
    Canvas probe(4, 4);
    Font unit = f;
    unit.size = 100;
    cairo_text_extents_t e = measure(probe.cr(), unit, "H");
    // Ink height grows linearly with size: a capital 72 high at size 100 asks for 100 * 20 / 72 ≈
    // 27.8 when capHeight is 20.
    return 100 * capHeight / e.height;
}

// Running-sum box passes over one channel of premultiplied pixels, w x h, row after row.
static void boxPassRows(std::vector<double>& ch, int w, int h, int r) {
    // A separate output row, because the running sum still needs the original values behind
    // position i.
    std::vector<double> out(static_cast<size_t>(w));
    for (int l = 0; l < h; ++l) {
        double* line = ch.data() + size_t(l) * w;
        double sum = 0;
        // Primes the window for position 0; samples past either end count as 0, so edges fade.
        // With r = 1, out[0] = (0 + line[0] + line[1]) / 3.
        for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < w) ? line[i] : 0;
        for (int i = 0; i < w; ++i) {
            out[i] = sum / (2 * r + 1);
            // Slides the window: takes in the sample r + 1 ahead and drops the one r behind.
            int add = i + r + 1, drop = i - r;
            if (add < w) sum += line[add];
            if (drop >= 0) sum -= line[drop];
        }
        std::copy(out.begin(), out.end(), line);
    }
}

// The same down the columns, with the same sums in the same order, but sweeping whole rows at a
// time so that a large picture is read in the order it lies in memory.
static void boxPassColumns(std::vector<double>& ch, std::vector<double>& out, int w, int h, int r) {
    // One running sum per column, all advanced a row at a time.
    std::vector<double> sum(size_t(w), 0.0);
    auto row = [&](int y) { return ch.data() + size_t(y) * w; };
    for (int i = -r; i <= r; ++i)
        for (int x = 0; x < w; ++x) sum[x] += (i >= 0 && i < h) ? row(i)[x] : 0;
    for (int y = 0; y < h; ++y) {
        double* o = out.data() + size_t(y) * w;
        const int add = y + r + 1, drop = y - r;
        for (int x = 0; x < w; ++x) {
            o[x] = sum[x] / (2 * r + 1);
            if (add < h) sum[x] += row(add)[x];
            if (drop >= 0) sum[x] -= row(drop)[x];
        }
    }
    // The result ends up in ch and the old buffer comes back as scratch for the next pass.
    ch.swap(out);
}

void blur(Canvas& c, double radius) {
    if (radius <= 0) return;
    int w = c.width(), h = c.height();
    // Three box passes of this width approximate a gaussian of deviation ~radius/2.
    int r = std::max(1, int(std::lround(radius * c.scale() / 2)));
    c.flush();
    // A channel that is empty throughout (the colour of a black shadow) stays empty, and is left
    // out: at a large scale the buffers, not the sums, cost the time.
    bool used[4] = {false, false, false, false};
    // Channel k is bits 8k to 8k + 7: 0 is blue, 1 green, 2 red and 3 alpha in cairo's 0xAARRGGBB.
    for (int y = 0; y < h; ++y) {
        const uint32_t* p = c.row(y);
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k) used[k] = used[k] || ((p[x] >> (8 * k)) & 0xFF) != 0;
    }
    std::vector<double> chans[4], scratch;
    for (int k = 0; k < 4; ++k) {
        if (!used[k]) continue;
        chans[k].resize(size_t(w) * h);
        for (int y = 0; y < h; ++y) {
            const uint32_t* p = c.row(y);
            for (int x = 0; x < w; ++x) chans[k][size_t(y) * w + x] = (p[x] >> (8 * k)) & 0xFF;
        }
        scratch.resize(chans[k].size());
        for (int pass = 0; pass < 3; ++pass) {
            boxPassRows(chans[k], w, h, r);
            boxPassColumns(chans[k], scratch, w, h, r);
        }
    }
    // Skipped channels read as 0, which they held throughout.
    auto value = [&](int k, size_t i) { return used[k] ? std::lround(chans[k][i]) : 0L; };
    for (int y = 0; y < h; ++y) {
        uint32_t* p = c.row(y);
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            uint32_t a = std::clamp<long>(value(3, i), 0, 255);
            uint32_t px = a << 24;
            for (int k = 0; k < 3; ++k) {
                // Colour is capped at alpha so every pixel stays a valid premultiplied value after
                // rounding.
                uint32_t v = std::clamp<long>(value(k, i), 0, a);
                px |= v << (8 * k);
            }
            p[x] = px;
        }
    }
    c.markDirty();
}

Canvas shadowOf(const Canvas& shape, Rgb colour, double opacity, double radius) {
    // A clear canvas of shape's size and scale; the colour passes only where shape has alpha, so
    // shape's own colours play no part.
    Canvas out = Canvas::sized(shape);
    setColour(out.cr(), colour, opacity);
    cairo_mask_surface(out.cr(), shape.surface(), 0, 0);
    blur(out, radius);
    return out;
}

uint64_t Random::next() {
    // Xorshift with shifts 13, 7 and 17; a state of 0 would stay 0.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
}

// The top 53 bits times 2^-53 give a double in [0, 1) whose steps are all exactly representable.
double Random::uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }

double Random::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

double Random::gauss() {
    // u is kept above 0 so log never sees 0; Box-Muller turns two uniform numbers into one normal
    // value.
    double u = std::max(uniform(), 1e-12), v = uniform();
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
}

// n must be positive; the 64-bit value is reduced modulo n.
int Random::below(int n) { return int(next() % uint64_t(n)); }

// cells is capped at 64 to fit lattice_; the whole 64 x 64 table is filled either way, so a seed
// gives the same values whatever cells is.
PeriodicNoise::PeriodicNoise(int period, int cells, uint64_t seed) : period_(period), cells_(std::min(cells, 64)) {
    Random rnd(seed);
    for (auto& row : lattice_)
        for (double& v : row) v = rnd.range(-1, 1);
}

double PeriodicNoise::at(double x, double y) const {
    // Position in cell units: with period 200 and 8 cells, x = 30 gives fx = 1.2, cell 1, tx =
    // 0.2.
    double fx = x / period_ * cells_, fy = y / period_ * cells_;
    double ix = std::floor(fx), iy = std::floor(fy);
    double tx = fx - ix, ty = fy - iy;
    // Wraps an index into [0, cells) for negatives too: -1 with 8 cells gives 7, so the noise
    // repeats every period along both axes.
    auto wrap = [this](double i) { return int(((long(i) % cells_) + cells_) % cells_); };
    int x0 = wrap(ix), x1 = wrap(ix + 1), y0 = wrap(iy), y1 = wrap(iy + 1);
    // Smoothstep: 0.2 becomes 0.104, and the slope is zero at cell borders, so no creases show.
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    tx = smooth(tx);
    ty = smooth(ty);
    // A bilinear blend of four corner values, each in [-1, 1], so the result stays in that range.
    double a = lattice_[y0][x0] + (lattice_[y0][x1] - lattice_[y0][x0]) * tx;
    double b = lattice_[y1][x0] + (lattice_[y1][x1] - lattice_[y1][x0]) * tx;
    return a + (b - a) * ty;
}

}  // namespace art
