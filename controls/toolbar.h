// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title bar and toolbar: picture buttons, the press latch, the press dispatcher, the info line,
// dragging the window by the strip, and the web page.
#include <cstdint>
#include <string>

#include "platform/window.h"
#include "platform/translate.h"

extern uint8_t pressReady;
extern uint8_t buttonState[19];
extern int32_t buttonX[19];
extern int32_t buttonY[19];
extern std::string infoText;
extern int32_t infoTicks;

// The info line's text at start-up. The version icon shows beside it until a text without it
// replaces it; nothing shows the icon again.
inline constexpr const char* VERSION_TEXT = TR_NOOP("Version  5.0");

void layoutButtons();
void setButtonState(int n, int s);
void setInfoText(const std::string& text);
// The info line's countdown ran out: the text is emptied and the line shows nothing.
void clearInfoLine();
// The info line's colour (0x00BBGGRR), e.g. back to INFO_COLOUR at a new game.
void setInfoColour(uint32_t bgr);
void setScoreText(const std::string& text);
void setTimeText(const std::string& text);
void setGameTitleText(const std::string& text);
// The info line shows VERSION_TEXT, the version icon beside it (start-up).
void showVersion();
// Write the current mode's score / time into the title bar when the option is on and a game runs.
void show_score();
void show_time();
// The title label shows the game's name again.
void resetGameTitle();

extern uint8_t windowDragging;
extern int32_t dragStartX, dragStartY;

void pressToolbarButton(int n);
void pressPanelButton(int n);
// Every press in the window passes here first; true passes it on to the control under the pointer.
bool dispatchPress(plat::MouseButton button, int x, int y);
// Button 18 (Exit) and key X run the program's exit command, which the shell installs.
void installExitCommand(void (*command)());
// Start values of the toolbar; installs show_score and show_time for the rules.
void resetToolbarState();

// The panel open now: 1 settings, 3 statistics, 0 none.
int openPanelNumber();

// The pointer handlers of button n (1..18).
void buttonMouseEnter(int n);
void buttonMouseLeave(int n);
// The release: the latch back, the normal look, then the button's command. The keyboard calls it
// too, exactly as if the button had been released.
void buttonMouseUp(int n);
// The info-line hint of toolbar button n; empty for panel buttons.
std::string buttonHint(int n);

// The title bar. Points are strip coordinates (the strip's origin is the window's).
void Image2MouseMove(int sx, int sy);
void Image2MouseUp();
void Image2MouseLeave();
void aalabel2MouseEnter();
void aalabel3MouseEnter();
void aalabel4MouseEnter();

// The folder the game found its pictures, sounds and page in, as a file:// address without a
// trailing '/'.
std::string siteAddress();
// Button 10: the game's own page in the desktop's browser. Works at any time.
void openWebPage();

// Gives the buttons, the title bar and its labels their pointer handlers (once, with the window).
void wireToolbar();
