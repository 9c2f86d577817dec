// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/game_clock.h"

#include <cmath>
#include <cstdint>

#include "engine/card_table.h"
#include "engine/scoring.h"
#include "platform/clock.h"

namespace {
constexpr double MS_PER_DAY = 24.0 * 60 * 60 * 1000;
}  // namespace

int64_t elapsedSeconds(double now) {
    // The wall clock counts whole milliseconds; rounding to them first keeps the day count's
    // representation error from showing a second one tick late (or a pause's end a second early).
    const int64_t ms = std::llround((now - clockStart) * MS_PER_DAY);
    return ms / 1000;
}

void startGameClock() { clockStart = plat::clock::nowDays(); }

ClockTick advanceClock() {
    if (!gameInProgress) return ClockTick::Stopped;
    if (panelOpen) {
        pausedLastTick = 1;
        return ClockTick::Paused;
    }
    if (pausedLastTick) clockStart += plat::clock::nowDays() - pauseStart;
    pausedLastTick = 0;

    int32_t& seconds = gameSeconds[currentMode()];
    const int64_t e = elapsedSeconds(plat::clock::nowDays());
    if (seconds < e) {
        // A clock jumped decades ahead stops at the largest time the counters hold.
        const int64_t now = elapsedSeconds(plat::clock::nowDays());
        seconds = int32_t(now < INT32_MAX ? now : INT32_MAX);
        refreshTime();
        if (seconds > 0 && seconds % 10 == 0) scoreEvent(ScoreEvent::TimePenalty);
        return ClockTick::Advanced;
    }
    if (seconds > e + 10) return ClockTick::TimeError;
    return ClockTick::Unchanged;
}
