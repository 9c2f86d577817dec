// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/shutdown.h"

#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "engine/solver.h"
#include "engine/winnable_deals.h"
#include "files/program.h"
#include "platform/event_loop.h"
#include "platform/signals.h"
#include "shell/app.h"
#include "shell/saved_game.h"
#include "files/settings_file.h"
#include "files/stats_file.h"
#include "files/stored_file.h"
#include "view/celebration.h"
#include "platform/translate.h"

namespace {

// Retries a deferred close request until the action holding the table has finished.
plat::Timer closeRetry;
bool pending = false;
// The close request came from a termination signal (a logout): no question may wait for an answer.
bool bySignal = false;

// The table is held by an action, or by a drag whose card is off its pile (a game saved then would
// not be whole).
bool tableHeld() { return busy || dragging; }

// What an exit keeps, in this order: the statistics; the settings when their last write failed, so
// the saved game comes back under its own drawing mode; the game in progress. Stops at the first
// file that cannot be written (the player has been told). A file kept since an unreadable start is
// passed by (and told), and the files after it are saved as ever: nothing is wrong with them.
// True only when every file was saved.
bool saveForExit() {
    SkippedWritesTold told;
    int passedBy = 0;
    const auto goOn = [&](bool written) {
        if (written) return true;
        if (told.skipped() == passedBy) return false;
        passedBy = told.skipped();
        return true;
    };
    if (!goOn(salvaredat())) return false;
    if (settingsWritePending() && !goOn(writeSettings())) return false;
    if (gameInProgress && !goOn(saveGame())) return false;
    return passedBy == 0;
}

void exitGame() {
    // The exit pauses (the celebration's 300 ms, a message box): nothing else may start meanwhile.
    busy = 1;
    int status = 0;
    if (bySignal) {
        // Tried once; what fails is told on stderr, and the program ends all the same.
        WriteFailuresOnStderr quiet;
        if (!saveForExit()) status = 1;
    } else if (!saveForExit() && !confirm(plat::tr("Exit without saving?"))) {
        busy = 0;  // the game goes on and the exit can be tried again
        return;
    }
    stopCelebration(300);  // nothing when it is not running
    stopSearch();
    appQuit(status);
}

void retryClose() {
    if (tableHeld()) return;
    closeRetry.setEnabled(false);
    pending = false;
    Image78MouseUp();
}

}  // namespace

void Image78MouseUp() {
    pressReady = 1;
    setButtonState(18, 0);
    if (tableHeld()) return;
    exitGame();
}

void WMclose() {
    if (plat::takeTerminationSignal()) bySignal = true;
    if (!tableHeld()) {
        Image78MouseUp();
        return;
    }
    if (pending) return;
    pending = true;
    closeRetry.onTimer = retryClose;
    closeRetry.setInterval(20);
    closeRetry.setEnabled(true);
}

bool closePending() { return pending; }

void endSearchThreads() {
    for (plat::Worker* w : {&BMDThread1, &BMDThread2}) {
        w->terminate();
        if (w->suspended()) w->resume();
        w->join();
    }
    solverRunning = false;
    stopWinnableSearch();
}

void resetShutdownState() {
    installExitCommand(Image78MouseUp);
    closeRetry.setEnabled(false);
    pending = false;
    bySignal = false;
}
