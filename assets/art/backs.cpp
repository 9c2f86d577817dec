// SPDX-License-Identifier: GPL-3.0-or-later
// The sixteen card backs: one white-bordered card each, with its own pattern and colour, so that
// any two of them differ at a glance even as the small preview of the settings panel.
#include <cmath>

#include "art/cards.h"
#include "art/suits.h"

namespace art {

namespace {

// The inner panel sits 6 points inside the card on every side; cardBack clips each pattern to it,
// so the patterns below may overdraw its edges freely.
constexpr double IN_X = 6, IN_Y = 6, IN_W = CARD_W - 12, IN_H = CARD_H - 12;
constexpr double CX = CARD_W / 2.0, CY = CARD_H / 2.0;

// Adds a closed star path of 2 * points vertices that alternate between outer and inner radius,
// the first outer one straight up (angle -π/2 plus turn). With points = 4 the vertices fall every
// 45°: outer at the top, inner at 45°, outer at the right, and so on. The caller fills it.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0) {
    for (int i = 0; i < 2 * points; ++i) {
        double a = turn - M_PI / 2 + i * M_PI / points;
        double r = i % 2 ? inner : outer;
        if (i == 0) cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        else cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
}

void lattice(cairo_t* cr) {
    setColour(cr, hex(0x1D3A7A));
    cairo_paint(cr);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, hex(0x5B82D0));
    for (double d = -200; d < 200; d += 11) {
        cairo_move_to(cr, CX + d - 100, CY - 100);
        cairo_line_to(cr, CX + d + 100, CY + 100);
        cairo_move_to(cr, CX + d + 100, CY - 100);
        cairo_line_to(cr, CX + d - 100, CY + 100);
    }
    cairo_stroke(cr);
    setColour(cr, hex(0xC9D8F5));
    // Dots on a grid turned 45°: a step in i moves a dot 5.5 right and 5.5 up, a step in j moves
    // it 5.5 right and 5.5 down. The 25 x 25 grid spreads beyond the panel and the clip trims it.
    for (int i = -12; i <= 12; ++i)
        for (int j = -12; j <= 12; ++j) {
            double x = CX + (i + j) * 5.5, y = CY + (j - i) * 5.5;
            cairo_arc(cr, x, y, 1.3, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    // A central oval carrying a spade.
    ellipsePath(cr, CX, CY, 22, 28.6);
    // The oval is filled in the ground colour to clear the lattice beneath it, then outlined;
    // fill_preserve keeps the path for the stroke.
    setColour(cr, hex(0x1D3A7A));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColour(cr, hex(0xC9D8F5));
    cairo_stroke(cr);
    // The source is still the outline colour, so the spade matches the ring.
    suitPath(cr, SPADES, CX, CY, 26);
    cairo_fill(cr);
}

void crossHatch(cairo_t* cr) {
    setColour(cr, hex(0x9E1B24));
    cairo_paint(cr);
    cairo_set_line_width(cr, 0.8);
    setColour(cr, {1, 1, 1}, 0.22);
    // Lines at +45° and -45° every 4 units over a 170-unit square; starting d at -220 lets the
    // lines that lean left still reach the left part of the card. The whole hatch is one
    // translucent stroke.
    for (double d = -220; d < 220; d += 4) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + 170, 170);
        cairo_move_to(cr, d + 170, 0);
        cairo_line_to(cr, d, 170);
    }
    cairo_stroke(cr);
    // A diamond medallion holding the four suits.
    cairo_move_to(cr, CX, CY - 40);
    cairo_line_to(cr, CX + 32, CY);
    cairo_line_to(cr, CX, CY + 40);
    cairo_line_to(cr, CX - 32, CY);
    cairo_close_path(cr);
    setColour(cr, hex(0x7A121A));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xF3D9A4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Offsets for suit indices 0 to 3, in that order: above, left of, below and right of the
    // centre, each suit 11 high.
    const double at[4][2] = {{0, -17}, {-13, 0}, {0, 17}, {13, 0}};
    for (int s = 0; s < 4; ++s) {
        suitPath(cr, s, CX + at[s][0], CY + at[s][1], 11);
        cairo_fill(cr);
    }
}

void chevrons(cairo_t* cr) {
    const Rgb a = hex(0x1F5E3A), b = hex(0x2E7D4F), c = hex(0xE7E1C4);
    setColour(cr, a);
    cairo_paint(cr);
    // Each pass outlines a zigzag band 5 units thick: a top edge over x = 0..132 in 11-unit steps
    // with odd steps 6 lower, across the right edge, then back along the same zigzag 5 lower.
    // Bands start every 10 units from y = -20 so the first ones cover the top edge.
    for (int i = -2; i < 20; ++i) {
        double y = i * 10;
        cairo_move_to(cr, 0, y);
        for (int k = 0; k <= 12; ++k) cairo_line_to(cr, k * 11, y + (k % 2 ? 6 : 0));
        cairo_line_to(cr, CARD_W, y + 5);
        cairo_line_to(cr, CARD_W, y + 10);
        for (int k = 12; k >= 0; --k) cairo_line_to(cr, k * 11, y + 5 + (k % 2 ? 6 : 0));
        cairo_close_path(cr);
        // Every third band (i = 0, 3, 6 and so on; i = -2 and -1 leave non-zero remainders) takes
        // the light colour at 0.8 alpha, the rest the darker one.
        setColour(cr, i % 3 == 0 ? c : b, i % 3 == 0 ? 0.8 : 1);
        cairo_fill(cr);
    }
}

void tunnel(cairo_t* cr) {
    const Rgb a = hex(0x4B2A74), b = hex(0x6B45A0);
    // Fourteen nested rounded rectangles, each 4.2 further in with a corner radius 0.5 smaller (10
    // down to 3.5), drawn from the outside in so each covers the middle of the one before. The
    // first one equals the panel, so no paint is needed, and roundedRect caps any radius that
    // outgrows its shrinking box.
    for (int i = 0; i < 14; ++i) {
        double inset = i * 4.2;
        roundedRect(cr, IN_X + inset, IN_Y + inset, IN_W - 2 * inset, IN_H - 2 * inset, 10 - i * 0.5);
        setColour(cr, i % 2 ? b : a);
        cairo_fill(cr);
    }
    star(cr, CX, CY, 14, 5.5, 4);
    setColour(cr, hex(0xF0E6FF));
    cairo_fill(cr);
}

void waves(cairo_t* cr) {
    setColour(cr, hex(0x0E6B73));
    cairo_paint(cr);
    cairo_set_line_width(cr, 2.2);
    for (int i = -1; i < 22; ++i) {
        double y0 = i * 8;
        cairo_move_to(cr, 0, y0);
        for (int x = 0; x <= CARD_W; x += 2) cairo_line_to(cr, x, y0 + 3 * std::sin(x * 2 * M_PI / 24 + i * 0.9));
        setColour(cr, i % 2 ? hex(0x7FD3D8) : hex(0x2E98A0));
        cairo_stroke(cr);
    }
}

void sunburst(cairo_t* cr) {
    setColour(cr, hex(0xC8641A));
    cairo_paint(cr);
    // Even i gives 16 wedges of 1/32 turn (11.25°) with equal gaps of ground between them; a
    // radius of 200 reaches past every corner. They share one path, filled once.
    for (int i = 0; i < 32; i += 2) {
        double a0 = i * M_PI / 16, a1 = (i + 1) * M_PI / 16;
        cairo_move_to(cr, CX, CY);
        cairo_line_to(cr, CX + std::cos(a0) * 200, CY + std::sin(a0) * 200);
        cairo_line_to(cr, CX + std::cos(a1) * 200, CY + std::sin(a1) * 200);
        cairo_close_path(cr);
    }
    setColour(cr, hex(0xE8952F));
    cairo_fill(cr);
    // The hub disc goes on after the wedges so it hides their meeting point; an eight-pointed star
    // in the ground colour then sits on it.
    cairo_arc(cr, CX, CY, 20, 0, 2 * M_PI);
    setColour(cr, hex(0xFFE08A));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColour(cr, hex(0x8A3E0C));
    cairo_stroke(cr);
    star(cr, CX, CY, 14, 6, 8);
    setColour(cr, hex(0xC8641A));
    cairo_fill(cr);
}

void scallops(cairo_t* cr) {
    setColour(cr, hex(0x121212));
    cairo_paint(cr);
    cairo_set_line_width(cr, 1.1);
    // r sets both the arc size and the spacing: cells sit 2r apart across and rows 0.9r apart, so
    // each row overlaps the one above. Odd rows shift r sideways; row -1 gives -1, also non-zero,
    // so it shifts too.
    const double r = 9;
    for (int row = -1; row < 22; ++row)
        for (int col = -1; col < 9; ++col) {
            double x = col * 2 * r + (row % 2 ? r : 0), y = row * r * 0.9;
            for (int k = 0; k < 3; ++k) {
                // Three concentric lower half-circles of radius 9, 6 and 3 (angles 0 to π run
                // downward in cairo's y-down space); new_sub_path stops cairo joining each arc to
                // the last with a straight line. Everything is stroked once at the end.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, r - k * 3, 0, M_PI);
            }
        }
    setColour(cr, hex(0xD4AF37));
    cairo_stroke(cr);
}

void polkaDots(cairo_t* cr) {
    setColour(cr, hex(0x2F7FC1));
    cairo_paint(cr);
    setColour(cr, hex(0xEAF4FF));
    for (int row = 0; row < 20; ++row)
        for (int col = -1; col < 10; ++col) {
            // A staggered grid 13 across and 11 down with odd rows shifted 6.5; col starts at -1
            // so the shifted rows still reach the left edge. Each dot is filled on its own, which
            // also clears the current point so the next arc starts fresh.
            double x = IN_X + 6 + col * 13 + (row % 2 ? 6.5 : 0), y = IN_Y + 5 + row * 11;
            cairo_arc(cr, x, y, 3.2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
}

void tartan(cairo_t* cr) {
    setColour(cr, hex(0x6E1023));
    cairo_paint(cr);
    // Fills a full-height strip at x = pos when vertical, otherwise a full-width strip at y = pos.
    auto band = [cr](double pos, double width, Rgb c, double alpha, bool vertical) {
        if (vertical) cairo_rectangle(cr, pos, 0, width, CARD_H);
        else cairo_rectangle(cr, 0, pos, CARD_W, width);
        setColour(cr, c, alpha);
        cairo_fill(cr);
    };
    // v = 0 lays the horizontal bands, v = 1 the vertical ones over them. Each 30-unit repeat
    // holds a 12-wide band at p, a 3-wide one at p + 16 and a 1.5-wide line at p + 24; being
    // translucent, the colour builds up twice where a horizontal and a vertical band cross.
    for (int v = 0; v < 2; ++v)
        for (double p = -8; p < 170; p += 30) {
            band(p, 12, hex(0x10402A), 0.55, v);
            band(p + 16, 3, hex(0x0A0A0A), 0.6, v);
            band(p + 24, 1.5, hex(0xF2E6C8), 0.7, v);
        }
}

void harlequin(cairo_t* cr) {
    const double w = 13, h = 18;
    for (int row = -1; row < 21; ++row)
        for (int col = -1; col < 11; ++col) {
            // Rows are h/2 apart and every other row shifts w/2, so each diamond fits the notches
            // of the rows above and below. row + 2 keeps the left operand of % positive: row -1
            // gives 1 and shifts like row 1.
            double x = col * w + ((row + 2) % 2 ? w / 2 : 0), y = row * h / 2;
            cairo_move_to(cr, x, y - h / 2);
            cairo_line_to(cr, x + w / 2, y);
            cairo_line_to(cr, x, y + h / 2);
            cairo_line_to(cr, x - w / 2, y);
            cairo_close_path(cr);
            // Filled and outlined one at a time since each diamond has its own colour; (row + col)
            // % 2 is -1 for negative odd sums, still non-zero, so the checker holds along the
            // first row and column.
            setColour(cr, (row + col) % 2 ? hex(0x1B4D2E) : hex(0x2C6B43));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.7);
            setColour(cr, hex(0xD9C27A), 0.7);
            cairo_stroke(cr);
        }
}

void compassRose(cairo_t* cr) {
    // A radial gradient from a 5-unit circle to a 95-unit one, both at the centre; the pattern is
    // released once it has been painted.
    cairo_pattern_t* p = cairo_pattern_create_radial(CX, CY, 5, CX, CY, 95);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.24, 0.40, 0.85);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.07, 0.16, 0.45);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 0.8);
    setColour(cr, {1, 1, 1}, 0.25);
    // 48 rays every 7.5°, each 150 long so it reaches the corners, stroked together.
    for (int i = 0; i < 48; ++i) {
        double a = i * M_PI / 24;
        cairo_move_to(cr, CX, CY);
        cairo_line_to(cr, CX + std::cos(a) * 150, CY + std::sin(a) * 150);
    }
    cairo_stroke(cr);
    // Each ring is stroked right after its arc, so the second circle is never joined to the first.
    for (double r : {40.0, 44.0}) {
        cairo_arc(cr, CX, CY, r, 0, 2 * M_PI);
        setColour(cr, hex(0xF2D27A));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    // A large four-point star on the axes, then a smaller one turned π/4 over it pointing to the
    // diagonals, and a dot covering the centre.
    star(cr, CX, CY, 38, 9, 4);
    setColour(cr, hex(0xF2D27A));
    cairo_fill(cr);
    star(cr, CX, CY, 26, 7, 4, M_PI / 4);
    setColour(cr, hex(0xFFFFFF), 0.85);
    cairo_fill(cr);
    cairo_arc(cr, CX, CY, 4, 0, 2 * M_PI);
    setColour(cr, hex(0x12286E));
    cairo_fill(cr);
}

