#include "controls/toolbar.h"

#include <vector>

#include "controls/form.h"
#include "controls/panels.h"
#include "engine/card_table.h"
#include "engine/scoring.h"
#include "engine/undo.h"
#include "shell/startup.h"
#include "view/celebration.h"
#include "view/deal_animation.h"
#include "view/geometry.h"
#include "view/pointer.h"
#include "view/sounds.h"
#include "view/table_view.h"
#include "view/window_size.h"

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
}  // namespace

void resetToolbarState() {
    pressReady = 1;
    for (int n = 0; n <= 18; ++n) buttonState[n] = 0, buttonX[n] = buttonY[n] = 0;
    infoText.clear();
    infoTicks = 0;
    windowDragging = 0;
    dragStartX = dragStartY = 0;
    setScoreLabelHooks(show_score, show_time);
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
    if (text.find(VERSION_TEXT) == std::string::npos && Image6) Image6->setVisible(false);
}

void showVersion() {
    if (aaLabel1) aaLabel1->setText(VERSION_TEXT);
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
    if ((n == 4 && !replayAvailable) || (n == 6 && !(undoAvailable && undoCount > 0)))
        playSound(Sound::err);
    else
        playSound(Sound::Buton);
}

void pressPanelButton(int n) {
    setButtonState(n, 2);
    playSound(Sound::butonel);
}

bool dispatchPress(plat::MouseButton button, int x, int y) {
    bool passOn = false;
    if (TForm1) TForm1->warpPointer(x, y);
    dragX = x;
    dragY = y - TOOLBAR_HEIGHT;
    if (windowDragging || resizing || dragging || busy || celebrationRunning() || dealRunning() ||
        !pressReady)
        return passOn;
    pressReady = 0;

    // Only the panels' own buttons are hit-tested yet (the toolbar's others come with its issue).
    auto hit = [&](int n, int px, int py) {
        return px + buttonX[n] <= x && x <= px + buttonX[n] + 45 && py + buttonY[n] <= y && y <= py + buttonY[n] + 45;
    };
    if (y < TOOLBAR_HEIGHT) {
        for (int n : {7, 8})
            if (hit(n, 0, 0)) {
                pressToolbarButton(n);
                return true;
            }
        pressReady = 1;
        return true;
    }
    if (panelOpen) {
        plat::Control* panel = openPanel == SETTINGS_PANEL ? Panel2 : Panel3;
        const int px = panel ? panel->left() : 0, py = TOOLBAR_HEIGHT + (panel ? panel->top() : 0);
        for (int n : openPanel == SETTINGS_PANEL ? std::vector<int>{11, 12, 13} : std::vector<int>{14})
            if (hit(n, px, py)) {
                pressPanelButton(n);
                return true;
            }
        return true;
    }

    // The table: the topmost card layer under the point, from 51 down.
    const int tx = x, ty = y - TOOLBAR_HEIGHT;
    int layer = -1;
    if (tableImage)
        for (int i = 51; i >= 0; --i)
            if (i < tableImage->count() && tableImage->hits(i, tx, ty)) {
                layer = i;
                break;
            }
    const ShiftState onlyShift{.shift = true};
    if (layer >= 0) {
        if (button == plat::MouseButton::Left || button == plat::MouseButton::Right) {
            // The table follows this press to its release wherever the pointer goes, so a run
            // released over the title bar or outside the window still lands.
            if (TForm1 && Image321) TForm1->capturePointer(Image321);
            Image321MouseDown(button, onlyShift, tx, ty, layer);
        }
        return passOn;
    }
    if (tableImage && tx > tableImage->width() - 60 && ty > tableImage->height() - 30) {
        passOn = true;
        resizing = 1;
        resizeX = x;
        resizeY = y;
        return passOn;
    }
    if (button == plat::MouseButton::Left || button == plat::MouseButton::Right)
        Image321MouseDown(button, onlyShift, tx, ty, -1);
    return passOn;
}
