// SPDX-License-Identifier: GPL-3.0-or-later
#include "art/window_art.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "art/cards.h"
#include "art/suits.h"
#include "art/table_art.h"

namespace art {

namespace {

// The window's dark charcoal family; the labels drawn over it are mid greys (#716C66, #8C9193)
// and light greys (#A5A8AB, #C8CACC).
const Rgb BAR_TOP = hex(0x33373D), BAR_MID = hex(0x23262A), BAR_BOTTOM = hex(0x16181B);
// Unlit icons are inked in ICON and lit ones in ICON_LIT. GO greens the new-game badge, the last
// stats bar and the apply tick.
const Rgb ICON = hex(0xC5CAD0), ICON_LIT = hex(0xFFFFFF);
const Rgb ACCENT = hex(0xFFC94A), GO = hex(0xA6D64A);

// The helper sets the colour and fills, which uses up the current path.
void fill(cairo_t* cr, Rgb c, double a = 1) {
    setColour(cr, c, a);
    cairo_fill(cr);
}

// The helper sets the colour and width, then strokes, which uses up the path.
void stroke(cairo_t* cr, Rgb c, double width, double a = 1) {
    setColour(cr, c, a);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// ---- Icons. Each is drawn in a 24-unit box centred on the origin; `ink` is the line colour.

void iconAutoplay(cairo_t* cr, Rgb ink, bool lit) {
    // A card outline is drawn first, then a lightning bolt over it. Unlit, the bolt is ACCENT
    // mixed 35% towards the ink. Filling with preserve keeps the bolt's path for its dark edge.
    roundedRect(cr, -10, -10, 13, 18, 2.5);
    stroke(cr, ink, 2);
    cairo_move_to(cr, 6, -12);
    cairo_line_to(cr, -1, 1.5);
    cairo_line_to(cr, 4, 1.5);
    cairo_line_to(cr, 0.5, 12);
    cairo_line_to(cr, 10.5, -3);
    cairo_line_to(cr, 5.5, -3);
    cairo_line_to(cr, 9.5, -12);
    cairo_close_path(cr);
    setColour(cr, lit ? ACCENT : mix(ACCENT, ink, 0.35));
    cairo_fill_preserve(cr);
    stroke(cr, hex(0x1A1C1F), 1);
}

void iconPalette(cairo_t* cr, Rgb ink, bool lit) {
    cairo_move_to(cr, 0, -10.5);
    cairo_curve_to(cr, 8, -10.5, 11.5, -5, 11.5, -0.5);
    cairo_curve_to(cr, 11.5, 4, 8, 4, 6, 3.5);
    cairo_curve_to(cr, 3, 3, 2, 6, 3.5, 8);
    cairo_curve_to(cr, 5, 10.5, 2, 11, 0, 11);
    cairo_curve_to(cr, -7, 11, -11.5, 6, -11.5, 0);
    cairo_curve_to(cr, -11.5, -6, -7, -10.5, 0, -10.5);
    cairo_close_path(cr);
    // The palette body is a faint wash of the ink, stronger when lit, under a solid outline.
    setColour(cr, ink, lit ? 0.25 : 0.15);
    cairo_fill_preserve(cr);
    stroke(cr, ink, 1.8);
    const Rgb dots[3] = {hex(0x3FAE5E), hex(0x4A7FE0), hex(0xB0733E)};
    const double at[3][2] = {{-6, -3}, {-1, -6}, {5, -4}};
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, at[i][0], at[i][1], 2.5, 0, 2 * M_PI);
        fill(cr, lit ? lighter(dots[i], 0.2) : dots[i]);
    }
    cairo_arc(cr, -5.5, 4, 2.5, 0, 2 * M_PI);
    stroke(cr, ink, 1.4);
}

void iconNewGame(cairo_t* cr, Rgb ink, bool lit) {
    // Only the back card is turned. Save and restore keep the rotation from reaching the front
    // card.
    cairo_save(cr);
    cairo_rotate(cr, -0.22);
    roundedRect(cr, -9, -10, 12, 17, 2);
    stroke(cr, ink, 1.6, 0.7);
    cairo_restore(cr);
    roundedRect(cr, -4, -9, 13, 18, 2.5);
    setColour(cr, ink, 0.2);
    cairo_fill_preserve(cr);
    stroke(cr, ink, 2);
    // A green disc with a dark plus sits on the front card's lower right corner.
    cairo_arc(cr, 6.5, 6.5, 5.5, 0, 2 * M_PI);
    fill(cr, lit ? lighter(GO, 0.1) : GO);
    cairo_move_to(cr, 6.5, 3.5);
    cairo_line_to(cr, 6.5, 9.5);
    cairo_move_to(cr, 3.5, 6.5);
    cairo_line_to(cr, 9.5, 6.5);
    stroke(cr, hex(0x1A1C1F), 1.8);
}

// The triangle's tip is size ahead along the angle and its base is 0.6 size behind. The path
// outlives the restore, so the caller fills it.
void arrowHead(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, size, 0);
    cairo_line_to(cr, -size * 0.6, -size * 0.8);
    cairo_line_to(cr, -size * 0.6, size * 0.8);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void iconReplay(cairo_t* cr, Rgb ink, bool) {
    // A clockwise round arrow with a play mark inside: the same deal, once more.
    const double r = 9.5, start = 1.15 * M_PI, end = 2.62 * M_PI;
    // Cairo arcs run toward larger angles, clockwise on screen, so the arrow sweeps from 1.15π
    // round to 2.62π.
    cairo_arc(cr, 0, 0, r, start, end);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, ink, 2.2);
    // Adding π/2 to the end angle gives the tangent there, so the head continues the sweep.
    arrowHead(cr, std::cos(end) * r, std::sin(end) * r, end + M_PI / 2, 4.5);
    fill(cr, ink);
    cairo_move_to(cr, -2.5, -4.5);
    cairo_line_to(cr, 4.5, 0);
    cairo_line_to(cr, -2.5, 4.5);
    cairo_close_path(cr);
    fill(cr, ink);
}

