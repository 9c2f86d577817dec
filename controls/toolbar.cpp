// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/toolbar.h"

#include <cctype>
#include <filesystem>

#include "controls/commands.h"
#include "controls/form.h"
#include "controls/panels.h"
#include "controls/settings_panel.h"
#include "controls/stats_panel.h"
#include "engine/card_table.h"
#include "engine/hints.h"
#include "engine/scoring.h"
#include "engine/undo.h"
#include "files/program.h"
#include "platform/assets.h"
#include "platform/system.h"
#include "view/celebration.h"
#include "view/deal_animation.h"
#include "view/geometry.h"
#include "view/pointer.h"
#include "view/sounds.h"
#include "view/table_view.h"
#include "controls/window_size.h"
#include "platform/translate.h"

uint8_t pressReady;
uint8_t buttonState[19];
int32_t buttonX[19];
int32_t buttonY[19];
std::string infoText;
int32_t infoTicks;
uint8_t windowDragging;
int32_t dragStartX, dragStartY;

namespace {
struct ButtonPlace {
    int n, x, y;
};
constexpr ButtonPlace START_PLACES[] = {
    {1, 235, 13},  {2, 15, 13},   {3, 70, 13},   {4, 125, 13}, {5, 180, 13}, {6, 290, 13},
    {7, 685, 13},  {8, 740, 13},  {10, 850, 13}, {11, 394, 203}, {12, 607, 203}, {13, 333, 436},
    {14, 333, 436}, {16, 923, 5}, {17, 958, 5},  {18, 993, 5},
};

// A press on the strip reached a title-bar control and its button is still down: the window is
// being dragged by it until the release, which always comes back to that control.
bool stripHeld = false;

bool isToolbarButton(int n) { return (n >= 1 && n <= 10 && n != 9) || (n >= 16 && n <= 18); }
int buttonSize(int n) { return n >= 16 ? 26 : 45; }

// Both edges belong to the box: 46 (or 27) pixels across.
bool inButton(int n, int x, int y, int originX, int originY) {
    const int left = originX + buttonX[n], top = originY + buttonY[n];
    return x >= left && x <= left + buttonSize(n) && y >= top && y <= top + buttonSize(n);
}

bool undoCanAct() { return undoAvailable && undoCount > 0; }

// The table keeps a press it was given until its release, wherever the pointer goes by then, so
// the release always reaches the table's release handler (and gives the press latch back).
void holdForTable() {
    if (TForm1 && Image321) TForm1->capturePointer(Image321);
}

// Button 18's command, the program's orderly end: the shell's, installed at start-up.
void (*exitCommand)() = nullptr;

// The release command of button n, after its look and the latch were reset.
void releaseCommand(int n) {
    switch (n) {
    case 1: toggleAutoplay(); break;
    case 2: nextBackgroundColor(); break;
    case 3: Image37MouseUp(); break;
    case 4: Image40MouseUp(); break;
    case 5: giveHint(); break;
    case 6: Image46MouseUp(); break;
    case 7: Image49MouseUp(); break;
    case 8: Image52MouseUp(); break;
    case 10: openWebPage(); break;
    case 11: Image61MouseUp(); break;
    case 12: Image64MouseUp(); break;
    case 13: Image67MouseUp(); break;
    case 14: Image70MouseUp(); break;
    case 16: minimizeWindow(); break;
    case 17: toggleMaximize(); break;
    case 18: if (exitCommand) exitCommand(); break;
    default: break;
    }
}

// Strip point of a pointer event on a title-bar control: the system's own pointer position where
// it can tell (events queued while the window moved still carry the old origin), else the event's
// point plus the control's place on the strip.
void stripPoint(const plat::Control* c, const plat::MouseEvent& e, int& sx, int& sy) {
    if (TForm1 && TForm1->pointerFromSystem(sx, sy)) return;
    sx = e.x + c->left();
    sy = e.y + c->top();
}

void wireTitleBarControl(plat::Control* c) {
    if (!c) return;
    c->onMouseDown = [](const plat::MouseEvent&) { stripHeld = windowDragging; };
    c->onMouseMove = [c](const plat::MouseEvent& e) {
        int sx = 0, sy = 0;
        stripPoint(c, e, sx, sy);
        Image2MouseMove(sx, sy);
    };
    c->onMouseUp = [](const plat::MouseEvent&) { Image2MouseUp(); };
}

// A press here would start a window drag: the bare strip, when the dispatcher takes presses.
bool startsWindowDrag(int x, int y) {
    if (y < 0 || y >= TOOLBAR_HEIGHT) return false;
    if (windowDragging || resizing || dragging || busy || celebrationRunning() || dealRunning() || !pressReady)
        return false;
    for (int n = 1; n <= 18; ++n)
        if (isToolbarButton(n) && inButton(n, x, y, 0, 0)) return false;
    return true;
}
}  // namespace

