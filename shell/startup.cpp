// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/startup.h"

#include <cstdio>

#include "controls/form.h"
#include "controls/panels.h"
#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "engine/random.h"
#include "engine/scoring.h"
#include "engine/winnable_deals.h"
#include "files/program.h"
#include "platform/message_box.h"
#include "platform/scale.h"
#include "platform/system.h"
#include "shell/game_timer.h"
#include "shell/loading.h"
#include "shell/reset.h"
#include "shell/saved_game.h"
#include "files/settings_file.h"
#include "files/winnable_file.h"
#include "files/stats_file.h"
#include "files/stored_file.h"
#include "view/geometry.h"
#include "view/sounds.h"
#include "view/table_view.h"
#include "controls/window_size.h"
#include "platform/translate.h"

int32_t openingTicks;
plat::Timer Timer1;
plat::Timer Timer2;

int startupExitStatus = 0;
std::optional<double> scaleOverride;

void resetStartupState() {
    openingTicks = 0;
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
}

bool FormCreate() {
    // 1. Colour depth (skipped when the surface tells nothing).
    const int depth = plat::sys::colourDepth();
    if (depth > 0 && depth < 16) {
        errorBox(plat::tr("Minimum color quality is 16 bits per pixel!"));
        startupExitStatus = 1;
        return false;
    }
    // 2. Data folder.
    if (!lookupDataFolder()) {
        std::fprintf(stderr, "%s: %s\n", COMMAND_NAME, plat::tr(UNKNOWN_HOME_TEXT));
        errorBox(plat::tr(UNKNOWN_HOME_TEXT));
        startupExitStatus = 1;
        return false;
    }
    // 3. Screen size.
    const int sw = plat::sys::screenWidth(), sh = plat::sys::screenHeight();
    if (sw < WINDOW_WIDTH || sh < WINDOW_HEIGHT) {
        if (!confirm(plat::tr("Minimum video mode required is 1024x768! Continue?"))) {
            startupExitStatus = 0;
            return false;
        }
    }
    // 4. Logical resolution. The game draws at the desktop's scale, so its points are 96 to the
    // logical inch; it asks only when it cannot (the scaled window does not fit the work area, or
    // the desktop asks for more than four times), and then goes on at the largest scale that fits.
    if (plat::detectedScale().desktopNotHonoured) {
        if (!confirm(plat::tr("Your screen resolution is not 96 DPI! Continue?"))) {
            startupExitStatus = 0;
            return false;
        }
    }
    // The player chose to play: what a crashed write left in the data folder goes.
    removeLeftoverTemporaries();
    // 5. Every module's start values (the options, the table, the score, the search, the pointer and
    // the window state that steps 8, 10, 12, 13, 15 and 17 give); the pointer kind; the toolbar's
    // buttons at their places.
    resetAllModules();
    mousePresent = plat::sys::mousePresent();
    tabletPC = plat::sys::tabletPc();
    layoutButtons();
    // 6. The splash size.
    if (TForm1) {
        TForm1->setClientSize(SPLASH_WIDTH, SPLASH_HEIGHT);
        TForm1->setPosition(splashLeft(sw), splashTop(sh));
    }
    // 7. The panels, every check picture unticked.
    if (Panel2) Panel2->setPosition(156, 43);
    if (Panel3) Panel3->setPosition(156, 43);
    resetPanelPictures();
    // 8. The info line's colour.
    setInfoColour(INFO_COLOUR);
    // 9. Seed the random generator from the clock.
    randomize();
    // 11. The stored settings over the start values.
    readSettings();
    readWinnableOption();
    // 12. The stored statistics.
    readStatistics();
    // 14. Centre the title bar's name, info line and no-more-moves picture; the version on the info line.
    for (plat::Control* c : {static_cast<plat::Control*>(aalabel4), static_cast<plat::Control*>(aaLabel1),
                             static_cast<plat::Control*>(nmm)})
        if (c) c->setPosition((WINDOW_WIDTH - c->width()) / 2, c->top());
    showVersion();
    // 15. The table refuses actions until start-up ends.
    busy = 1;
    // 16. The pile spots for the drawing mode the settings gave, and the pack's sprites on the stock.
    setPilePositions();
    buildTable();
    // 18. The game in progress at the last exit, when there is one.
    restoreSavedGame();
    // 19. The game's name in the title bar.
    resetGameTitle();
    // 20. Ready for the player.
    busy = 0;
    return true;
}

void FormShow() {
    Timer1.setInterval(100);
    Timer1.onTimer = Timer1Timer;
    Timer1.setEnabled(true);
}

namespace {
// The end of the opening: the playing window with the toolbar and the table, and the game clock.
void endOpening() {
    // First, so that the pauses below cannot tick the splash into a second end.
    Timer1.setEnabled(false);
    const int sw = plat::sys::screenWidth(), sh = plat::sys::screenHeight();
    if (Image1) {
        Image1->setVisible(false);
        // Never shown again: its pixels go (4 MB at 2x, 15 MB at 4x).
        Image1->setPicture(plat::Bitmap());
    }
    if (TForm1) {
        TForm1->setClientSize(WINDOW_WIDTH, WINDOW_HEIGHT);
        TForm1->setPosition((sw - WINDOW_WIDTH) / 2, (sh - 724) / 3);
    }
    if (Image2) {
        Image2->setSize(WINDOW_WIDTH, TOOLBAR_HEIGHT);
        Image2->setVisible(true);
    }
    if (Panel1) Panel1->setVisible(true);
    plat::processEvents();
    if (Image321) {
        Image321->setBounds(0, TOOLBAR_HEIGHT, TABLE_WIDTH, TABLE_HEIGHT);
        Image321->setVisible(true);
    }
    resizing = 0;
    resizeAllowed = sw > WINDOW_WIDTH || sh > WINDOW_HEIGHT;
    if (TForm1) {
        normalLeft = TForm1->left();
        normalTop = TForm1->top();
    }
    plat::processEvents();
    if (showScore)
        show_score();
    else if (aalabel2)
        aalabel2->setVisible(false);
    if (showTime)
        show_time();
    else if (aalabel3)
        aalabel3->setVisible(false);
    Timer2.setInterval(50);
    Timer2.onTimer = Timer2Timer;
    Timer2.setEnabled(true);
    // The first winnable deal is looked for once the table shows, not beside the splash's loading.
    prepareWinnableDeal();
}
}  // namespace

void Timer1Timer() {
    if (openingTicks == 1 && soundfx) playSound(Sound::intro);
    ++openingTicks;
    if (openingTicks < 30) return;
    // The table is never shown without its pictures: on a machine too slow to decode them in
    // three seconds the splash stays, its timer still running, until they are in.
    if (!loading::done()) return;
    endOpening();
}

void endOpeningIfDue() {
    if (Timer1.enabled() && openingTicks >= 30) endOpening();
}