void iconHint(cairo_t* cr, Rgb ink, bool lit) {
    if (lit) {
        // The glow is filled before the bulb so the bulb covers its centre. The pattern is
        // destroyed once the fill has used it.
        cairo_pattern_t* p = cairo_pattern_create_radial(0, -3, 1, 0, -3, 12);
        cairo_pattern_add_color_stop_rgba(p, 0, ACCENT.r, ACCENT.g, ACCENT.b, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, ACCENT.r, ACCENT.g, ACCENT.b, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, 0, -3, 12, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_move_to(cr, -3.5, 5);
    cairo_curve_to(cr, -3.5, 1.5, -7.5, -0.5, -7.5, -4.5);
    cairo_curve_to(cr, -7.5, -9, -4, -11.5, 0, -11.5);
    cairo_curve_to(cr, 4, -11.5, 7.5, -9, 7.5, -4.5);
    cairo_curve_to(cr, 7.5, -0.5, 3.5, 1.5, 3.5, 5);
    cairo_close_path(cr);
    // Lit, the bulb is nearly solid accent; unlit, it is a faint wash of the ink.
    setColour(cr, lit ? ACCENT : ink, lit ? 0.9 : 0.18);
    cairo_fill_preserve(cr);
    stroke(cr, ink, 1.8);
    cairo_move_to(cr, -3.5, 7.5);
    cairo_line_to(cr, 3.5, 7.5);
    cairo_move_to(cr, -2.5, 10.5);
    cairo_line_to(cr, 2.5, 10.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, ink, 1.8);
    cairo_move_to(cr, -2, 0);
    cairo_line_to(cr, -1, -4);
    cairo_line_to(cr, 1, -4);
    cairo_line_to(cr, 2, 0);
    // The filament turns dark amber on the lit yellow bulb, where the ink would not show.
    stroke(cr, lit ? hex(0x7A4A00) : ink, 1.2);
}

void iconUndo(cairo_t* cr, Rgb ink, bool) {
    cairo_move_to(cr, -6, -4);
    cairo_line_to(cr, 3, -4);
    cairo_curve_to(cr, 8.5, -4, 10.5, 0, 10.5, 3);
    cairo_curve_to(cr, 10.5, 7, 7.5, 10, 3, 10);
    cairo_line_to(cr, -3, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    stroke(cr, ink, 2.6);
    // The head sits at the hook's open end and points left, so the path reads as going back.
    arrowHead(cr, -7, -4, M_PI, 5.5);
    fill(cr, ink);
}

void iconGear(cairo_t* cr, Rgb ink, bool) {
    const int teeth = 8;
    // There are 32 points, four per tooth. Points with i % 4 equal to 1 or 2 lie at radius 11 and
    // form a tooth's tip; the rest lie at 8. For example, i = 1 and 2 fall at π/32 and 3π/32, so
    // the -π/32 offset centres the first tooth on the x axis.
    for (int i = 0; i < teeth * 4; ++i) {
        double a = i * 2 * M_PI / (teeth * 4) - M_PI / (teeth * 4);
        double r = (i % 4 == 1 || i % 4 == 2) ? 11 : 8;
        if (i == 0) cairo_move_to(cr, std::cos(a) * r, std::sin(a) * r);
        else cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hole is wound opposite to the rim, so under cairo's default winding rule it stays empty
    // when the gear is filled.
    cairo_arc_negative(cr, 0, 0, 3.8, 2 * M_PI, 0);
    setColour(cr, ink);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void iconStats(cairo_t* cr, Rgb ink, bool lit) {
    const double heights[4] = {8, 14, 11, 19};
    for (int i = 0; i < 4; ++i) {
        // Four bars, 5.5 apart, all stand on y = 9. Only the tallest, last bar is green.
        cairo_rectangle(cr, -10 + i * 5.5, 9 - heights[i], 4, heights[i]);
        fill(cr, i == 3 ? (lit ? lighter(GO, 0.1) : GO) : ink);
    }
    cairo_move_to(cr, -12, 10.5);
    cairo_line_to(cr, 12, 10.5);
    stroke(cr, ink, 1.4);
}

void iconGlobe(cairo_t* cr, Rgb ink, bool) {
    cairo_arc(cr, 0, 0, 10.5, 0, 2 * M_PI);
    setColour(cr, ink, 0.15);
    cairo_fill_preserve(cr);
    stroke(cr, ink, 1.8);
    cairo_save(cr);
    // The meridian is a circle squashed to 0.45 of its width. It is stroked after the restore, so
    // the line width is not squashed with it.
    cairo_scale(cr, 0.45, 1);
    cairo_arc(cr, 0, 0, 10.5, 0, 2 * M_PI);
    cairo_restore(cr);
    stroke(cr, ink, 1.4);
    cairo_move_to(cr, -10.5, 0);
    cairo_line_to(cr, 10.5, 0);
    cairo_move_to(cr, -8.5, -5.5);
    cairo_line_to(cr, 8.5, -5.5);
    cairo_move_to(cr, -8.5, 5.5);
    cairo_line_to(cr, 8.5, 5.5);
    cairo_move_to(cr, 0, -10.5);
    cairo_line_to(cr, 0, 10.5);
    stroke(cr, ink, 1.4);
}

void iconChevron(cairo_t* cr, Rgb ink, bool, bool left) {
    // Here d mirrors the chevron in x: -1 points it left, 1 points it right.
    double d = left ? -1 : 1;
    cairo_move_to(cr, -4 * d, -9);
    cairo_line_to(cr, 5 * d, 0);
    cairo_line_to(cr, -4 * d, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    stroke(cr, ink, 3.4);
}

// The tick ignores the ink and is always green, brighter when lit.
void iconApply(cairo_t* cr, Rgb, bool lit) {
    cairo_move_to(cr, -9, 0);
    cairo_line_to(cr, -3, 7);
    cairo_line_to(cr, 9.5, -7.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    stroke(cr, lit ? lighter(GO, 0.25) : GO, 3.6);
}

void iconMinimise(cairo_t* cr, Rgb ink, bool) {
    cairo_move_to(cr, -8, 7);
    cairo_line_to(cr, 8, 7);
    stroke(cr, ink, 3);
}

void iconMaximise(cairo_t* cr, Rgb ink, bool) {
    cairo_rectangle(cr, -8, -8, 16, 16);
    stroke(cr, ink, 2.2);
    cairo_move_to(cr, -8, -6.5);
    cairo_line_to(cr, 8, -6.5);
    stroke(cr, ink, 3);
}

void iconExit(cairo_t* cr, Rgb ink, bool) {
    cairo_move_to(cr, -7.5, -7.5);
    cairo_line_to(cr, 7.5, 7.5);
    cairo_move_to(cr, 7.5, -7.5);
    cairo_line_to(cr, -7.5, 7.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, ink, 3);
}

// Numbers without a case here, whatever they are, draw the exit cross.
void drawIcon(cairo_t* cr, int n, Rgb ink, bool lit) {
    switch (n) {
    case 1: iconAutoplay(cr, ink, lit); break;
    case 2: iconPalette(cr, ink, lit); break;
    case 3: iconNewGame(cr, ink, lit); break;
    case 4: iconReplay(cr, ink, lit); break;
    case 5: iconHint(cr, ink, lit); break;
    case 6: iconUndo(cr, ink, lit); break;
    case 7: iconGear(cr, ink, lit); break;
    case 8: iconStats(cr, ink, lit); break;
    case 10: iconGlobe(cr, ink, lit); break;
    case 11: iconChevron(cr, ink, lit, true); break;
    case 12: iconChevron(cr, ink, lit, false); break;
    case 13: iconApply(cr, ink, lit); break;
    case 16: iconMinimise(cr, ink, lit); break;
    case 17: iconMaximise(cr, ink, lit); break;
    default: iconExit(cr, ink, lit); break;
    }
}

// A rounded, softly lit key: the common body of buttons, checks and action pictures.
void keyBody(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom, double shine) {
    // A dark rim offset half a pixel down goes under the body. Then come the vertical gradient, a
    // dark inner line, and a white highlight stroke that fades from shine at the top to 15% at 0.6
    // of the height.
    roundedRect(cr, x - 0.5, y + 0.5, w + 1, h + 1, r + 0.5);
    fill(cr, {0, 0, 0}, 0.45);
    roundedRect(cr, x, y, w, h, r);
    verticalGradient(cr, y, y + h, top, bottom);
    cairo_fill(cr);
    roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r - 0.5);
    stroke(cr, hex(0x0E0F11), 1, 0.9);
    roundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, r - 1.5);
    const Rgb white{1, 1, 1};
    setLinear(cr, 0, y, 0, y + h, {{0, white, shine}, {0.6, white, shine * 0.15}, {1, white, shine * 0.3}});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void centredText(cairo_t* cr, const Font& f, const std::string& text, double x, double cy, Rgb c, double a = 1) {
    textPathCentred(cr, f, text, x, cy);
    setColour(cr, c, a);
    cairo_fill(cr);
}

// A grain that varies along y only: stretching the picture sideways leaves it unchanged.
void rowGrain(Canvas& c, uint64_t seed, double amount) {
    // The same seed gives the same factor for each row on every render, so repeated renders match
    // pixel for pixel.
    Random rnd(seed);
    // Pixels are edited directly, so pending drawing is flushed first and markDirty later makes
    // cairo reread them.
    c.flush();
    for (int y = 0; y < c.height(); ++y) {
        double k = 1 + rnd.gauss() * amount;
        uint32_t* row = c.row(y);
        for (int x = 0; x < c.width(); ++x) {
            uint32_t p = row[x], a = p >> 24;
            auto ch = [&](int shift) {
                double v = ((p >> shift) & 0xFF) * k;
                // The data is premultiplied, so each channel is clamped to the pixel's alpha as
                // well as to 0. For example, k = 1.012 turns an opaque 250 into 253, but it cannot
                // push a channel past its alpha.
                return uint32_t(std::min<double>(std::max(v, 0.0), a)) << shift;
            };
            row[x] = (a << 24) | ch(16) | ch(8) | ch(0);
        }
    }
    c.markDirty();
}

// The splash's fan of the four aces, which the application's icon shows too: card i (0..3) turned
// about a pivot 62 pixels below the cards' lower edges.
constexpr int FAN_SUITS[4] = {CLUBS, DIAMONDS, HEARTS, SPADES};
void toFanCard(cairo_t* cr, int i) {
    // The four cards turn by -0.45, -0.15, 0.15 and 0.45 radians. The shift then puts each card's
    // bottom centre 62 points above the pivot, since a card is drawn from its top-left corner.
    cairo_rotate(cr, (i - 1.5) * 0.3);
    cairo_translate(cr, -CARD_W / 2.0, -CARD_H - 62.0);
}

}  // namespace

Canvas titleBar(double scale) {
    Canvas c(1024, 70, scale);
    cairo_t* cr = c.cr();
    setLinear(cr, 0, 0, 0, 70, {{0, BAR_TOP}, {0.48, BAR_MID}, {1, BAR_BOTTOM}});
    cairo_paint(cr);
    // A gentle sheen on the upper half, like lacquer.
    setLinear(cr, 0, 1, 0, 34, {{0, {1, 1, 1}, 0.07}, {1, {1, 1, 1}, 0.0}});
    cairo_rectangle(cr, 0, 1, 1024, 33);
    cairo_fill(cr);
    // Both ends a shade darker; a sideways stretch only widens this.
    const Rgb black{0, 0, 0};
    setLinear(cr, 0, 0, 1024, 0, {{0, black, 0.18}, {0.25, black, 0}, {0.75, black, 0}, {1, black, 0.18}});
    cairo_paint(cr);
    // The grain comes after the shading but before the edge lines, so those lines keep their exact
    // colours.
    rowGrain(c, 70, 0.012);
    // Edges: a light line on top, and at the bottom a dark line over a faint warm rule.
    cairo_rectangle(cr, 0, 0, 1024, 1);
    fill(cr, hex(0x575C63));
    cairo_rectangle(cr, 0, 67, 1024, 1);
    fill(cr, hex(0x0B0C0D));
    cairo_rectangle(cr, 0, 68, 1024, 1);
    fill(cr, hex(0x5C5035));
    cairo_rectangle(cr, 0, 69, 1024, 1);
    fill(cr, hex(0x0F1011));
    return c;
}

Canvas button(int n, bool lit, double scale) {
    const int size = buttonSize(n);
    Canvas c(size, size, scale);
    cairo_t* cr = c.cr();
    // Keys smaller than 45 points get a thinner inset, a smaller corner radius, and icons drawn at
    // 0.62 size.
    const bool small = size < 45;
    const double inset = small ? 1.5 : 2.5, r = small ? 5.5 : 9;
    Rgb top = lit ? hex(0x5A636E) : hex(0x3C4148), bottom = lit ? hex(0x333941) : hex(0x23262B);
    // Button 18 alone gets a red key when lit, and its halo is white instead of accent.
    if (n == 18 && lit) {
        top = hex(0xD8474A);
        bottom = hex(0x97242A);
    }
    keyBody(cr, inset, inset - 0.5, size - 2 * inset, size - 2 * inset, r, top, bottom, lit ? 0.30 : 0.14);
    const double iconScale = small ? 0.62 : 1.0;
    auto place = [&](cairo_t* k) {
        cairo_translate(k, size / 2.0, size / 2.0 - 0.5);
        cairo_scale(k, iconScale, iconScale);
    };
    if (lit) {
        // A soft halo behind the lit icon.
        Canvas halo = Canvas::sized(c);
        place(halo.cr());
        drawIcon(halo.cr(), n, ACCENT, true);
        c.paint(shadowOf(halo, n == 18 ? hex(0xFFFFFF) : ACCENT, 0.55, small ? 3 : 5), 0, 0);
    }
    cairo_save(cr);
    place(cr);
    Rgb ink = lit ? ICON_LIT : ICON;
    // A dark drop under the icon keeps it crisp on the key.
    cairo_save(cr);
    // A shift of 1 / iconScale in icon units is one point on the key at any icon size: 1.61 x 0.62
    // = 1.
    cairo_translate(cr, 0, 1 / iconScale);
    drawIcon(cr, n, hex(0x0C0D0F), lit);
    cairo_restore(cr);
    drawIcon(cr, n, ink, lit);
    cairo_restore(cr);
    return c;
}

Canvas versionIcon(double scale) {
    Canvas c(23, 23, scale);
    cairo_t* cr = c.cr();
    // Each card's shadow is offset half a point right and down. The heart is drawn second, so it
    // lies over the spade.
    auto card = [cr](double cx, double cy, double angle, int suit) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, angle);
        roundedRect(cr, -5.5, -7.5, 11, 15, 2);
        fill(cr, {0, 0, 0}, 0.4);
        roundedRect(cr, -6, -8, 11, 15, 2);
        setColour(cr, hex(0xFBFBF8));
        cairo_fill_preserve(cr);
        stroke(cr, hex(0x55595E), 0.8);
        suitPath(cr, suit, -0.5, -0.5, 7.5);
        fill(cr, isRed(suit) ? hex(0xD9202C) : hex(0x151515));
        cairo_restore(cr);
    };
    card(9, 11.5, -0.3, SPADES);
    card(14, 11.5, 0.28, HEARTS);
    return c;
}

Canvas noMoreMoves(double scale, const std::string& words) {
    Canvas c(225, 16, scale);
    cairo_t* cr = c.cr();
    Font f{"Liberation Sans", true, 13};
    // A dark halo keeps the words legible over the info line's own text and the bar.
    Canvas halo = Canvas::sized(c);
    // Words wider than the sign would be cut off: the translation must be shortened.
    if (measure(c.cr(), f, words).width > 225 - 4)
        throw std::invalid_argument("\"" + words + "\" is wider than the No More Moves sign");
    textPathCentred(halo.cr(), f, words, 112.5, 8);
    cairo_set_line_width(halo.cr(), 3);
    cairo_set_line_join(halo.cr(), CAIRO_LINE_JOIN_ROUND);
    setColour(halo.cr(), hex(0x0A0B0C));
    cairo_stroke(halo.cr());
    // The halo's 3-point stroke is painted at 0.85 before the words are filled over it, so only
    // its outer edge shows.
    c.paint(halo, 0, 0, 0.85);
    textPathCentred(cr, f, words, 112.5, 8);
    verticalGradient(cr, 3, 13, {1.0, 0.62, 0.36}, {0.93, 0.33, 0.20});
    cairo_fill(cr);
    return c;
}

Canvas panelPicture(double scale) {
    const int W = 696, H = 511;
    Canvas c(W, H, scale);
    cairo_t* cr = c.cr();
    // The layers are painted from the back forward: body, header, wells, footer, grain, and
    // finally the frame. The frame comes after the grain so its lines stay exact.
    verticalGradient(cr, 0, H, hex(0x2D3136), hex(0x1C1E22));
    cairo_paint(cr);
    // The header with the game's name and the panel's title.
    cairo_rectangle(cr, 0, 0, W, 56);
    verticalGradient(cr, 0, 56, hex(0x25282C), hex(0x1B1D20));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 56, W, 1);
    fill(cr, hex(0x0D0E10));
    cairo_rectangle(cr, 0, 57, W, 1);
    fill(cr, hex(0x3E434A));
    // The four suits, faint, at the header's right.
    for (int s = 0; s < 4; ++s) {
        const int order[4] = {HEARTS, SPADES, DIAMONDS, CLUBS};
        // The suits sit 24 points apart, starting at x 583, in the same order as the foundations.
        suitPath(cr, order[s], 583 + s * 24, 28, 17);
        fill(cr, isRed(order[s]) ? hex(0x8F3B3E) : hex(0x5D636B), 0.55);
    }
    // Two engraved wells: the options on the left, the card back or the figures on the right.
    auto well = [cr](double x, double y, double w, double h) {
        roundedRect(cr, x, y, w, h, 8);
        verticalGradient(cr, y, y + h, hex(0x1B1D20), hex(0x202327));
        cairo_fill(cr);
        roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 7.5);
        stroke(cr, hex(0x0C0D0F), 1);
        roundedRect(cr, x - 0.5, y - 0.5, w + 1, h + 1, 8.5);
        setLinear(cr, 0, y, 0, y + h, {{0, {1, 1, 1}, 0.0}, {1, {1, 1, 1}, 0.10}});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    };
    well(38, 84, 330, 328);
    well(380, 84, 286, 328);
    // The footer that carries the Apply / close button.
    cairo_rectangle(cr, 0, 424, W, 1);
    fill(cr, hex(0x0D0E10));
    cairo_rectangle(cr, 0, 425, W, 1);
    fill(cr, hex(0x383D43));
    cairo_rectangle(cr, 0, 426, W, H - 426);
    verticalGradient(cr, 426, H, hex(0x24272B), hex(0x191B1E));
    cairo_fill(cr);
    rowGrain(c, 511, 0.01);
    // A bevelled frame.
    cairo_rectangle(cr, 0.5, 0.5, W - 1, H - 1);
    stroke(cr, hex(0x50565E), 1);
    cairo_rectangle(cr, 1.5, 1.5, W - 3, H - 3);
    stroke(cr, hex(0x101113), 1);
    return c;
}

Canvas checkPicture(bool ticked, double scale) {
    Canvas c(22, 22, scale);
    cairo_t* cr = c.cr();
    keyBody(cr, 2, 2, 18, 18, 4, hex(0x15171A), hex(0x2A2E33), 0.10);
    roundedRect(cr, 2.5, 2.5, 17, 17, 3.5);
    stroke(cr, hex(0x6A7079), 1);
    if (ticked) {
        // A dark edge under a lime tick.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The first pass strokes a wider dark tick, and the second strokes the lime tick over it,
        // leaving a dark edge.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, 6, 11);
            cairo_line_to(cr, 9.5, 15);
            cairo_line_to(cr, 16.5, 6.5);
            if (pass == 0) stroke(cr, hex(0x0C0D0F), 4.2, 0.8);
            else stroke(cr, hex(0xB0D345), 2.6);
        }
    }
    return c;
}