void installExitCommand(void (*command)()) { exitCommand = command; }

void resetToolbarState() {
    pressReady = 1;
    for (int n = 0; n <= 18; ++n) buttonState[n] = 0, buttonX[n] = buttonY[n] = 0;
    infoText.clear();
    infoTicks = 0;
    windowDragging = 0;
    dragStartX = dragStartY = 0;
    setScoreLabelHooks(show_score, show_time);
    stripHeld = false;
}

void layoutButtons() {
    for (const auto& b : START_PLACES) {
        buttonState[b.n] = 0;
        buttonX[b.n] = b.x;
        buttonY[b.n] = b.y;
        if (plat::ImageControl* img = buttonImage[b.n]) {
            img->setPicture(form::buttonNormal[b.n]);
            img->setPosition(b.x, b.y);
        }
    }
}

void setButtonState(int n, int s) {
    if (n < 1 || n > 18) return;
    if (buttonState[n] == s) return;
    buttonState[n] = uint8_t(s);
    plat::ImageControl* img = buttonImage[n];
    if (!img) return;
    switch (s) {
    case 0:
        img->setPicture(form::buttonNormal[n]);
        img->setPosition(buttonX[n], buttonY[n]);
        break;
    case 1:
        img->setPicture(form::buttonLit[n]);
        img->setPosition(buttonX[n], buttonY[n]);
        break;
    case 2:
        // A pressed button sinks one pixel right and down.
        img->setPicture(form::buttonLit[n]);
        img->setPosition(buttonX[n] + 1, buttonY[n] + 1);
        break;
    default:
        break;
    }
}

void setInfoText(const std::string& text) {
    if (!showInfo) return;
    infoText = text;
    if (aaLabel1) {
        aaLabel1->setFont({"Arial", 13, false});
        aaLabel1->setColour(bgrToRgb(INFO_COLOUR));
        aaLabel1->setText(text);
    }
    infoTicks = 50;
    if (text.find(plat::tr(VERSION_TEXT)) == std::string::npos && Image6) Image6->setVisible(false);
}

void showVersion() {
    if (aaLabel1) aaLabel1->setText(plat::tr(VERSION_TEXT));
    if (Image6) Image6->setVisible(true);
}

void clearInfoLine() {
    infoText.clear();
    if (aaLabel1) aaLabel1->setText(infoText);
}

void setInfoColour(uint32_t bgr) {
    if (aaLabel1) aaLabel1->setColour(bgrToRgb(bgr));
}

void setScoreText(const std::string& text) {
    if (aalabel2) aalabel2->setText(text);
}

void setTimeText(const std::string& text) {
    if (aalabel3) aalabel3->setText(text);
}

void setGameTitleText(const std::string& text) {
    if (aalabel4) aalabel4->setText(text);
}

void show_score() {
    if (showScore && gameInProgress) setScoreText(std::to_string(gameScore[currentMode()]));
}