void woodGrain(cairo_t* cr) {
    // The grain is computed per pixel on its own canvas, then painted through the panel's clip;
    // each pixel samples the grain where it lies in points.
    const double scale = scaleOf(cr);
    Canvas wood(CARD_W, CARD_H, scale);
    // A 200-point period split into 8 cells, so the noise changes over 25-point steps.
    PeriodicNoise n(200, 8, 81);
    wood.flush();
    for (int py = 0; py < wood.height(); ++py) {
        uint32_t* row = wood.row(py);
        // The point coordinate of the pixel centre less half a point: at scale 1 pixel px samples
        // x = px, at scale 2 pixels 0 and 1 sample -0.25 and 0.25.
        const double y = (py + 0.5) / scale - 0.5;
        for (int px = 0; px < wood.width(); ++px) {
            const double x = (px + 0.5) / scale - 0.5;
            // The noise bends each stripe sideways by up to ±6 points and sin(y * 0.04) sways the
            // stripes slowly down the card; v lies in [0, 1].
            double warp = n.at(x * 0.5, y * 2.0) * 6;
            double v = std::sin((x + warp) * 0.55 + std::sin(y * 0.04) * 2) * 0.5 + 0.5;
            // Cubing v keeps most of each stripe near 0.78 and brightens only a thin ridge, up to
            // 1.08; c caps the product at 255 because shade can exceed 1.
            double shade = 0.78 + 0.3 * std::pow(v, 3);
            auto c = [shade](int base) { return uint32_t(std::min(255.0, base * shade)); };
            // Every pixel is opaque, so premultiplied and straight values coincide and the colour
            // needs no scaling by alpha.
            row[px] = 0xFF000000u | c(0x7A) << 16 | c(0x4A) << 8 | c(0x26);
        }
    }
    wood.markDirty();
    // The grain canvas has the same device scale, so placing it at (0, 0) lines it up in points;
    // the clip set by cardBack trims it to the panel.
    cairo_set_source_surface(cr, wood.surface(), 0, 0);
    cairo_paint(cr);
    // A brass plate with a club.
    roundedRect(cr, CX - 18, CY - 22, 36, 44, 6);
    verticalGradient(cr, CY - 22, CY + 22, hex(0xF3D58A), hex(0xB8872E));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, hex(0x5A3A12));
    cairo_stroke(cr);
    suitPath(cr, CLUBS, CX, CY, 24);
    setColour(cr, hex(0x5A3A12));
    cairo_fill(cr);
}

