#include "shell/shutdown.h"

#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "engine/solver.h"
#include "platform/event_loop.h"
#include "shell/app.h"
#include "shell/saved_game.h"
#include "shell/stats_file.h"
#include "view/celebration.h"

namespace {

// Retries a deferred close request until the action holding the table has finished.
plat::Timer closeRetry;
bool pending = false;

// The table is held by an action, or by a drag whose card is off its pile (a game saved then would
// not be whole).
bool tableHeld() { return busy || dragging; }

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
    // The exit pauses (the celebration's 300 ms, a message box): nothing else may start meanwhile.
    busy = 1;
    if (!salvaredat() || (gameInProgress && !saveGame())) {
        busy = 0;  // the player was told; the game goes on and the exit can be tried again
        return;
    }
    stopCelebration(300);  // nothing when it is not running
    stopSearch();
    appQuit(0);
}

void WMclose() {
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
}

void resetShutdownState() {
    closeRetry.setEnabled(false);
    pending = false;
}
