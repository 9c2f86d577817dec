// SPDX-License-Identifier: GPL-3.0-or-later
#include "art/cards.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "art/suits.h"

namespace art {

namespace {

// Indexed directly by rank from 1 to 13. Slot 0 is unused, so no offset is needed, and the ten is
// the only label with two characters.
const char* const RANK_TEXT[14] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// Everything that makes one design look like itself.
struct Design {
    // Corner radius that cardOutline uses for the paper fill, the paper finish and the border
    // stroke alike.
    double radius;
    Rgb paper, border;
    // Indexed by suit number, 0 diamonds to 3 spades, and read by the index, pip, ace and court
    // painters.
    Rgb suitColour[4];
    // Pip columns (left, centre, right), the top and bottom pip rows, the pip height and the ace's.
    double colL, colC, colR, rowTop, rowBottom, pip, acePip;
    // The court picture's frame: left, top, right (the bottom mirrors the top).
    double frameL, frameT, frameR;
};

// Returns one of three static designs, each built on the first call. Any deck value other than 1
// or 2 gets the third design.
const Design& design(int deck) {
    // The values follow Design's field order: radius, paper, border, the four suit colours, the
    // pip columns and rows, the pip and ace sizes, then the frame's left, top and right.
    static const Design one{
        6, hex(0xFFFDF6), hex(0x85807A),
        {hex(0xC41E24), hex(0x141414), hex(0xC41E24), hex(0x141414)},
        36, 61, 86, 27, 137, 21, 46,
        21, 19, 101};
    static const Design two{
        6, hex(0xFFFFFF), hex(0x7A7A7A),
        {hex(0xD9202C), hex(0x0E0E0E), hex(0xD9202C), hex(0x0E0E0E)},
        44, 61, 78, 25, 139, 18, 50,
        32, 7, 90};
    static const Design three{
        8, hex(0xFBFCFE), hex(0x8A9099),
        {hex(0x1565C8), hex(0x138A3A), hex(0xD8222C), hex(0x1A1A1A)},
        42, 61, 80, 28, 136, 19, 40,
        30, 50, 92};
    return deck == 1 ? one : deck == 2 ? two : three;
}

// Builds the suit outline with suitPath and fills it straight away, which uses up the path. An
// angle of M_PI gives the upside-down pips of the lower rows.
void fillSuit(cairo_t* cr, int suit, double cx, double cy, double h, Rgb colour, double angle = 0) {
    suitPath(cr, suit, cx, cy, h, angle);
    setColour(cr, colour);
    cairo_fill(cr);
}

// The rows of the traditional pip layouts, as fractions from the top row to the bottom row.
struct Pip {
    // Selects colL, colC or colR through the cols array in drawPips.
    int col;  // 0 left, 1 centre, 2 right
    // Fraction from the top pip row (0) to the bottom one (1); drawPips maps it linearly between
    // rowTop and rowBottom.
    double row;
};

// Builds the pip positions for ranks 2 to 10; any other rank gets an empty list and draws nothing.
// Example: rank 7 gives side pairs at rows 0, 0.5 and 1 plus a centre pip at 0.25, seven pips in
// all.
std::vector<Pip> pipLayout(int rank) {
    std::vector<Pip> p;
    // Adds a left pip and a right pip on the same row.
    auto pair = [&p](double row) {
        p.push_back({0, row});
        p.push_back({2, row});
    };
    switch (rank) {
    case 2: p = {{1, 0}, {1, 1}}; break;
    case 3: p = {{1, 0}, {1, 0.5}, {1, 1}}; break;
    case 4: pair(0); pair(1); break;
    case 5: pair(0); pair(1); p.push_back({1, 0.5}); break;
    case 6: pair(0); pair(0.5); pair(1); break;
    case 7: pair(0); pair(0.5); pair(1); p.push_back({1, 0.25}); break;
    case 8: pair(0); pair(0.5); pair(1); p.push_back({1, 0.25}); p.push_back({1, 0.75}); break;
    case 9:
        // Four side rows, one third apart; the nine's centre pip sits at mid height, between the
        // two inner rows.
        pair(0); pair(1.0 / 3); pair(2.0 / 3); pair(1);
        p.push_back({1, 0.5});
        break;
    case 10:
        pair(0); pair(1.0 / 3); pair(2.0 / 3); pair(1);
        // The ten's centre pips sit halfway between the outer and inner side rows, at one sixth
        // and five sixths.
        p.push_back({1, 1.0 / 6});
        p.push_back({1, 5.0 / 6});
        break;
    default: break;
    }
    return p;
}

void drawPips(cairo_t* cr, const Design& d, int suit, int rank) {
    const double cols[3] = {d.colL, d.colC, d.colR};
    for (const Pip& pip : pipLayout(rank)) {
        // Example for the first design: rowTop 27 and rowBottom 137, so row 0.5 lands at y 82, the
        // card's middle.
        double y = d.rowTop + (d.rowBottom - d.rowTop) * pip.row;
        // Pips below the middle are turned half round. A pip at exactly row 0.5 stays upright,
        // because the test is strictly greater.
        fillSuit(cr, suit, cols[pip.col], y, d.pip, d.suitColour[suit], pip.row > 0.5 ? M_PI : 0);
    }
}

// Draws f (which paints in the card's upright coordinates) and again turned half round, as a
// double-ended card shows its index and court picture.
template <class F>
void bothEnds(cairo_t* cr, F&& f) {
    f();
    cairo_save(cr);
    // Translating to the far corner and then rotating by pi maps each point (x, y) to (CARD_W - x,
    // CARD_H - y). For example, an index at (11.5, 12.5) reappears at (110.5, 151.5).
    cairo_translate(cr, CARD_W, CARD_H);
    cairo_rotate(cr, M_PI);
    f();
    // Undoes the half turn so later drawing is upright again. This only works if f leaves its own
    // save and restore calls balanced.
    cairo_restore(cr);
}

// Picks the family by deck and sizes it so capitals stand capHeight tall. The two-character ten is
// narrowed through xScale, and so is Deck Two's queen.
Font rankFont(int deck, int rank, double capHeight) {
    Font f;
    if (deck == 1) {
        f.family = "Liberation Serif";
        f.bold = true;
    } else if (deck == 2) {
        f.family = "Liberation Sans";
        f.bold = true;
    } else {
        f.family = "DejaVu Sans";
        f.bold = true;
    }
    f.size = sizeForCapHeight(f, capHeight);
    if (rank == 10) f.xScale = deck == 1 ? 0.74 : deck == 2 ? 0.7 : 0.62;
    else if (deck == 2 && rank == 12) f.xScale = 0.86;
    return f;
}

// Paints the top-left index in upright card coordinates; drawCardFace passes it through bothEnds
// to get the opposite corner.
void drawIndex(cairo_t* cr, int deck, const Design& d, int suit, int rank) {
    Rgb c = d.suitColour[suit];
    const std::string text = RANK_TEXT[rank];
    if (deck == 1) {
        Font f = rankFont(1, rank, 13.5);
        // Rank centred at (11.5, 12.5) and suit below it at y 29, both on the same vertical axis.
        textPathCentred(cr, f, text, 11.5, 12.5);
        setColour(cr, c);
        cairo_fill(cr);
        fillSuit(cr, suit, 11.5, 29, 11, c);
    } else if (deck == 2) {
        // Rank over suit, both within the top 46 pixels that a fanned column leaves showing; a
        // mark anywhere else along the top would read as one more pip.
        Font f = rankFont(2, rank, 22);
        textPathCentred(cr, f, text, 17.5, 15.5);
        setColour(cr, c);
        cairo_fill(cr);
        fillSuit(cr, suit, 17.5, 36.5, 15, c);
    } else {
        // Deck Three inverts the index: a solid tab in the suit colour from (4, 4), 24 by 45, with
        // rank and suit in white. x 16 is the tab's centre line.
        roundedRect(cr, 4, 4, 24, 45, 5);
        setColour(cr, c);
        cairo_fill(cr);
        Font f = rankFont(3, rank, 14.5);
        textPathCentred(cr, f, text, 16, 15.5);
        setColour(cr, {1, 1, 1});
        cairo_fill(cr);
        fillSuit(cr, suit, 16, 36, 14, {1, 1, 1});
    }
}

// Builds the colours for a framed court. Skin and line colours are shared by every branch.
CourtPalette courtPalette(int deck, int suit, int rank) {
    CourtPalette p;
    p.skin = hex(0xF6D7B5);
    p.line = hex(0x1E1A17);
    if (deck == 1) {
        // The traditional printers' colours, paired differently in each suit so that courts of
        // the same colour of suit do not look alike; the pair swaps sides between ranks.
        const Rgb pairs[4][2] = {{hex(0xC8262D), hex(0x27489C)},   // diamonds: red, blue
                                 {hex(0x27489C), hex(0x2E7D4F)},   // clubs: blue, green
                                 {hex(0x6A3D9A), hex(0xC8262D)},   // hearts: purple, red
                                 {hex(0x2B2F36), hex(0xD9A520)}};  // spades: black, gold
        // Among the courts only the queen (12) is even, so the jack and king wear the pair one way
        // round and the queen the other.
        bool swap = rank % 2 == 0;
        p.robeA = pairs[suit][swap ? 1 : 0];
        p.robeB = pairs[suit][swap ? 0 : 1];
        p.trim = suit == SPADES ? hex(0xE9E4D4) : hex(0xF2C12E);
        p.hair = rank == 12 ? hex(0x7A4424) : rank == 13 ? hex(0xDADADA) : hex(0xE2B33C);
        // The jewel is always the pair's first entry, whatever the swap.
        p.jewel = pairs[suit][0];
        // The portrait's corner pip takes the face design's suit colour, so it matches the index.
        p.pip = design(1).suitColour[suit];
    } else {
        // Deck Two dresses each court in its own suit's colours.
        if (isRed(suit)) {
            p.robeA = hex(0xD9202C);
            p.robeB = suit == DIAMONDS ? hex(0x8E1520) : hex(0xE0A526);
            p.trim = suit == DIAMONDS ? hex(0xF4C653) : hex(0xFFF3D6);
            p.jewel = hex(0x2C5BB8);
        } else {
            p.robeA = hex(0x2E4470);
            p.robeB = suit == CLUBS ? hex(0x1F5A45) : hex(0x1A1C24);
            p.trim = hex(0xD5DCE4);
            p.jewel = hex(0xD9202C);
        }
        p.hair = rank == 12 ? hex(0x6B3A1E) : rank == 13 ? hex(0xB9B2A8) : hex(0xC98A2E);
        p.pip = design(2).suitColour[suit];
    }
    return p;
}

// Paints the framed double-ended portrait used for Deck One and Deck Two courts.
void drawCourtFrame(cairo_t* cr, int deck, const Design& d, int suit, int rank) {
    // The bottom mirrors the top. For Deck One, t 19 gives b 145, so h is 63 and each half's box
    // ends at y 82, the card's middle. l 21 and r 101 sit symmetrically, so the rotated half fills
    // the lower box exactly.
    const double l = d.frameL, t = d.frameT, r = d.frameR, b = CARD_H - d.frameT;
    const double w = r - l, h = (b - t) / 2;
    CourtPalette pal = courtPalette(deck, suit, rank);
    cairo_save(cr);
    cairo_rectangle(cr, l, t, w, b - t);
    // The clip stays in force through both halves, so the figures are cut at the frame's edge.
    cairo_clip(cr);
    setColour(cr, deck == 1 ? hex(0xFBF1D6) : hex(0xF4F6FA));
    cairo_paint(cr);
    // Moves the origin to the frame's top-left so drawCourtHalf works in a w by h box; bothEnds
    // turns the second call into the lower half.
    auto half = [&] {
        cairo_save(cr);
        cairo_translate(cr, l, t);
        drawCourtHalf(cr, rank, suit, pal, w, h);
        cairo_restore(cr);
    };
    bothEnds(cr, half);
    // Dropping the clip here lets the divider and frame strokes reach the frame's full edge.
    cairo_restore(cr);
    // The dividing line and the frame.
    cairo_set_line_width(cr, 1);
    setColour(cr, pal.line, 0.55);
    cairo_move_to(cr, l, CARD_H / 2.0);
    cairo_line_to(cr, r, CARD_H / 2.0);
    cairo_stroke(cr);
    // Inset by half a unit so the 1-unit stroke covers whole pixels at scale 1, as cardOutline
    // does for the card edge.
    cairo_rectangle(cr, l + 0.5, t + 0.5, w - 1, b - t - 1);
    // Deck One frames in one fixed colour for every suit; other decks frame in the suit colour.
    setColour(cr, deck == 1 ? hex(0x9A7B3A) : d.suitColour[suit]);
    cairo_stroke(cr);
}

// Deck Three courts have no portrait. They show a central medallion holding drawCourtEmblem's
// figure, with a suit pip and rules at each end.
void drawDeckThreeCourt(cairo_t* cr, const Design& d, int suit, int rank) {
    Rgb c = d.suitColour[suit];
    Rgb light = lighter(c, 0.86);
    const double cx = CARD_W / 2.0, cy = CARD_H / 2.0;
    // A medallion with the emblem, and the rank's initial above and below it.
    cairo_arc(cr, cx, cy, 33, 0, 2 * M_PI);
    setColour(cr, light);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, c);
    cairo_stroke(cr);
    // A thinner, half-transparent ring 4.5 units inside the outer one.
    cairo_arc(cr, cx, cy, 28.5, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1);
    setColour(cr, c, 0.45);
    cairo_stroke(cr);
    // The emblem is 44 units wide and sits one unit below the centre.
    drawCourtEmblem(cr, rank, suit, c, light, cx, cy + 1, 44);
    // A pip at y 30 flanked by rules from cx ± 12 to cx ± 22. bothEnds repeats it, turned round,
    // at y 134.
    auto pips = [&] {
        fillSuit(cr, suit, cx, 30, 16, c);
        cairo_set_line_width(cr, 1.5);
        setColour(cr, c, 0.5);
        cairo_move_to(cr, cx - 22, 30.5);
        cairo_line_to(cr, cx - 12, 30.5);
        cairo_move_to(cr, cx + 12, 30.5);
        cairo_line_to(cr, cx + 22, 30.5);
        cairo_stroke(cr);
    };
    bothEnds(cr, pips);
}

void drawAce(cairo_t* cr, int deck, const Design& d, int suit) {
    Rgb c = d.suitColour[suit];
    const double cx = CARD_W / 2.0, cy = CARD_H / 2.0;
    if (deck == 1) {
        if (suit == SPADES) {
            // The ace of spades carries the pack's ornament: a large spade in a laurel ring.
            cairo_set_line_width(cr, 1.2);
            setColour(cr, c);
            cairo_arc(cr, cx, cy, 36, 0, 2 * M_PI);
            cairo_stroke(cr);
            cairo_arc(cr, cx, cy, 33, 0, 2 * M_PI);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
            // Twenty-four beads, one every 15 degrees, on a circle of radius 34.5 between the
            // rings of radius 36 and 33.
            for (int i = 0; i < 24; ++i) {
                double a = i * M_PI / 12;
                double x = cx + std::cos(a) * 34.5, y = cy + std::sin(a) * 34.5;
                cairo_save(cr);
                cairo_translate(cr, x, y);
                // After a rotation of a + pi/2, the local y axis points along the radius. The 2.2
                // stretch therefore makes each bead about 2.6 wide and 5.7 long, lying across both
                // rings.
                cairo_rotate(cr, a + M_PI / 2);
                cairo_scale(cr, 1, 2.2);
                cairo_arc(cr, 0, 0, 1.3, 0, 2 * M_PI);
                // The arc was recorded in transformed coordinates, so restoring before the fill
                // keeps the bead's shape and resets the matrix for the next bead.
                cairo_restore(cr);
                cairo_fill(cr);
            }
            fillSuit(cr, suit, cx, cy + 1, 50, c);
            // A smaller spade outline is stroked over the large spade in the first design's paper
            // colour, drawing an inner line within the big pip.
            suitPath(cr, suit, cx, cy - 3, 20);
            setColour(cr, hex(0xFFFDF6));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        } else {
            fillSuit(cr, suit, cx, cy, d.acePip, c);
        }
    } else if (deck == 2) {
        fillSuit(cr, suit, cx, cy + 2, d.acePip, c);
    } else {
        // Deck Three's ace sits in a light disc of radius 34 ringed in the suit colour, like its
        // court medallion.
        cairo_arc(cr, cx, cy, 34, 0, 2 * M_PI);
        setColour(cr, lighter(c, 0.88));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        setColour(cr, c);
        cairo_stroke(cr);
        fillSuit(cr, suit, cx, cy, d.acePip, c);
    }
}

// A faint diagonal shade over the paper, lighter at the top left, so the card does not look flat.
void paperFinish(cairo_t* cr, const Design& d) {
    cairo_save(cr);
    // Clipping to the outline keeps the shade inside the rounded corners.
    cardOutline(cr, d.radius);
    cairo_clip(cr);
    setLinear(cr, 0, 0, CARD_W, CARD_H, {{0, {1, 1, 1}, 0.0}, {1, {0, 0, 0}, 0.035}});
    cairo_paint(cr);
    cairo_restore(cr);
}

void drawPaper(cairo_t* cr, const Design& d) {
    cardOutline(cr, d.radius);
    setColour(cr, d.paper);
    cairo_fill(cr);
    paperFinish(cr, d);
}

// A canvas with paper only; jokerCard starts from it and draws everything else itself.
Canvas blankBase(const Design& d, double scale) {
    Canvas c(CARD_W, CARD_H, scale);
    drawPaper(c.cr(), d);
    return c;
}

// drawCardFace and jokerCard stroke this last, so the edge lies over everything inside it.
void drawBorder(cairo_t* cr, const Design& d) {
    cardOutline(cr, d.radius);
    cairo_set_line_width(cr, 1);
    setColour(cr, d.border);
    cairo_stroke(cr);
}

}  // namespace

