// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/game_timer.h"

#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "engine/game_clock.h"
#include "engine/scoring.h"
#include "engine/solver.h"
#include "files/program.h"
#include "platform/system.h"
#include "shell/app.h"
#include "files/deal_file.h"
#include "shell/startup.h"
#include "files/stats_file.h"
#include "view/celebration.h"
#include "view/deal_animation.h"
#include "platform/translate.h"

namespace {

// The clock guard ends the program with this status: a failure, like a failed start-up check.
constexpr int TIME_ERROR_STATUS = 1;

// The game is won when every foundation from FOUNDATION_1 to FOUNDATION_4 holds 13 cards; the
// first pile short of 13 answers false.
bool allFoundationsFull() {
    for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f)
        if (pileCount[f] != 13) return false;
    return true;
}

// Takes one tick off the info line's time. Over the last ten ticks the text fades by tenths, and
// at zero the line is cleared. A line with no ticks left is not touched.
void countDownInfoLine() {
    if (infoTicks <= 0) return;
    --infoTicks;
    if (infoTicks >= 1 && infoTicks <= 10) setInfoColour(infoFadeColour(INFO_COLOUR, infoTicks));
    if (infoTicks == 0) clearInfoLine();
}

}  // namespace

// Scales each colour byte by ticks/10 and drops the top byte. For example, 0x00FF8040 with 5
// ticks: 0x40 becomes 0x20, 0x80 becomes 0x40 and 0xFF becomes 0x7F, giving 0x007F4020.
uint32_t infoFadeColour(uint32_t bgr, int ticks) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) out |= ((bgr >> shift & 0xFF) * uint32_t(ticks) / 10) << shift;
    return out;
}

void clockGuard() {
    countOne(modeStatistics[currentMode()].games);
    salvaredat();
    Timer2.setEnabled(false);
    errorBox(plat::tr("Time error!"));
    // Ends at once: no shutdown sequence, so the game in progress is not saved.
    appQuit(TIME_ERROR_STATUS);
}

void winSequence() {
    // The won deal cannot be replayed: its deal file is deleted and replay is switched off.
    plat::sys::deleteFile(dealFilePath());
    replayAvailable = 0;
    busy = 1;
    hideNoMoreMoves();
    settleWin();
    show_score();
    salvaredat();
    busy = 1;
    setInfoText(plat::tr("You win!"));
    startCelebration();
    gameInProgress = 0;
    busy = 0;
}

void Timer2Timer() {
    countDownInfoLine();
    // A stopped or paused clock skips the win check for this tick. A time error ends the program
    // through the guard.
    switch (advanceClock()) {
        case ClockTick::Stopped:
        case ClockTick::Paused:
            return;
        case ClockTick::TimeError:
            clockGuard();
            return;
        case ClockTick::Advanced:
        case ClockTick::Unchanged:
            break;
    }
    // Checked only when no action and no deal animation hold the table, so a win is found on the
    // first idle tick after the last card lands.
    if (!busy && !dealRunning() && allFoundationsFull()) winSequence();
}