void show_time() {
    if (showTime && gameInProgress) setTimeText(formatTime(gameSeconds[currentMode()]));
}

void resetGameTitle() {
    setGameTitleText(gameName);
    setPanelNameLabels(gameName);
}

void pressToolbarButton(int n) {
    setButtonState(n, 2);
    if ((n == 4 && !replayAvailable) || (n == 6 && !undoCanAct()))
        playSound(Sound::err);
    else
        playSound(Sound::Buton);
}

void pressPanelButton(int n) {
    setButtonState(n, 2);
    playSound(Sound::butonel);
}

int openPanelNumber() { return panelOpen ? openPanel : 0; }

bool dispatchPress(plat::MouseButton button, int x, int y) {
    // 1-2.
    bool passOn = false;
    if (TForm1) TForm1->warpPointer(x, y);
    dragX = x;
    dragY = y - TOOLBAR_HEIGHT;
    // 3.
    if (windowDragging || resizing || dragging || busy || celebrationRunning() || dealRunning() ||
        !pressReady)
        return passOn;
    // 4.
    pressReady = 0;

    // 5. The toolbar strip: a button, else the start of a window drag.
    if (y < TOOLBAR_HEIGHT) {
        passOn = true;
        for (int n = 1; n <= 10; ++n)
            if (n != 9 && inButton(n, x, y, 0, 0)) {
                pressToolbarButton(n);
                return passOn;
            }
        for (int n = 16; n <= 18; ++n)
            if (inButton(n, x, y, 0, 0)) {
                pressToolbarButton(n);
                return passOn;
            }
        windowDragging = 1;
        dragStartX = x;
        dragStartY = y;
        return passOn;
    }

    // 6. A panel lies over the table: its buttons, else its own controls.
    if (panelOpen) {
        passOn = true;
        const int open = openPanelNumber();
        const plat::Panel* panel = open == 1 ? Panel2 : open == 3 ? Panel3 : nullptr;
        if (!panel) return passOn;
        const int px = panel->left(), py = TOOLBAR_HEIGHT + panel->top();
        const std::initializer_list<int> settingsButtons{11, 12, 13}, statisticsButtons{14};
        for (int n : open == 1 ? settingsButtons : statisticsButtons)
            if (inButton(n, x, y, px, py)) {
                pressPanelButton(n);
                break;
            }
        return passOn;
    }

    // 7. The table: the topmost card layer under the point, from 51 down.
    const int tx = x, ty = y - TOOLBAR_HEIGHT;
    int layer = -1;
    if (tableImage)
        for (int i = 51; i >= 0; --i)
            if (i < tableImage->count() && tableImage->hits(i, tx, ty)) {
                layer = i;
                break;
            }
    const bool leftOrRight = button == plat::MouseButton::Left || button == plat::MouseButton::Right;
    const ShiftState onlyShift{.shift = true};
    if (layer < 0 && tableImage && tx > tableImage->width() - 60 && ty > tableImage->height() - 30) {
        // The corner grip: the table sees this press itself.
        passOn = true;
        resizing = 1;
        resizeX = x;
        resizeY = y;
        return passOn;
    }
    holdForTable();
    if (leftOrRight) Image321MouseDown(button, onlyShift, tx, ty, layer, TForm1 ? TForm1->lastPress().clicks : 1);
    return passOn;
}

std::string buttonHint(int n) {
    using plat::tr;
    switch (n) {
    case 1: return autoplay ? tr("Autoplay is ON") : tr("Autoplay is OFF");
    case 2: return tr("Change background color");
    case 3: return tr("Start a new game");
    case 4: return tr("Game replay");
    case 5: return tr("Hint");
    case 6: return tr("Undo last move");
    case 7: return tr("Game settings");
    case 8: return tr("Game statistics");
    case 10: return tr("Game webpage");
    case 16: return tr("Minimize window");
    case 17: return maximized ? tr("Restore window") : tr("Maximize window");
    case 18: return tr("Exit game");
    default: return "";
    }
}