// Spans 0.5 to CARD_W - 0.5, so a 1-unit stroke centred on it covers exactly the outermost pixels
// at scale 1.
void cardOutline(cairo_t* cr, double radius) { roundedRect(cr, 0.5, 0.5, CARD_W - 1, CARD_H - 1, radius); }

// The order matters: paper, then the centre (ace, pips for 2 to 10, or a court), then both
// indices, then the border over everything. Ranks above 10 get the medallion for Deck Three and
// the framed portrait otherwise.
void drawCardFace(cairo_t* cr, int deck, int suit, int rank) {
    const Design& d = design(deck);
    drawPaper(cr, d);
    if (rank == 1) drawAce(cr, deck, d, suit);
    else if (rank <= 10) drawPips(cr, d, suit, rank);
    else if (deck == 3) drawDeckThreeCourt(cr, d, suit, rank);
    else drawCourtFrame(cr, deck, d, suit, rank);
    bothEnds(cr, [&] { drawIndex(cr, deck, d, suit, rank); });
    drawBorder(cr, d);
}

// Rasterises the face on a CARD_W by CARD_H canvas at scale pixels per unit, using the same
// drawing path as vector output.
Canvas cardFace(int deck, int suit, int rank, double scale) {
    Canvas c(CARD_W, CARD_H, scale);
    drawCardFace(c.cr(), deck, suit, rank);
    return c;
}

