// SPDX-License-Identifier: GPL-3.0-or-later
#include "art/table_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/cards.h"
#include "art/suits.h"

namespace art {

namespace {

// The felt's colour: the colour tables of the blue and brown tables are made for it (blue must
// stay below 128 and red below 150, or their arithmetic wraps).
const Rgb FELT = {41 / 255.0, 90 / 255.0, 50 / 255.0};

// Relative brightness of the cloth over one repeat of FELT_TILE points, sampled at `scale`: soft
// mottling at a few scales, a grain of one value per pixel, and short fibres one point wide that
// wrap around the square's edges. The fibres lie where they lie at every scale.
struct Tile {
    int size;  // pixels
    std::vector<double> v;
    double at(int x, int y) const { return v[size_t(y) * size_t(size) + size_t(x)]; }
};

Tile feltTile(double scale) {
    const int n = scaledLength(FELT_TILE, scale);
    Tile t{n, std::vector<double>(size_t(n) * size_t(n))};
    const PeriodicNoise layers[] = {{FELT_TILE, 2, 11}, {FELT_TILE, 5, 12}, {FELT_TILE, 10, 13},
                                    {FELT_TILE, 20, 14}, {FELT_TILE, 50, 15}};
    const double weights[] = {0.012, 0.014, 0.014, 0.012, 0.010};
    Random grain(16);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double v = grain.gauss() * 0.016;
            const double px = (x + 0.5) / scale - 0.5, py = (y + 0.5) / scale - 0.5;
            for (int k = 0; k < 5; ++k) v += layers[k].at(px, py) * weights[k];
            t.v[size_t(y) * size_t(n) + size_t(x)] = v;
        }
    // The fibres draw on from where the grain of the 1x square ends, two numbers per pixel.
    Random rnd(16);
    for (int i = 0; i < 2 * FELT_TILE * FELT_TILE; ++i) rnd.next();
    const int across = std::max(1, int(std::lround(scale)));
    auto wrap = [n](double v) { return ((int(std::floor(v)) % n) + n) % n; };
    for (int f = 0; f < 260; ++f) {
        double x = rnd.range(0, FELT_TILE), y = rnd.range(0, FELT_TILE);
        double a = rnd.range(0, M_PI), len = rnd.range(3, 9);
        double shade = (rnd.uniform() < 0.55 ? 1 : -1) * rnd.range(0.015, 0.04);
        for (double s = 0; s < len; s += 0.5 / scale)
            for (int k = 0; k < across; ++k) {
                double fx = x + std::cos(a) * s, fy = y + std::sin(a) * s;
                if (across > 1) {  // side by side across the fibre's width of one point
                    const double off = (k + 0.5) / across - 0.5;
                    fx -= std::sin(a) * off;
                    fy += std::cos(a) * off;
                }
                t.v[size_t(wrap(fy * scale)) * size_t(n) + size_t(wrap(fx * scale))] += shade * 0.5;
            }
    }
    double mean = 0;
    for (double v : t.v) mean += v;
    mean /= double(n) * double(n);
    for (double& v : t.v) v -= mean;
    return t;
}

uint32_t opaque(double r, double g, double b) {
    auto c = [](double v) { return uint32_t(std::clamp(std::lround(v * 255), 0L, 255L)); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

}  // namespace

Canvas feltPart(int x0, int y0, int w, int h, int tileY, const FeltLight& light, double scale) {
    Canvas c(w, h, scale);
    const Tile t = feltTile(scale);
    // Green carries a little more of the texture than red and blue: cloth, not grey noise.
    auto cloth = [](double v, double k) {
        return opaque(FELT.r * k * (1 + v * 0.9), FELT.g * k * (1 + v), FELT.b * k * (1 + v * 0.85));
    };
    // Most of a large table lies beyond the light, where a pixel is its tile's colour.
    std::vector<uint32_t> unlit(t.v.size());
    for (size_t i = 0; i < t.v.size(); ++i) unlit[i] = cloth(t.v[i], 1);
    // Where the part's first pixel lies in the tiles' grid, in pixels.
    const double gridX = x0 * scale, gridY = (y0 - tileY) * scale;
    auto wrap = [&t](double v) { return ((int(std::floor(v)) % t.size) + t.size) % t.size; };
    std::vector<int> tileColumn(size_t(c.width()));
    for (int x = 0; x < c.width(); ++x) tileColumn[size_t(x)] = wrap(x + 0.5 + gridX);
    c.flush();
    for (int y = 0; y < c.height(); ++y) {
        uint32_t* row = c.row(y);
        const int ty = wrap(y + 0.5 + gridY);
        const double dy = ((y + 0.5) / scale + y0 - light.cy) / light.ry;
        for (int x = 0; x < c.width(); ++x) {
            const int tx = tileColumn[size_t(x)];
            double lit = 0;
            if (std::abs(dy) < 1) {
                double dx = ((x + 0.5) / scale + x0 - light.cx) / light.rx;
                double d = std::sqrt(dx * dx + dy * dy);
                lit = d < 1 ? light.strength * std::pow(std::cos(d * M_PI / 2), 2) : 0;
            }
            row[x] = lit == 0 ? unlit[size_t(ty) * size_t(t.size) + size_t(tx)] : cloth(t.at(tx, ty), 1 + lit);
        }
    }
    c.markDirty();
    return c;
}

Canvas felt(int w, int h, int tileY, const FeltLight& light, double scale) {
    return feltPart(0, 0, w, h, tileY, light, scale);
}

Canvas tableFelt(double scale) { return felt(TABLE_W, TABLE_H, TABLE_H - FELT_TILE, TABLE_LIGHT, scale); }

Canvas wideFelt(int w, int h, double scale) {
    FeltLight light = TABLE_LIGHT;
    light.cx = w / 2.0;
    return felt(w, h, TABLE_H - FELT_TILE, light, scale);
}

Canvas placeholder(int x, int y, int suit, double scale) {
    Canvas c = feltPart(x, y, CARD_W, CARD_H, TABLE_H - FELT_TILE, TABLE_LIGHT, scale);
    cairo_t* cr = c.cr();
    // A recessed rounded well with a light rim, like a spot pressed into the cloth.
    roundedRect(cr, 1, 1, CARD_W - 2, CARD_H - 2, 7);
    setColour(cr, {0, 0, 0}, 0.10);
    cairo_fill(cr);
    roundedRect(cr, 1.5, 1.5, CARD_W - 3, CARD_H - 3, 7);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, {1, 1, 1}, 0.22);
    cairo_stroke(cr);
    roundedRect(cr, 3.5, 3.5, CARD_W - 7, CARD_H - 7, 5);
    cairo_set_line_width(cr, 1);
    setColour(cr, {0, 0, 0}, 0.12);
    cairo_stroke(cr);
    const double cx = CARD_W / 2.0, cy = CARD_H / 2.0;
    if (suit >= 0) {
        suitPath(cr, suit, cx, cy, 52);
        setColour(cr, {1, 1, 1}, 0.15);
        cairo_fill(cr);
    } else {
        // The stock: a circular arrow, for turning the waste back over.
        const double r = 24, end = 1.6 * M_PI;
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColour(cr, {1, 1, 1}, 0.17);
        cairo_arc(cr, cx, cy, r, 0.2 * M_PI, end);
        cairo_stroke(cr);
        // The head points along the way round (clockwise), just past the arc's end.
        double ex = cx + std::cos(end) * r, ey = cy + std::sin(end) * r;
        double tx = -std::sin(end), ty = std::cos(end), nx = std::cos(end), ny = std::sin(end);
        cairo_move_to(cr, ex + tx * 11, ey + ty * 11);
        cairo_line_to(cr, ex + nx * 9 - tx * 2, ey + ny * 9 - ty * 2);
        cairo_line_to(cr, ex - nx * 9 - tx * 2, ey - ny * 9 - ty * 2);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    return c;
}

Canvas hoverHighlight(double scale) {
    Canvas c(CARD_W + 10, CARD_H + 10, scale);
    cairo_t* cr = c.cr();
    // Five one-pixel rings fading outwards make a glow exactly five pixels wide.
    cairo_set_line_width(cr, 1);
    for (int i = 5; i >= 1; --i) {
        double t = (i - 0.5) / 5;
        roundedRect(cr, 5 - i + 0.5, 5 - i + 0.5, CARD_W + 2 * i - 1, CARD_H + 2 * i - 1, 6 + i);
        setColour(cr, hex(0xFFD21F), 0.95 * std::pow(1 - t, 0.8));
        cairo_stroke(cr);
    }
    roundedRect(cr, 5, 5, CARD_W, CARD_H, 6);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
    return c;
}

Canvas dragShadow(double scale) {
    // The lifted card's outline moved down and right and softened only a little: a dense edge
    // hugging the card reads as a shadow on the felt, where a wide faint halo is lost in its grain.
    Canvas shape(CARD_W + 10, CARD_H + 10, scale);
    roundedRect(shape.cr(), 5, 6, CARD_W, CARD_H, 7);
    setColour(shape.cr(), {0, 0, 0});
    cairo_fill(shape.cr());
    Canvas c = shadowOf(shape, {0, 0, 0}, 0.78, 4);
    // Nothing over the card itself: the shadow only falls beside and below it.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(c.cr(), 0, 0, CARD_W, CARD_H);
    cairo_fill(c.cr());
    return c;
}

Canvas panelShadow(double scale) {
    Canvas shape(728, 543, scale);
    cairo_rectangle(shape.cr(), 15, 17, 696, 511);
    setColour(shape.cr(), {0, 0, 0});
    cairo_fill(shape.cr());
    return shadowOf(shape, {0, 0, 0}, 0.78, 14);
}

}  // namespace art