void buttonMouseEnter(int n) {
    setButtonState(n, 1);
    if (isToolbarButton(n)) setInfoText(buttonHint(n));
}

void buttonMouseLeave(int n) {
    pressReady = 1;
    setButtonState(n, 0);
}

void buttonMouseUp(int n) {
    pressReady = 1;
    setButtonState(n, 0);
    releaseCommand(n);
}

void Image2MouseMove(int sx, int sy) {
    if (!windowDragging || !TForm1) return;
    // The window follows the pointer, so the pointer keeps its place on the strip.
    const int dx = sx - dragStartX, dy = sy - dragStartY;
    if (dx != 0 || dy != 0) TForm1->setPosition(TForm1->left() + dx, TForm1->top() + dy);
}

void Image2MouseUp() {
    pressReady = 1;
    windowDragging = 0;
    stripHeld = false;
    if (TForm1) {
        normalLeft = TForm1->left();
        normalTop = TForm1->top();
    }
}

void Image2MouseLeave() {
    // A pointer that outruns the window during a drag leaves the picture for a moment; the drag goes
    // on, and its release still comes back here.
    if (stripHeld) return;
    pressReady = 1;
    windowDragging = 0;
}

void aalabel2MouseEnter() { setInfoText(plat::tr("Score")); }
void aalabel3MouseEnter() { setInfoText(plat::tr("Time")); }
void aalabel4MouseEnter() {
    // Whole texts, so that each language words the mode as it likes.
    const char* mode = thoughtful ? (drawOne ? TR_NOOP("Thoughtful - Draw one") : TR_NOOP("Thoughtful - Draw three"))
                                  : (drawOne ? TR_NOOP("Klondike - Draw one") : TR_NOOP("Klondike - Draw three"));
    setInfoText(plat::tr(mode));
}

std::string siteAddress() {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(plat::assetFolder(), ec);
    std::string path = (ec ? std::filesystem::path(plat::assetFolder()) : folder).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // Every byte outside the unreserved set (and the separators) is percent-encoded.
    std::string address = "file://";
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (unsigned char ch : path) {
        if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            address += char(ch);
        } else {
            address += '%';
            address += HEX[ch >> 4];
            address += HEX[ch & 15];
        }
    }
    return address;
}

void openWebPage() {
    pressReady = 1;
    setButtonState(10, 0);
    // The page in the player's language when the build has one; the desktop's own browser, and
    // when it cannot be started nothing is reported.
    const std::filesystem::path page = form::languageFile(plat::assetFolder(), "solitaire", "htm");
    plat::sys::openWithDesktop(siteAddress() + "/" + page.filename().string());
}

void wireToolbar() {
    for (int n = 1; n <= 18; ++n) {
        plat::ImageControl* img = buttonImage[n];
        if (!img) continue;
        img->onMouseEnter = [n] { buttonMouseEnter(n); };
        img->onMouseLeave = [n] { buttonMouseLeave(n); };
        img->onMouseUp = [n](const plat::MouseEvent&) { buttonMouseUp(n); };
    }
    // The version icon lies on the strip like the labels, so it carries the strip's drag too.
    for (plat::Control* c : std::initializer_list<plat::Control*>{Image2, aalabel4, aaLabel1, aalabel2, aalabel3, nmm, Image6})
        wireTitleBarControl(c);
    if (Image2) Image2->onMouseLeave = Image2MouseLeave;
    if (aalabel2) aalabel2->onMouseEnter = aalabel2MouseEnter;
    if (aalabel3) aalabel3->onMouseEnter = aalabel3MouseEnter;
    if (aalabel4) aalabel4->onMouseEnter = aalabel4MouseEnter;
    if (TForm1) TForm1->setMoveArea(startsWindowDrag);
}
