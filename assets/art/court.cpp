// SPDX-License-Identifier: GPL-3.0-or-later
// The jacks, queens and kings: a double-ended portrait for Deck One and Deck Two and an emblem for
// Deck Three. Figures are drawn in their own units: x from -35 to 35, y from -64 (top) to 0 (the
// card's middle), then scaled into the box the design gives them.
#include <algorithm>
#include <cmath>

#include "art/cards.h"
#include "art/suits.h"

namespace art {

namespace {

// Fills the current path, then strokes the same path on top, so the whole outline stays visible.
// The path is used up afterwards.
void fillStroke(cairo_t* cr, Rgb fill, Rgb line, double width) {
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Draws the bust from the shoulders down to y 1, one unit past the card's middle, so the two
// halves overlap at the seam.
void robe(cairo_t* cr, const CourtPalette& p, int rank, double lw) {
    // The outline is used twice: first as the clip for the cloth, folds, band and hem, then
    // stroked once the clip is dropped.
    auto outline = [cr] {
        cairo_move_to(cr, -11, -25);
        cairo_curve_to(cr, -18, -25, -25, -23, -28, -18);
        cairo_curve_to(cr, -30, -15, -31, -9, -31, 1);
        cairo_line_to(cr, 31, 1);
        cairo_curve_to(cr, 31, -9, 30, -15, 28, -18);
        cairo_curve_to(cr, 25, -23, 18, -25, 11, -25);
        cairo_curve_to(cr, 6, -20.5, -6, -20.5, -11, -25);
        cairo_close_path(cr);
    };
    // Two-coloured cloth, split down the middle.
    cairo_save(cr);
    outline();
    cairo_clip(cr);
    // Two oversized rectangles meeting at x 0; the clip trims both to the robe's shape.
    cairo_rectangle(cr, -40, -30, 40, 32);
    setColour(cr, p.robeA);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, -30, 40, 32);
    setColour(cr, p.robeB);
    cairo_fill(cr);
    // Folds: a few darker strokes on each side.
    cairo_set_line_width(cr, lw * 0.8);
    setColour(cr, {0, 0, 0}, 0.28);
    // Three folds per side, at x 10, 16.5 and 23. Each starts a little lower than the last and
    // drifts 2 units outward on the way down; all six are stroked at once.
    for (int i = 0; i < 3; ++i) {
        double x = 10 + i * 6.5;
        cairo_move_to(cr, -x, -19 + i * 1.5);
        cairo_curve_to(cr, -x - 1, -12, -x - 1.5, -6, -x - 2, 1);
        cairo_move_to(cr, x, -19 + i * 1.5);
        cairo_curve_to(cr, x + 1, -12, x + 1.5, -6, x + 2, 1);
    }
    cairo_stroke(cr);
    // The central band with its jewels.
    cairo_rectangle(cr, -3.5, -22, 7, 24);
    fillStroke(cr, p.trim, p.line, lw * 0.7);
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, 0, -18 + i * 5.5, 1.4, 0, 2 * M_PI);
        setColour(cr, p.jewel);
        cairo_fill(cr);
    }
    // The hem: ermine for the king, a plain band for the others.
    cairo_rectangle(cr, -40, -5, 80, 6);
    setColour(cr, rank == 13 ? hex(0xFAFAF5) : p.trim);
    cairo_fill(cr);
    if (rank == 13) {
        setColour(cr, p.line);
        // Eleven small triangles 6.5 apart, from x -32.5 to 32.5, all filled in one call.
        for (int i = -5; i <= 5; ++i) {
            cairo_move_to(cr, i * 6.5, -3.8);
            cairo_line_to(cr, i * 6.5 - 0.9, -1.2);
            cairo_line_to(cr, i * 6.5 + 0.9, -1.2);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, lw * 0.7);
        setColour(cr, p.line, 0.8);
        // Thirteen V shapes 6 units wide, running from x -36 to 42; the clip cuts whatever falls
        // outside the robe.
        for (int i = -6; i <= 6; ++i) {
            cairo_move_to(cr, i * 6, -4);
            cairo_line_to(cr, i * 6 + 3, 0);
            cairo_line_to(cr, i * 6 + 6, -4);
        }
        cairo_stroke(cr);
    }
    // Dropping the clip here lets the outline stroke show at its full width along the robe's edge.
    cairo_restore(cr);
    outline();
    setColour(cr, p.line);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    // The collar along the neckline.
    cairo_move_to(cr, -12, -24.5);
    cairo_curve_to(cr, -6, -19.5, 6, -19.5, 12, -24.5);
    cairo_set_line_width(cr, 3.2);
    setColour(cr, p.trim);
    // A wide stroke in the trim colour, then a thin dark stroke along the same path, which
    // stroke_preserve keeps.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, lw * 0.6);
    setColour(cr, p.line);
    cairo_stroke(cr);
}

