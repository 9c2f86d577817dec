// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Card pictures, 122 x 164 points with rounded, anti-aliased corners and transparency outside
// them: the faces of the three designs, the sixteen backs, the joker and the grey blank. Each is
// drawn at `scale` pixels per point.
#include "art/canvas.h"

namespace art {

constexpr int CARD_W = 122, CARD_H = 164;

// Adds the card's rounded outline (inset half a pixel so its 1-pixel border is crisp).
void cardOutline(cairo_t* cr, double radius);

// deck 1 "Deck One" (classic), 2 "Deck Two" (large indices), 3 "Deck Three" (four colours);
// suit 0 diamonds, 1 clubs, 2 hearts, 3 spades; rank 1 ace .. 13 king.
Canvas cardFace(int deck, int suit, int rank, double scale = 1.0);
// The same face drawn into any cairo context (a vector one too), in card units: 0..122 x 0..164.
void drawCardFace(cairo_t* cr, int deck, int suit, int rank);

// Backs 0..15: the first set of eight (pictures 1..8), then the second (pictures 78..85).
constexpr int BACK_COUNT = 16;
Canvas cardBack(int index, double scale = 1.0);

Canvas jokerCard(double scale = 1.0);
Canvas blankCard(double scale = 1.0);

// The court figure of Deck One and Deck Two: one half of a double-ended portrait inside a box of
// w x h whose bottom edge is the middle of the card.
struct CourtPalette {
    Rgb robeA, robeB, trim, hair, skin, line, jewel, pip;
};
void drawCourtHalf(cairo_t* cr, int rank, int suit, const CourtPalette& pal, double w, double h);

// The emblem of a Deck Three court: crown, tiara or plumed helmet, centred on (cx, cy), size wide.
void drawCourtEmblem(cairo_t* cr, int rank, int suit, Rgb colour, Rgb light, double cx, double cy,
                     double size);

}  // namespace art
