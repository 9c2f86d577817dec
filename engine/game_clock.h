// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game clock's model: elapsed whole seconds since clockStart, the pause while a panel is open,
// the 2-point penalty on every shown multiple of 10 seconds, and the test of a clock set back.
#include <cstdint>

// Whole seconds from clockStart to `now` (both date-times in days), truncated.
int64_t elapsedSeconds(double now);

// What one clock tick found.
enum class ClockTick {
    Stopped,    // no game in progress
    Paused,     // a panel is open: the clock stands still
    Advanced,   // a new second was stored and shown (and its penalty applied)
    Unchanged,  // the same second as before, or a clock set back by at most 10 s
    TimeError,  // the clock went back by more than 10 s since the last shown second
};
// Steps 2 to 5 of the clock tick on the model: pause bookkeeping, the elapsed seconds of the current
// mode, refreshTime (show_time), the penalty. Reads the wall clock itself.
ClockTick advanceClock();
// A new game's clock: starts now.
void startGameClock();