Canvas actionPicture(bool post, double scale) {
    Canvas c(22, 22, scale);
    cairo_t* cr = c.cr();
    keyBody(cr, 2, 2, 18, 18, 4, hex(0x4A525C), hex(0x2B3036), 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (post) {
        // An envelope.
        cairo_rectangle(cr, 5.5, 7.5, 11, 8);
        setColour(cr, hex(0xDCE6F2));
        cairo_fill_preserve(cr);
        stroke(cr, hex(0x1B2530), 1);
        cairo_move_to(cr, 5.5, 7.5);
        cairo_line_to(cr, 11, 12);
        cairo_line_to(cr, 16.5, 7.5);
        stroke(cr, hex(0x4C79B8), 1.2);
    } else {
        // A curved arrow going back round: clear and start again.
        cairo_arc(cr, 11, 11.5, 5, -0.15 * M_PI, 1.35 * M_PI);
        stroke(cr, hex(0xF0A060), 2);
        double a = -0.15 * M_PI;
        // Here a - π/2 + π equals a + π/2, the tangent at the arc's start, and the head sits at
        // that start.
        arrowHead(cr, 11 + std::cos(a) * 5, 11.5 + std::sin(a) * 5 - 0.5, a - M_PI / 2 + M_PI, 3.2);
        fill(cr, hex(0xF0A060));
    }
    return c;
}

Canvas splash(double scale, const std::string& line) {
    const int W = 600, H = 400;
    // The splash uses its own stronger light and a tile origin of 0, not picture 0's.
    Canvas c = felt(W, H, 0, {W / 2.0, H * 0.55, 360, 300, 0.22}, scale);
    cairo_t* cr = c.cr();
    // Darker corners draw the eye to the middle.
    cairo_pattern_t* v = cairo_pattern_create_radial(W / 2.0, H * 0.55, 120, W / 2.0, H * 0.55, 420);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.55);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    // A fan of the four aces of the default design.
    const double pivotX = W / 2.0, pivotY = 400;
    // All four shadows are painted in the first pass and the cards in the second, so no card's
    // shadow falls on another card.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 4; ++i) {
            Canvas card = cardFace(2, FAN_SUITS[i], 1, scale);
            cairo_save(cr);
            cairo_translate(cr, pivotX, pivotY);
            toFanCard(cr, i);
            if (pass == 0) {
                Canvas shape(CARD_W + 24, CARD_H + 24, scale);
                roundedRect(shape.cr(), 12, 12, CARD_W, CARD_H, 7);
                fill(shape.cr(), {0, 0, 0});
                Canvas shadow = shadowOf(shape, {0, 0, 0}, 0.55, 8);
                // The shadow canvas has a 12-point margin, so -12 aligns it with the card, and the
                // extra 3 and 5 drop it right and down.
                cairo_set_source_surface(cr, shadow.surface(), -12 + 3, -12 + 5);
                cairo_paint(cr);
            } else {
                cairo_set_source_surface(cr, card.surface(), 0, 0);
                cairo_paint(cr);
            }
            cairo_restore(cr);
        }
    // The name, embossed in gold.
    Font title{"Liberation Serif", true, 52, 1, true};
    Canvas glow = Canvas::sized(c);
    textPathCentred(glow.cr(), title, "Tarvo Solitaire", W / 2.0, 62);
    fill(glow.cr(), {0, 0, 0});
    // The blurred text is painted 4 points lower as a drop shadow before the gold words go over
    // it.
    c.paint(shadowOf(glow, {0, 0, 0}, 0.8, 8), 0, 4);
    textPathCentred(cr, title, "Tarvo Solitaire", W / 2.0, 62);
    setLinear(cr, 0, 40, 0, 86, {{0, {1.0, 0.95, 0.75}}, {0.5, {0.96, 0.80, 0.40}}, {1, {0.78, 0.56, 0.20}}});
    cairo_fill_preserve(cr);
    stroke(cr, hex(0x4A3208), 1, 0.8);
    Font small{"Liberation Sans", false, 13};
    // The line may be at most 560 points wide, 20 points inside each side of the splash.
    if (measure(cr, small, line).width > W - 40)
        throw std::invalid_argument("\"" + line + "\" is wider than the splash");
    centredText(cr, small, line, W / 2.0, 104, hex(0xE8E2C8), 0.75);
    // A thin frame, since the splash is the whole borderless window.
    cairo_rectangle(cr, 0.5, 0.5, W - 1, H - 1);
    stroke(cr, hex(0x0A0B0C), 1);
    cairo_rectangle(cr, 1.5, 1.5, W - 3, H - 3);
    stroke(cr, hex(0xD4B160), 1, 0.45);
    return c;
}

