// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four suit symbols as vector outlines, drawn the same way by every card design, the table's
// placeholders and the window art.
#include <cairo.h>

namespace art {

enum Suit { DIAMONDS = 0, CLUBS = 1, HEARTS = 2, SPADES = 3 };

inline bool isRed(int suit) { return suit % 2 == 0; }

// Adds the suit's outline to the path: centred on (cx, cy), h pixels high, turned by `angle`
// radians (pi for the upside-down pips of the lower half of a card).
void suitPath(cairo_t* cr, int suit, double cx, double cy, double h, double angle = 0);

// Width of the suit's outline when it is h high.
double suitWidth(int suit, double h);

}  // namespace art
