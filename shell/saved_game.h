// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game in progress at exit, "sol.gam": written only by the exit, read and deleted at the next start.

// Start-up: reads the file and deletes it whatever it holds. A whole, consistent game is put on the
// table, its clock continuing from the saved seconds, replay available, nothing to undo, the search
// started; anything else is treated as no saved game. A file that cannot be read, or that is not a
// regular file, is not deleted.
void restoreSavedGame();
// The exit: writes the game on the table. False (the player has been told) when it could not be written.
bool saveGame();