void honeycomb(cairo_t* cr) {
    setColour(cr, hex(0xA3246B));
    cairo_paint(cr);
    const double r = 8, w = r * std::sqrt(3.0);
    cairo_set_line_width(cr, 1.6);
    for (int row = -1; row < 15; ++row)
        for (int col = -1; col < 10; ++col) {
            double x = col * w + (row % 2 ? w / 2 : 0), y = row * r * 1.5;
            for (int k = 0; k < 6; ++k) {
                double a = M_PI / 6 + k * M_PI / 3;
                if (k == 0) cairo_move_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
                else cairo_line_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
            }
            cairo_close_path(cr);
            setColour(cr, (row * 3 + col) % 4 == 0 ? hex(0xC23E86) : hex(0xA3246B));
            cairo_fill_preserve(cr);
            setColour(cr, hex(0xF7B6D8));
            cairo_stroke(cr);
        }
}

void suitTiles(cairo_t* cr) {
    setColour(cr, hex(0x3D4A57));
    cairo_paint(cr);
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 7; ++col) {
            int s = (row + col) % 4;
            double x = IN_X + 8 + col * 16 + (row % 2 ? 8 : 0), y = IN_Y + 8 + row * 16;
            suitPath(cr, s, x, y, 10, (row % 2) ? M_PI : 0);
            setColour(cr, isRed(s) ? hex(0xE8A0A0) : hex(0xD8E0E8), 0.8);
            cairo_fill(cr);
        }
}

