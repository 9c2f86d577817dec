// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up: the checks of the environment, the data folder, every start value, and the opening splash.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/event_loop.h"

extern int32_t openingTicks;
extern plat::Timer Timer1;  // the opening splash
extern plat::Timer Timer2;  // the game clock

// Runs the start-up steps; false when a check ended the program (exitStatus tells how).
bool FormCreate();
// Start values of start-up's own state: the opening count, Timer1 and Timer2 stopped.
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
