// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file "sol.ini": read once at start-up, written whole when the options are committed
// (the settings panel's Apply, the auto-play switch). Not written at exit.

// Applies the file over the options' start values; a missing file leaves them all.
void readSettings();
// Writes the eleven lines from the options in memory. False (the player has been told) when the file
// could not be written; the options in memory and the old file stay as they are.
bool writeSettings();
// The last write failed, so the file may not hold the options in memory (above all the mode of
// the game on the table, which a saved game is restored under).
bool settingsWritePending();
// Start values of this module.
void resetSettingsFileState();