void pinstripes(cairo_t* cr) {
    setColour(cr, hex(0xB3202A));
    cairo_paint(cr);
    for (double x = IN_X + 2; x < CARD_W; x += 6) {
        cairo_rectangle(cr, x, 0, 2, CARD_H);
    }
    setColour(cr, hex(0xF8EDE6));
    cairo_fill(cr);
    ellipsePath(cr, CX, CY, 26, 35.1);
    setColour(cr, hex(0xF8EDE6));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, hex(0x7E121A));
    cairo_stroke(cr);
    Font f{"Liberation Serif", true, 0, 1, true};
    f.size = sizeForCapHeight(f, 20);
    textPathCentred(cr, f, "TS", CX, CY);
    setColour(cr, hex(0xB3202A));
    cairo_fill(cr);
}

void nightSky(cairo_t* cr) {
    verticalGradient(cr, 0, CARD_H, {0.02, 0.05, 0.16}, {0.09, 0.13, 0.34});
    cairo_paint(cr);
    // A fixed seed puts the stars in the same places every time this back is drawn.
    Random rnd(85);
    for (int i = 0; i < 70; ++i) {
        double x = rnd.range(IN_X, IN_X + IN_W), y = rnd.range(IN_Y, IN_Y + IN_H);
        // Cubing a uniform number makes most stars small: radii run from 0.5 to 1.9 but crowd near
        // 0.5.
        double r = 0.5 + std::pow(rnd.uniform(), 3) * 1.4;
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        setColour(cr, {1, 1, 0.9}, 0.5 + 0.5 * rnd.uniform());
        cairo_fill(cr);
    }
    for (int i = 0; i < 5; ++i) {
        star(cr, rnd.range(20, 100), rnd.range(20, 150), 4, 1.2, 4);
        setColour(cr, {1, 1, 1});
        cairo_fill(cr);
    }
    // A crescent moon: one disc with another cut out of it.
    cairo_save(cr);
    // Under the even-odd rule the card rectangle with a disc inside clips to everything but that
    // disc, so filling the larger disc beside it leaves only a crescent.
    cairo_rectangle(cr, 0, 0, CARD_W, CARD_H);
    cairo_arc(cr, CX + 14, CY - 12, 19, 0, 2 * M_PI);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_arc(cr, CX + 4, CY - 6, 22, 0, 2 * M_PI);
    setColour(cr, hex(0xFFF1B8));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

// Draws back number index at scale pixels per point: a near-white card, the pattern clipped to the
// inner panel, a shading, a thin dark line round the panel and a grey card outline. Indexes 0 to
// 14 pick their patterns; any other value, negatives included, draws the night sky.
Canvas cardBack(int index, double scale) {
    Canvas c(CARD_W, CARD_H, scale);
    cairo_t* cr = c.cr();
    // The fill consumes cardOutline's path, so it is built again at the end for the outline
    // stroke.
    cardOutline(cr, 6);
    setColour(cr, hex(0xFDFDFB));
    cairo_fill(cr);
    // The pattern, inside a rounded inner panel.
    cairo_save(cr);
    roundedRect(cr, IN_X, IN_Y, IN_W, IN_H, 4);
    cairo_clip(cr);
    switch (index) {
    case 0: lattice(cr); break;
    case 1: crossHatch(cr); break;
    case 2: chevrons(cr); break;
    case 3: tunnel(cr); break;
    case 4: waves(cr); break;
    case 5: sunburst(cr); break;
    case 6: scallops(cr); break;
    case 7: polkaDots(cr); break;
    case 8: tartan(cr); break;
    case 9: harlequin(cr); break;
    case 10: compassRose(cr); break;
    case 11: woodGrain(cr); break;
    case 12: honeycomb(cr); break;
    case 13: suitTiles(cr); break;
    case 14: pinstripes(cr); break;
    default: nightSky(cr); break;
    }
    // A soft inner shade gives the panel a printed, slightly inset look.
    setLinear(cr, 0, IN_Y, 0, IN_Y + IN_H, {{0, {1, 1, 1}, 0.10}, {0.5, {1, 1, 1}, 0}, {1, {0, 0, 0}, 0.12}});
    cairo_paint(cr);
    cairo_restore(cr);
    roundedRect(cr, IN_X + 0.5, IN_Y + 0.5, IN_W - 1, IN_H - 1, 4);
    cairo_set_line_width(cr, 1);
    setColour(cr, {0, 0, 0}, 0.35);
    cairo_stroke(cr);
    cardOutline(cr, 6);
    setColour(cr, hex(0x7A7A7A));
    cairo_stroke(cr);
    return c;
}

}  // namespace art
