// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/commands.h"

#include "controls/toolbar.h"
#include "engine/autoplay.h"
#include "engine/card_table.h"
#include "engine/deal.h"
#include "engine/game_clock.h"
#include "engine/scoring.h"
#include "engine/solver.h"
#include "engine/undo.h"
#include "engine/winnable_deals.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "files/deal_file.h"
#include "files/settings_file.h"
#include "files/stats_file.h"
#include "view/animation.h"
#include "view/celebration.h"
#include "view/deal_animation.h"
#include "view/geometry.h"
#include "view/pointer.h"
#include "view/sounds.h"
#include "view/table_view.h"
#include "platform/translate.h"

namespace {

// New game and Game replay: the same sequence, with the pack shuffled and stored or read back.
void startGame(bool replay) {
    pressReady = 1;
    setButtonState(replay ? 4 : 3, 0);
    if (panelOpen || busy || dragging) return;
    if (replay && !(gameInProgress && replayAvailable)) return;

    busy = 1;
    // No card keeps a glow into the new deal (a typed move's first key ends with it).
    removeHighlight(highlightLayer);
    hideNoMoreMoves();
    // The search works on its own copy of the table; wait for it before the table changes.
    while (solverRunning)
        if (!plat::waitAndProcess(10)) plat::clock::sleepMs(1);
    clearSearchResult();

    if (!replay) replayAvailable = 1;
    resetGameTitle();
    // A won game's celebration freezes, and its aces go half a second later.
    stopCelebration(500);

    // Counted in the abandoned game's own mode, before the new mode is taken over.
    if (countAbandonedGame()) salvaredat();

    drawOne = nextDrawOne;
    thoughtful = nextThoughtful;
    clearSearchResult();
    setInfoColour(INFO_COLOUR);
    dragging = 0;
    winBonus = START_WIN_BONUS;
    gameInProgress = 1;
    recycleCount = 0;
    for (int p = 0; p < PILE_COUNT; ++p) fanOffset[p] = isColumn(p) ? FAN_STEP : 0;
    startGameClock();
    for (int m = 0; m < 4; ++m) gameScore[m] = gameSeconds[m] = 0;
    show_time();
    show_score();

    resetCardTable();
    gatherToStock();
    stackPack();

    if (soundfx) {
        playSound(Sound::shuffle);
        delay(200);
    }
    delay(animation ? 175 : 225);

    if (replay) {
        readDealFile();
    } else {
        if (!(winnableOnly && takeWinnableShuffle())) shuffleDeck();
        writeDealFile();
    }
    dealTableau();
    layoutStock();
    startDealAnimation();
    checkTableInvariants();
    // The next winnable shuffle is looked for while this game is played.
    prepareWinnableDeal();
}

}  // namespace

void Image37MouseUp() { startGame(false); }

void Image40MouseUp() { startGame(true); }

void Image46MouseUp() {
    pressReady = 1;
    setButtonState(6, 0);
    undoLastMove();
    checkTableInvariants();
}

void toggleAutoplay() {
    if (dragging || panelOpen) return;
    autoplay = autoplay ? 0 : 1;
    setInfoText(autoplay ? plat::tr("Autoplay is ON") : plat::tr("Autoplay is OFF"));
    writeSettings();
    if (gameInProgress && autoplay && !busy) {
        // The pointer may rest on a card that is about to move: its glow must not go with it.
        removeHighlight(highlightLayer);
        autoPlay();
        refreshHover();
    }
}
