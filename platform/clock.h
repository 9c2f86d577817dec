// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Time for the game: the wall clock as a day count with millisecond resolution (what the game clock
// and the search's limits read) and a monotonic millisecond clock (timers). Tests switch to a virtual
// clock: nothing really sleeps, sleeping advances it, and a test may set it back or forward.
#include <cstdint>

namespace plat::clock {

// Wall-clock date-time in days since 1899-12-30 (fractional part = time of day).
double nowDays();
// Milliseconds on a monotonic clock (virtual while the virtual clock is on).
int64_t monotonicMs();
// Sleeps, or advances the virtual clock at once.
void sleepMs(int64_t ms);

void useVirtual(bool on);  // starts the virtual clock at the present wall time
bool isVirtual();
// Virtual clock only: moves both clocks forward by ms.
void advanceMs(int64_t ms);
// Virtual clock only: moves only the wall clock by delta (may be negative: a clock set back).
void shiftWallMs(int64_t delta);

}  // namespace plat::clock
