// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/reset.h"

#include "controls/panels.h"
#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "engine/random.h"
#include "engine/scoring.h"
#include "engine/solver.h"
#include "engine/undo.h"
#include "engine/winnable_deals.h"
#include "files/deal_file.h"
#include "files/program.h"
#include "files/settings_file.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "files/stored_file.h"
#include "view/animation.h"
#include "view/celebration.h"
#include "view/deal_animation.h"
#include "view/pointer.h"
#include "view/sounds.h"
#include "view/table_view.h"
#include "controls/window_size.h"

void resetAllModules() {
    // The search first: a worker still running is stopped before the table it copied changes.
    resetSolverState();
    resetWinnableDealsState();
    resetModelState();
    resetRandomState();
    resetScoringState();
    resetUndoState();
    resetTableViewState();
    resetAnimationState();
    resetPointerState();
    resetDealAnimationState();
    resetCelebrationState();
    resetWindowSizeState();
    resetSoundState();
    resetToolbarState();
    resetPanelState();
    // Clears the mark left by a failed deal write. Without this, readDealFile would keep ignoring
    // the file on disk and shuffle a new deck.
    resetDealFileState();
    resetStoredFileState();
    resetSettingsFileState();
    resetProgramState();
    resetStartupState();
    // Installs Image78MouseUp as the exit command again. It also stops the close retry timer and
    // forgets any waiting close request and whether it came from a termination signal.
    resetShutdownState();
}
