// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "solw.ini", the "Winnable deals only" option, in a file of its own beside sol.ini (whose eleven
// lines stay as they are): read once at start-up, written when the settings panel applies a change.

// Sets winnableOnly and nextWinnableOnly from the file; a missing or unreadable file, or one that
// says anything else, leaves the option off (and the file as it is).
void readWinnableOption();
// Writes the option in force. False (the player has been told) when the file could not be written.
bool writeWinnableOption();
