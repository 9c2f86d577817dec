#pragma once
// The title bar and toolbar: picture buttons, the press latch, the info line.
#include <cstdint>
#include <string>

#include "platform/window.h"

extern uint8_t pressReady;
extern uint8_t buttonState[19];
extern int32_t buttonX[19];
extern int32_t buttonY[19];
extern std::string infoText;
extern int32_t infoTicks;

// The info line's text at start-up. The version icon shows beside it until a text without it
// replaces it; nothing shows the icon again.
inline constexpr const char* VERSION_TEXT = "Version  5.0";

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
// Start values of the toolbar; installs show_score and show_time for the rules.
void resetToolbarState();
