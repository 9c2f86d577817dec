#pragma once
// Start-up: the checks of the environment, the data folder, every start value, and the opening splash.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/event_loop.h"

// The application title: the window's title, the single-instance key and the title of the boxes.
inline constexpr const char* APPLICATION_TITLE = "Tarvo Solitaire";

extern std::string dataFolder;  // ends with '/'
extern std::string gameName;
extern int32_t openingTicks;
extern uint8_t mousePresent;
extern uint8_t tabletPC;

extern plat::Timer Timer1;  // the opening splash
extern plat::Timer Timer2;  // the game clock

// Builds the data folder path (documents folder + "Quennel/Solitaire/"), creating the folders when
// missing; false only when the documents folder cannot be found.
bool lookupDataFolder();
// The data folder's place is unknown: no home folder, in the environment or the user database.
inline constexpr const char* UNKNOWN_HOME_TEXT =
        "Your home folder is unknown, so the game has nowhere to keep its files.\n"
    "Set HOME to your home folder and start the game again.";
// An error box with a single OK button.
void errorBox(const std::string& text);
// A confirmation box with Yes and No; true for Yes.
bool confirm(const std::string& text);
std::string windowsName();
// Runs the start-up steps; false when a check ended the program (exitStatus tells how).
bool FormCreate();
// Start values of start-up's own state: the game's name, the opening count, Timer1 and Timer2 stopped.
void resetStartupState();
extern int startupExitStatus;  // the program's exit status when FormCreate ended it
// The player's scale (--scale S on the command line), before TARVO_SCALE and the desktop's.
extern std::optional<double> scaleOverride;
// Starts the splash's timer; called when the splash is on screen.
void FormShow();
// One tick of the opening; from the 30th on, the end of the splash once every picture is loaded.
void Timer1Timer();
// The loading's end: ends the splash at once if it has waited for the pictures.
void endOpeningIfDue();