// Draws back to front: hair, then neck and face, then features, so each later shape covers the
// earlier ones.
void head(cairo_t* cr, const CourtPalette& p, int rank, double lw) {
    // Hair behind the face.
    if (rank == 12) {
        // The queen's long hair falls from above the head down to y -20, on both sides of the
        // neck.
        cairo_move_to(cr, -9, -44);
        cairo_curve_to(cr, -15, -39, -14, -28, -16, -20);
        cairo_line_to(cr, -8, -21.5);
        cairo_line_to(cr, 8, -21.5);
        cairo_line_to(cr, 16, -20);
        cairo_curve_to(cr, 14, -28, 15, -39, 9, -44);
        cairo_close_path(cr);
        fillStroke(cr, p.hair, p.line, lw);
    } else {
        // For jack and king the hair is an oval a little larger than the face and set higher, so
        // the face drawn next leaves only its rim showing.
        ellipsePath(cr, 0, -36.5, 10.5, 10);
        fillStroke(cr, p.hair, p.line, lw);
    }
    // Neck and face.
    cairo_rectangle(cr, -3.5, -28, 7, 5.5);
    fillStroke(cr, p.skin, p.line, lw * 0.8);
    ellipsePath(cr, 0, -35, 8, 10);
    fillStroke(cr, p.skin, p.line, lw);
    // Eyes, brows, nose, mouth.
    setColour(cr, p.line);
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, s * 3.1, -36.4, 1.0, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_move_to(cr, s * 1.5, -38.9);
        cairo_curve_to(cr, s * 2.6, -39.9, s * 4.0, -39.8, s * 4.9, -38.9);
    }
    cairo_set_line_width(cr, lw * 0.7);
    cairo_stroke(cr);
    // The nose is a short line down from the bridge and back.
    cairo_move_to(cr, 0.2, -36);
    cairo_line_to(cr, -1, -32.2);
    cairo_line_to(cr, 0.9, -31.8);
    cairo_stroke(cr);
    if (rank == 13) {
        // Beard and moustache.
        cairo_move_to(cr, -7.8, -33);
        cairo_curve_to(cr, -7.8, -25.5, -3.5, -21, 0, -20.5);
        cairo_curve_to(cr, 3.5, -21, 7.8, -25.5, 7.8, -33);
        cairo_curve_to(cr, 4.5, -29.2, -4.5, -29.2, -7.8, -33);
        cairo_close_path(cr);
        fillStroke(cr, p.hair, p.line, lw * 0.8);
        cairo_move_to(cr, -4.8, -30);
        cairo_curve_to(cr, -2, -31.8, 2, -31.8, 4.8, -30);
        cairo_set_line_width(cr, 1.5);
        setColour(cr, darker(p.hair, 0.25));
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, -2.3, -29.2);
        cairo_curve_to(cr, -0.8, -28.2, 0.8, -28.2, 2.3, -29.2);
        // The queen's mouth is a thicker line in its own colour; the jack's uses the outline
        // colour.
        cairo_set_line_width(cr, rank == 12 ? 1.3 : lw * 0.8);
        setColour(cr, rank == 12 ? hex(0xC0282E) : p.line);
        cairo_stroke(cr);
        if (rank == 12)
            for (int s = -1; s <= 1; s += 2) {
                // Two faint cheek blushes at x ± 4.6, half transparent.
                cairo_arc(cr, s * 4.6, -32.2, 1.6, 0, 2 * M_PI);
                setColour(cr, hex(0xEE8C8C), 0.45);
                cairo_fill(cr);
            }
    }
}

