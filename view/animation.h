// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cards that the program moves flip, slide and glide in small timed steps; every pause processes
// events. With Card Animation off each animation is an immediate placement and a short pause, in the
// same order and with the same sounds.
#include <cstdint>

#include "engine/card_table.h"

extern int32_t flipSteps[9];  // 1..8: 11, 10, 9, 8, 7, 6, 5, 4

// Processes pending events, sleeps ms, and processes them again when ms > 2.
void delay(int ms);
// Start values of this module (the flip steps).
void resetAnimationState();

void flipInPlace(int c);
// The pile comes first in the flip and the face-up glide, last in the plain glide: the argument
// types keep a swapped call from compiling.
void flipToPile(PileNo p, CardNo c);
void glideFaceUp(PileNo p, CardNo c);
void glideToPile(CardNo c, PileNo p);
void settleRun(int target, int steps);
