// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program as a whole: load the art, build the window, start up, run, tear down.

// Runs everything up to the event loop. Returns -1 when the game is ready to run, else the exit
// status the program ends with (a failed check or a missing file, already told to the player).
int appStart();
// Ends the program's event loop with this status.
void appQuit(int status);
// Releases the window and everything it owns.
void appStop();
// appStart, the event loop, appStop.
int appMain();