void headwear(cairo_t* cr, const CourtPalette& p, int rank, double lw) {
    cairo_save(cr);
    // Lifts all headwear 1.5 units; the restore at the end undoes the shift.
    cairo_translate(cr, 0, -1.5);
    if (rank == 13) {
        // The crown has three points, at x -10.5, 0 and 10.5, with the middle one tallest. A ball
        // sits on each point, half a unit above its tip.
        cairo_move_to(cr, -9.5, -42);
        cairo_line_to(cr, -10.5, -53);
        cairo_line_to(cr, -5, -47.5);
        cairo_line_to(cr, 0, -56);
        cairo_line_to(cr, 5, -47.5);
        cairo_line_to(cr, 10.5, -53);
        cairo_line_to(cr, 9.5, -42);
        cairo_close_path(cr);
        fillStroke(cr, p.trim, p.line, lw);
        for (double x : {-10.5, 0.0, 10.5}) {
            cairo_arc(cr, x, x == 0 ? -56.5 : -53.5, 1.5, 0, 2 * M_PI);
            fillStroke(cr, p.trim, p.line, lw * 0.7);
        }
        // The band spans y -45 to -41.5, and its three jewels sit on its centre line at -43.25.
        // The middle jewel uses the jewel colour and the outer two use robeA.
        cairo_rectangle(cr, -10, -45, 20, 3.5);
        fillStroke(cr, p.trim, p.line, lw * 0.8);
        for (double x : {-6.0, 0.0, 6.0}) {
            cairo_arc(cr, x, -43.25, 1.1, 0, 2 * M_PI);
            setColour(cr, x == 0 ? p.jewel : p.robeA);
            cairo_fill(cr);
        }
    } else if (rank == 12) {
        // The queen's headdress is a scalloped shape rising to y -53, topped by a jewel at -54.5
        // and set with three white pearls.
        cairo_move_to(cr, -8.5, -42.5);
        cairo_curve_to(cr, -9, -47, -7, -50, -5, -49);
        cairo_curve_to(cr, -3.5, -52, -1.5, -53, 0, -52.5);
        cairo_curve_to(cr, 1.5, -53, 3.5, -52, 5, -49);
        cairo_curve_to(cr, 7, -50, 9, -47, 8.5, -42.5);
        cairo_close_path(cr);
        fillStroke(cr, p.trim, p.line, lw);
        cairo_arc(cr, 0, -54.5, 1.6, 0, 2 * M_PI);
        fillStroke(cr, p.jewel, p.line, lw * 0.7);
        for (double x : {-4.5, 0.0, 4.5}) {
            cairo_arc(cr, x, -45.5, 0.9, 0, 2 * M_PI);
            setColour(cr, hex(0xFFFFFF));
            cairo_fill(cr);
        }
    } else {
        // A feathered cap, tipped to one side.
        cairo_move_to(cr, 7, -44);
        cairo_curve_to(cr, 12, -50, 17, -55, 21, -58);
        cairo_curve_to(cr, 17, -52, 13, -47, 9, -42.5);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xFAFAF5), p.line, lw * 0.8);
        cairo_save(cr);
        cairo_translate(cr, -0.5, -43.5);
        // The cap ellipse is tilted -0.12 radians about (-0.5, -43.5). The path keeps its tilt
        // after the restore, and the outline is stroked with the untilted matrix.
        cairo_rotate(cr, -0.12);
        ellipsePath(cr, 0, -1.5, 11.5, 5);
        cairo_restore(cr);
        fillStroke(cr, p.robeB, p.line, lw);
        // A trim-coloured stroke along the cap's brim.
        cairo_move_to(cr, -10.5, -41.5);
        cairo_curve_to(cr, -4, -44.5, 4, -45.5, 10.5, -44);
        cairo_set_line_width(cr, 2.2);
        setColour(cr, p.trim);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Adds the held object and the hand holding it. drawCourtHalf puts the corner pip on the other