void drawAppIcon(cairo_t* cr, double size) {
    // The fan's extent around its pivot, from the corners of its outer cards.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    // The fan is measured from an identity matrix, so each card corner comes out in coordinates
    // around the pivot at (0, 0). Because the bounds start at 0, the pivot itself is always
    // included.
    for (int i = 0; i < 4; ++i)
        for (auto [cx, cy] : {std::pair{0.0, 0.0}, {double(CARD_W), 0.0}, {0.0, double(CARD_H)},
                              {double(CARD_W), double(CARD_H)}}) {
            cairo_save(cr);
            cairo_identity_matrix(cr);
            toFanCard(cr, i);
            double x = cx, y = cy;
            cairo_user_to_device(cr, &x, &y);
            cairo_restore(cr);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    // The fan fills the square's width with a small margin and sits a little below its middle,
    // where its shadow has room.
    const double margin = size * 0.03;
    // The larger of the fan's width and its height plus 6 units sets the scale, so the fan fits
    // the square with a 3% margin on each side.
    const double scale = (size - 2 * margin) / std::max(maxX - minX, maxY - minY + 6);
    cairo_save(cr);
    // The fan's centre lands two fan units above the square's middle. The 6 extra units of height
    // leave room below for the shadow.
    cairo_translate(cr, size / 2 - (minX + maxX) / 2 * scale,
                    size / 2 - (minY + maxY) / 2 * scale - 2 * scale);
    cairo_scale(cr, scale, scale);
    // Cards are thin at small sizes: their border stays at least one screen pixel wide.
    double onePixel = 1 / scaleOf(cr), unused = 0;
    cairo_device_to_user_distance(cr, &onePixel, &unused);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        toFanCard(cr, i);
        // A vector shadow (no blur), so the scalable icon stays plain paths.
        for (double k : {1.0, 2.0, 3.0}) {
            roundedRect(cr, 1.5 * k, 2.5 * k, CARD_W, CARD_H, 7);
            setColour(cr, {0, 0, 0}, 0.11);
            cairo_fill(cr);
        }
        drawCardFace(cr, 2, FAN_SUITS[i], 1);
        cardOutline(cr, 6);
        // The border width never drops below one user unit, and it widens to onePixel when that is
        // larger.
        cairo_set_line_width(cr, std::max(1.0, onePixel));
        setColour(cr, hex(0x5A5A5A));
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

Canvas appIcon(int size, double scale) {
    // The icon is drawn as plain paths into a square canvas of size points.
    Canvas c(size, size, scale);
    drawAppIcon(c.cr(), size);
    return c;
}

}  // namespace art
