#include "shell/startup.h"

#include "controls/form.h"
#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "engine/deal.h"
#include "engine/random.h"
#include "engine/scoring.h"
#include "engine/solver.h"
#include "engine/undo.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "shell/game_timer.h"
#include "shell/saved_game.h"
#include "shell/settings_file.h"
#include "shell/sounds.h"
#include "shell/stats_file.h"
#include "view/animation.h"
#include "view/celebration.h"
#include "view/pointer.h"
#include "view/table_view.h"
#include "view/window_size.h"

std::string dataFolder;
std::string gameName;
int32_t openingTicks;
uint8_t mousePresent;
uint8_t tabletPC;
plat::Timer Timer1;
plat::Timer Timer2;

void errorBox(const std::string& text) {
    plat::messageBox(plat::BoxKind::Error, APPLICATION_TITLE, text, plat::BoxButtons::Ok);
}

namespace {
bool confirm(const std::string& text) {
    return plat::messageBox(plat::BoxKind::Confirmation, APPLICATION_TITLE, text, plat::BoxButtons::YesNo) ==
           plat::Answer::Yes;
}
void addSeparator(std::string& path) {
    if (path.empty() || path.back() != '/') path += '/';
}
}  // namespace

int startupExitStatus = 0;

bool lookupDataFolder() {
    std::optional<std::string> documents = plat::sys::documentsFolder();
    if (!documents) return false;
    std::string path = *documents;
    addSeparator(path);
    // The documents folder itself may be missing on a fresh account; the game's folders need it.
    if (!plat::sys::directoryExists(path)) plat::sys::createDirectory(path);
    path += "Quennel";
    if (!plat::sys::directoryExists(path)) plat::sys::createDirectory(path);
    path += "/Solitaire";
    if (!plat::sys::directoryExists(path)) plat::sys::createDirectory(path);
    addSeparator(path);
    dataFolder = path;
    return true;
}

std::string windowsName() {
    plat::sys::VersionRecord v;
    if (!plat::sys::osVersion(v)) return "Unknown";
    using P = plat::sys::VersionRecord::Platform;
    if (v.platform == P::Win9x) {
        if (v.major == 4 && v.minor == 0) return "95";
        if (v.major == 4 && v.minor == 10)
            return v.servicePack.size() >= 2 && v.servicePack[1] == 'A' ? "98SE" : "98";
        if (v.major == 4 && v.minor == 90) return "ME";
    } else if (v.platform == P::NT) {
        if (v.major <= 4) return "NT";
        if (v.major == 5 && v.minor == 0) return "2k";
        if (v.major == 5 && v.minor == 1) return "XP";
        if (v.major == 6 && v.minor == 0) return "Vista";
        if (v.major == 6 && v.minor == 1) return "7";
        if (v.major == 6 && v.minor == 2) return "8";
    }
    return "Unknown";
}

bool FormCreate() {
    // 1. Colour depth (skipped when the surface tells nothing).
    const int depth = plat::sys::colourDepth();
    if (depth > 0 && depth < 16) {
        errorBox("Minimum color quality is 16 bits per pixel!");
        startupExitStatus = 1;
        return false;
    }
    // 2. Data folder.
    if (!lookupDataFolder()) {
        errorBox("Please run the game under Windows XP, Vista, 7 or 8!");
        startupExitStatus = 1;
        return false;
    }
    // 3. Screen size.
    const int sw = plat::sys::screenWidth(), sh = plat::sys::screenHeight();
    if (sw < 1024 || sh < 768) {
        if (!confirm("Minimum video mode required is 1024x768! Continue?")) {
            startupExitStatus = 0;
            return false;
        }
    }
    // 4. Logical resolution.
    if (plat::sys::logicalDpi() != 96) {
        if (!confirm("Your screen resolution is not 96 DPI! Continue?")) {
            startupExitStatus = 0;
            return false;
        }
    }
    // 5.
    resetToolbarState();
    mousePresent = plat::sys::mousePresent();
    tabletPC = plat::sys::tabletPc();
    pressReady = 1;
    layoutButtons();
    // 6. The splash size.
    if (TForm1) {
        TForm1->setClientSize(600, 400);
        TForm1->setPosition((sw - 600) / 2, (sh - 400) / 3);
    }
    // 7. The panels (their contents come with the panels).
    if (Panel2) Panel2->setPosition(156, 43);
    if (Panel3) Panel3->setPosition(156, 43);
    // 8.
    resetTableViewState();
    resetWindowSizeState();
    resetDealState();
    resetScoringState();
    resetUndoState();
    for (int i = 1; i <= 8; ++i) flipSteps[i] = 12 - i;
    solverRunning = false;
    resetSolverState();
    cardWidth = 122;
    cardHeight = 164;
    extraX = extraY = 0;
    backgroundColor = 0;
    setInfoColour(INFO_COLOUR);
    openingTicks = 0;
    resetCelebrationState();
    // 9.
    randomize();
    // 10. Options and shared state.
    resetModelState();
    infoText.clear();
    infoTicks = 0;
    dragging = 0;
    replayAvailable = 0;
    // 11.
    readSettings();
    // 12.
    for (auto& m : modeStatistics) m = {0, NO_BEST_TIME, 0, 0};
    readStatistics();
    // 13.
    resetPointerState();
    maximized = 0;
    // 14. Centre the title bar's name, info line and no-more-moves picture.
    for (plat::Control* c : {static_cast<plat::Control*>(aalabel4), static_cast<plat::Control*>(aaLabel1),
                             static_cast<plat::Control*>(nmm)})
        if (c) c->setPosition((1024 - c->width()) / 2, c->top());
    gameName = "TarvoSolitaire";
    if (aaLabel1) aaLabel1->setText("Version  5.0");
    // 15.
    gameInProgress = 0;
    busy = 1;
    panelOpen = 0;
    pausedLastTick = 0;
    // 16.
    for (int p = 0; p < 15; ++p) fanOffset[p] = p < 8 ? 0 : 46;
    resetCardTable();
    setPilePositions();
    buildTable();
    gatherToStock();
    // 17.
    pickedLayer = dragX = dragY = -1;
    windowDragging = 0;
    undoAvailable = 0;
    // 18.
    if (plat::sys::fileExists(dataFolder + "sol.gam")) restoreSavedGame();
    // 19.
    resetGameTitle();
    // 20.
    busy = 0;
    return true;
}

void FormShow() {
    Timer1.setInterval(100);
    Timer1.onTimer = Timer1Timer;
    Timer1.setEnabled(true);
}

void Timer1Timer() {
    if (openingTicks == 1 && soundfx) playSound(Sound::intro);
    ++openingTicks;
    if (openingTicks < 30) return;
    const int sw = plat::sys::screenWidth(), sh = plat::sys::screenHeight();
    if (Image1) Image1->setVisible(false);
    if (TForm1) {
        TForm1->setClientSize(1024, 768);
        TForm1->setPosition((sw - 1024) / 2, (sh - 724) / 3);
    }
    if (Image2) {
        Image2->setSize(1024, 70);
        Image2->setVisible(true);
    }
    if (Panel1) Panel1->setVisible(true);
    plat::processEvents();
    if (Image321) {
        Image321->setBounds(0, 70, 1024, 698);
        Image321->setVisible(true);
    }
    resizing = 0;
    resizeAllowed = sw > 1024 || sh > 768;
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
    Timer1.setEnabled(false);
    Timer2.setInterval(50);
    Timer2.onTimer = Timer2Timer;
    Timer2.setEnabled(true);
}
