// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 50 ms game timer (Timer2): the info line's countdown and fade, the game clock and its guard,
// and the win check with the win sequence.
#include <cstdint>

// The info line's colour (0x00BBGGRR) with infoTicks ticks left: each channel * ticks / 10.
uint32_t infoFadeColour(uint32_t bgr, int ticks);
// One tick of Timer2.
void Timer2Timer();
// A won game: deal file gone, bonus paid and counted, "You win!", the celebration.
void winSequence();
// The clock went back: the game counts as played, the statistics are saved, the timer stops,
// "Time error!" is shown and the program ends (through the event loop's quit request).
void clockGuard();