// side: left for the king, right for the queen and jack.
void attribute(cairo_t* cr, const CourtPalette& p, int rank, double lw) {
    if (rank == 13) {
        // A sceptre held on the right.
        cairo_move_to(cr, 20, -2);
        cairo_line_to(cr, 20, -49);
        cairo_set_line_width(cr, 2.6);
        setColour(cr, p.line);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.3);
        setColour(cr, p.trim);
        cairo_stroke(cr);
        // The orb is centred at y -51.5 with radius 2.8, so its top is at -54.3, where the cross's
        // upright starts; the bar crosses at -57.
        cairo_arc(cr, 20, -51.5, 2.8, 0, 2 * M_PI);
        fillStroke(cr, p.trim, p.line, lw);
        cairo_move_to(cr, 20, -54.3);
        cairo_line_to(cr, 20, -59);
        cairo_move_to(cr, 17.8, -57);
        cairo_line_to(cr, 22.2, -57);
        cairo_set_line_width(cr, 1.1);
        setColour(cr, p.line);
        cairo_stroke(cr);
        // The hand at (20, -13) comes last so it covers the rod.
        cairo_arc(cr, 20, -13, 3.2, 0, 2 * M_PI);
        fillStroke(cr, p.skin, p.line, lw * 0.8);
    } else if (rank == 12) {
        // A flower held on the left.
        cairo_move_to(cr, -19, -10);
        cairo_curve_to(cr, -21, -22, -18, -32, -21, -42);
        cairo_set_line_width(cr, 1.2);
        setColour(cr, hex(0x2E7D32));
        cairo_stroke(cr);
        for (int i = 0; i < 5; ++i) {
            // Five petals 72 degrees apart, starting straight up, each centred 2.6 units from
            // (-21, -44).
            double a = i * 2 * M_PI / 5 - M_PI / 2;
            cairo_arc(cr, -21 + std::cos(a) * 2.6, -44 + std::sin(a) * 2.6, 2.1, 0, 2 * M_PI);
            fillStroke(cr, p.jewel, p.line, lw * 0.6);
        }
        cairo_arc(cr, -21, -44, 1.4, 0, 2 * M_PI);
        setColour(cr, p.trim);
        cairo_fill(cr);
        cairo_arc(cr, -19, -12, 3.2, 0, 2 * M_PI);
        fillStroke(cr, p.skin, p.line, lw * 0.8);
    } else {
        // A halberd on the left.
        cairo_move_to(cr, -22, 1);
        cairo_line_to(cr, -22, -53);
        cairo_set_line_width(cr, 2.4);
        setColour(cr, p.line);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.1);
        setColour(cr, hex(0x9B6B3A));
        cairo_stroke(cr);
        // The spear point rises from y -53 to -60; the axe blade after it sweeps out to x -14.
        cairo_move_to(cr, -22, -60);
        cairo_line_to(cr, -19.8, -53);
        cairo_line_to(cr, -24.2, -53);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xD8DDE2), p.line, lw * 0.7);
        cairo_move_to(cr, -22, -51.5);
        cairo_curve_to(cr, -17, -52.5, -14.5, -50, -14, -46);
        cairo_curve_to(cr, -16.5, -47.5, -19, -47, -22, -46);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xD8DDE2), p.line, lw * 0.7);
        // The hand at (-22, -14) lies over the shaft.
        cairo_arc(cr, -22, -14, 3.2, 0, 2 * M_PI);
        fillStroke(cr, p.skin, p.line, lw * 0.8);
    }
}

}  // namespace