Canvas jokerCard(double scale) {
    // The joker borrows the first design's paper, border and suit colours.
    const Design& d = design(1);
    Canvas c = blankBase(d, scale);
    cairo_t* cr = c.cr();
    // JOKER down both corners.
    bothEnds(cr, [&] {
        Font f{"Liberation Serif", true, 0, 1};
        f.size = sizeForCapHeight(f, 10);
        const char* letters[] = {"J", "O", "K", "E", "R"};
        // The five letters are stacked 12.5 apart, from y 11 down to y 61, and alternate between
        // two colours.
        for (int i = 0; i < 5; ++i) {
            textPathCentred(cr, f, letters[i], 11.5, 11 + i * 12.5);
            setColour(cr, i % 2 ? hex(0x27489C) : hex(0xC41E24));
            cairo_fill(cr);
        }
    });
    // The jester: a three-pointed cap with bells over a grinning face and a ruff.
    const double cx = 61, cy = 92;
    const Rgb colours[3] = {hex(0xC8262D), hex(0x27489C), hex(0x2E9448)};
    const double tips[3][2] = {{-36, -52}, {0, -68}, {36, -52}};
    // Each cap lobe rises from a 15-unit base on y = cy - 20 to its tip. Tips are offsets from
    // (cx, cy), and the middle one is highest, 68 units up.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, cx - 22 + i * 14.7, cy - 20);
        cairo_curve_to(cr, cx - 20 + i * 14, cy - 40, cx + tips[i][0] * 0.5, cy + tips[i][1] + 10,
                       cx + tips[i][0], cy + tips[i][1]);
        cairo_curve_to(cr, cx + tips[i][0] * 0.4, cy + tips[i][1] + 22, cx - 8 + i * 14, cy - 32,
                       cx - 7 + i * 14.7, cy - 20);
        cairo_close_path(cr);
        setColour(cr, colours[i]);
        cairo_fill_preserve(cr);
        setColour(cr, hex(0x1E1A17));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        // A bell on each tip, stroked with the 0.9 width set for the lobe outline.
        cairo_arc(cr, cx + tips[i][0], cy + tips[i][1], 3.2, 0, 2 * M_PI);
        setColour(cr, hex(0xF2C12E));
        cairo_fill_preserve(cr);
        setColour(cr, hex(0x1E1A17));
        cairo_stroke(cr);
    }
    // The ruff.
    for (int i = 0; i < 9; ++i) {
        // Nine puffs at angles from 0.1 pi to 0.9 pi in steps of 0.1 pi. Their positive sines
        // place them along the lower half of an ellipse 20 by 9 around (cx, cy + 14).
        double a = M_PI * (0.1 + 0.8 * i / 8.0);
        cairo_arc(cr, cx + std::cos(a) * 20, cy + 14 + std::sin(a) * 9, 6, 0, 2 * M_PI);
        setColour(cr, i % 2 ? hex(0xF2C12E) : hex(0xFFFFFF));
        cairo_fill_preserve(cr);
        setColour(cr, hex(0x1E1A17));
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy - 4);
    // Scaling only while the arc is built makes the face an oval 32 wide and about 37 tall.
    // Restoring before the stroke keeps the line width unscaled.
    cairo_scale(cr, 1, 1.15);
    cairo_arc(cr, 0, 0, 16, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, hex(0xF6D7B5));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0x1E1A17));
    cairo_stroke(cr);
    // For s = -1 and 1, this draws an eye at cx ± 6 and a faint cheek at cx ± 11. The colour is
    // reset to the outline colour at the end of each pass, so the next eye is dark.
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, cx + s * 6, cy - 8, 1.8, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, cx + s * 11, cy + 1, 3, 0, 2 * M_PI);
        setColour(cr, hex(0xE88A8A), 0.6);
        cairo_fill(cr);
        setColour(cr, hex(0x1E1A17));
    }
    // The arc from 0.15 pi to 0.85 pi runs below its centre, forming the grin.
    cairo_arc(cr, cx, cy + 1, 9, 0.15 * M_PI, 0.85 * M_PI);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy - 3, 2.2, 0, 2 * M_PI);
    setColour(cr, hex(0xC8262D));
    cairo_fill(cr);
    // Four small suits under the ruff.
    for (int s = 0; s < 4; ++s)
        fillSuit(cr, s, cx - 21 + s * 14, cy + 44, 11, design(1).suitColour[s]);
    // Drawn last so the border lies over the jester and the corner letters.
    drawBorder(cr, d);
    return c;
}

// The grey blank has a gradient body, a darker edge and a faint white inner rule 6.5 units in.
Canvas blankCard(double scale) {
    Canvas c(CARD_W, CARD_H, scale);
    cairo_t* cr = c.cr();
    cardOutline(cr, 6);
    verticalGradient(cr, 0, CARD_H, hex(0xC4C7CB), hex(0xA9ADB2));
    // fill_preserve keeps the outline path for the edge stroke that follows.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, hex(0x74787D));
    cairo_stroke(cr);
    // Inner rule inset 6.5 with a smaller radius of 4, so it follows the corners inside the edge.
    roundedRect(cr, 6.5, 6.5, CARD_W - 13, CARD_H - 13, 4);
    setColour(cr, {1, 1, 1}, 0.35);
    cairo_stroke(cr);
    return c;
}

}  // namespace art
