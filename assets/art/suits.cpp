// SPDX-License-Identifier: GPL-3.0-or-later
#include "art/suits.h"

#include <cmath>

namespace art {

namespace {

// Each outline is drawn in a unit box: height 1 from y = -0.5 to 0.5, centred on x = 0.
constexpr double HEART_X = 0.95, SPADE_X = 0.92;

// Six curves run from the bottom tip up the left lobe, into the notch at (0, -0.3) and down the
// right lobe, each mirroring its partner across x = 0.
void heart(cairo_t* cr) {
    cairo_move_to(cr, 0, 0.5);
    cairo_curve_to(cr, -0.12, 0.36, -0.5, 0.12, -0.5, -0.16);
    cairo_curve_to(cr, -0.5, -0.38, -0.37, -0.5, -0.25, -0.5);
    cairo_curve_to(cr, -0.1, -0.5, 0, -0.41, 0, -0.3);
    cairo_curve_to(cr, 0, -0.41, 0.1, -0.5, 0.25, -0.5);
    cairo_curve_to(cr, 0.37, -0.5, 0.5, -0.38, 0.5, -0.16);
    cairo_curve_to(cr, 0.5, 0.12, 0.12, 0.36, 0, 0.5);
    cairo_close_path(cr);
}

// Four curves join the tips at (0, ±0.5) and (±0.37, 0), which is why suitWidth gives 0.74 h.
void diamond(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.095, -0.312, 0.219, -0.146, 0.37, 0);
    cairo_curve_to(cr, 0.219, 0.146, 0.095, 0.312, 0, 0.5);
    cairo_curve_to(cr, -0.095, 0.312, -0.219, 0.146, -0.37, 0);
    cairo_curve_to(cr, -0.219, -0.146, -0.095, -0.312, 0, -0.5);
    cairo_close_path(cr);
}

void spade(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.12, -0.34, 0.5, -0.15, 0.5, 0.08);
    cairo_curve_to(cr, 0.5, 0.24, 0.38, 0.32, 0.25, 0.32);
    cairo_curve_to(cr, 0.13, 0.32, 0.06, 0.26, 0.03, 0.19);
    cairo_curve_to(cr, 0.05, 0.35, 0.12, 0.46, 0.21, 0.5);
    cairo_line_to(cr, -0.21, 0.5);
    cairo_curve_to(cr, -0.12, 0.46, -0.05, 0.35, -0.03, 0.19);
    cairo_curve_to(cr, -0.06, 0.26, -0.13, 0.32, -0.25, 0.32);
    cairo_curve_to(cr, -0.38, 0.32, -0.5, 0.24, -0.5, 0.08);
    cairo_curve_to(cr, -0.5, -0.15, -0.12, -0.34, 0, -0.5);
    cairo_close_path(cr);
}

// Three lobes of radius 0.215 surround a smaller centre circle that fills the gap between them.
// The side lobes reach 0.27 + 0.215 = 0.485 on either side, which is why suitWidth gives 0.97 h.
void club(cairo_t* cr) {
    const double r = 0.215;
    const double centres[3][2] = {{0, -0.27}, {-0.27, 0.055}, {0.27, 0.055}};
    for (const auto& c : centres) {
        // A new sub-path keeps each circle from being joined to the previous point by a straight
        // line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, c[0], c[1], r, 0, 2 * M_PI);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0.0, 0.13, 0, 2 * M_PI);
    // The stem, wound the same way as the lobes so the union fills solid.
    cairo_move_to(cr, 0.045, 0.05);
    cairo_curve_to(cr, 0.06, 0.3, 0.12, 0.45, 0.21, 0.5);
    cairo_line_to(cr, -0.21, 0.5);
    cairo_curve_to(cr, -0.12, 0.45, -0.06, 0.3, -0.045, 0.05);
    cairo_close_path(cr);
}

}  // namespace

void suitPath(cairo_t* cr, int suit, double cx, double cy, double h, double angle) {
    // Only the transform is saved and restored. Cairo keeps the path outside that state, so the
    // outline stays in place for the caller to fill or stroke.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // The squash applied after this scale acts along the symbol's own width, even when the symbol
    // is turned.
    cairo_scale(cr, h, h);
    switch (suit) {
    case DIAMONDS: diamond(cr); break;
    case CLUBS: club(cr); break;
    case HEARTS:
        cairo_scale(cr, HEART_X, 1);
        heart(cr);
        break;
    // Any suit other than the three above, SPADES included, draws a spade.
    default:
        cairo_scale(cr, SPADE_X, 1);
        spade(cr);
        break;
    }
    cairo_restore(cr);
}

double suitWidth(int suit, double h) {
    switch (suit) {
    case DIAMONDS: return 0.74 * h;
    case CLUBS: return 0.97 * h;
    case HEARTS: return HEART_X * h;
    default: return SPADE_X * h;
    }
}

}  // namespace art
