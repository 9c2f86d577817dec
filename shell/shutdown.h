// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one orderly way out: the Exit button (button 18), the X key and the window's close request.

// The exit command. Refused while an action runs (busy) or cards are being dragged. Writes the
// statistics, the settings when their last write failed, then the game when one is in progress,
// stops the celebration and the search, and ends the program. When a file cannot be written the
// player is told and asked "Exit without saving?": Yes ends the program, No keeps it running.
void Image78MouseUp();
// The window's close request (the window manager, a logout, SIGTERM, SIGHUP, SIGINT): the exit
// command; when an action is running it is kept and carried out as soon as the action has finished.
// A termination signal asks nothing: the files are tried once, failures go to stderr, and the
// program ends (status 1 when a file could not be written).
void WMclose();
// A close request is waiting for the running action to finish.
bool closePending();
// Tells the search threads to end and waits until they have (the program's teardown).
void endSearchThreads();
// Start values of this module.
void resetShutdownState();