// Scales the figure's units into the w by h box, with the origin at the box's bottom centre, which
// is the card's middle.
void drawCourtHalf(cairo_t* cr, int rank, int suit, const CourtPalette& pal, double w, double h) {
    // The figure fills the frame's width (its shoulders may be cut, as on printed cards).
    const double s = std::min(w / 58, h / 64);
    // Strokes are drawn under the scale s, so dividing by s keeps the base line width at 0.9 box
    // units whatever the scale.
    const double lw = 0.9 / s;  // about one pixel
    cairo_save(cr);
    // The suit in the upper corner away from the figure's attribute.
    double pipX = rank == 13 ? 7.5 * s : w - 7.5 * s;
    suitPath(cr, suit, pipX, 8.5 * s, 12 * s);
    setColour(cr, pal.pip);
    cairo_fill(cr);
    // Moves figure y 0 to the box's bottom edge. At Deck Two's s = 1 and h = 75, the figure's top
    // (y -64) lands 11 units below the box top.
    cairo_translate(cr, w / 2, h);
    cairo_scale(cr, s, s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Robe, head, headwear and attribute go in that order, each over the one before, so the hand
    // lies over the robe.
    robe(cr, pal, rank, lw);
    head(cr, pal, rank, lw);
    headwear(cr, pal, rank, lw);
    attribute(cr, pal, rank, lw);
    cairo_restore(cr);
}

// Draws an emblem designed about 40 units wide and scales it to size; Deck Three's 44 gives a
// factor of 1.1.
void drawCourtEmblem(cairo_t* cr, int rank, int suit, Rgb colour, Rgb light, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size / 40, size / 40);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Outlines use lw times 0.6, which is 0.96 units before scaling.
    const double lw = 1.6;
    if (rank == 13) {
        // A crown with five points and the suit as its jewel.
        cairo_move_to(cr, -17, 10);
        cairo_line_to(cr, -19, -12);
        cairo_line_to(cr, -9.5, -2);
        cairo_line_to(cr, 0, -16);
        cairo_line_to(cr, 9.5, -2);
        cairo_line_to(cr, 19, -12);
        cairo_line_to(cr, 17, 10);
        cairo_close_path(cr);
        fillStroke(cr, colour, darker(colour, 0.35), lw * 0.6);
        for (double x : {-19.0, 0.0, 19.0}) {
            cairo_arc(cr, x, x == 0 ? -17.5 : -13.5, 2.6, 0, 2 * M_PI);
            setColour(cr, colour);
            cairo_fill(cr);
        }
        // A darker band spans y 10 to 15. The suit at (0, 3) and dots at x ±10 are filled light;
        // the dots reuse the light colour already set.
        cairo_rectangle(cr, -17, 10, 34, 5);
        setColour(cr, darker(colour, 0.25));
        cairo_fill(cr);
        suitPath(cr, suit, 0, 3, 9);
        setColour(cr, light);
        cairo_fill(cr);
        for (double x : {-10.0, 10.0}) {
            cairo_arc(cr, x, 5, 1.8, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    } else if (rank == 12) {
        // A tiara: a pointed arch of pearls over a band, the suit at its peak.
        cairo_move_to(cr, -19, 12);
        cairo_curve_to(cr, -19, -2, -9, -9, 0, -12);
        cairo_curve_to(cr, 9, -9, 19, -2, 19, 12);
        cairo_curve_to(cr, 10, 7, -10, 7, -19, 12);
        cairo_close_path(cr);
        fillStroke(cr, colour, darker(colour, 0.35), lw * 0.6);
        cairo_move_to(cr, -12, 8);
        cairo_curve_to(cr, -12, 0, -6, -4, 0, -5);
        cairo_curve_to(cr, 6, -4, 12, 0, 12, 8);
        cairo_curve_to(cr, 6, 5.5, -6, 5.5, -12, 8);
        cairo_close_path(cr);
        setColour(cr, light);
        cairo_fill(cr);
        for (int i = 0; i < 7; ++i) {
            // Seven pearls on an arc of radius 17 around (0, 8), at angles from 1.08 pi to 1.92
            // pi; the negative sines put them on the upper side.
            double a = M_PI * (1.08 + 0.84 * i / 6.0);
            cairo_arc(cr, std::cos(a) * 17, 8 + std::sin(a) * 17, 1.7, 0, 2 * M_PI);
            setColour(cr, light);
            cairo_fill(cr);
        }
        // A suit at the peak and a smaller suit on the light inner arch; the second fill reuses
        // the colour set for the first.
        suitPath(cr, suit, 0, -17, 10);
        setColour(cr, colour);
        cairo_fill(cr);
        suitPath(cr, suit, 0, 2, 7);
        cairo_fill(cr);
    } else {
        // Crossed swords behind a shield bearing the suit.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // For side -1 and 1, a blade runs from one lower corner to the opposite upper one,
        // crossing near the centre, with a short guard stroke near its lower end.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * -15, 16);
            cairo_line_to(cr, side * 16, -17);
            cairo_set_line_width(cr, 3.2);
            setColour(cr, darker(colour, 0.2));
            cairo_stroke(cr);
            cairo_move_to(cr, side * -15.5, 9.5);
            cairo_line_to(cr, side * -9, 16);
            cairo_set_line_width(cr, 2.6);
            cairo_stroke(cr);
        }
        // Shield outline scaled by k about the origin: k 1 gives the filled body and k 0.76 the
        // inner rule.
        auto shield = [cr](double k) {
            cairo_move_to(cr, -12 * k, -13 * k);
            cairo_curve_to(cr, -4 * k, -11 * k, 4 * k, -11 * k, 12 * k, -13 * k);
            cairo_line_to(cr, 12 * k, 1 * k);
            cairo_curve_to(cr, 12 * k, 9 * k, 5 * k, 14 * k, 0, 17 * k);
            cairo_curve_to(cr, -5 * k, 14 * k, -12 * k, 9 * k, -12 * k, 1 * k);
            cairo_close_path(cr);
        };
        shield(1);
        fillStroke(cr, colour, darker(colour, 0.35), lw * 0.6);
        shield(0.76);
        cairo_set_line_width(cr, 1);
        setColour(cr, light, 0.8);
        cairo_stroke(cr);
        // The suit, size 11, at (0, 1) on the shield in the light colour.
        suitPath(cr, suit, 0, 1, 11);
        setColour(cr, light);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace art
