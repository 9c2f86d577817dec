// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics file "sol.dat": the four modes' counters, each record with its check word.

// Start-up, after the records have their start values: each record read whole with a matching check
// word replaces its start values; the others keep them.
void readStatistics();
// Writes the whole file from memory (a win, the clock guard, an abandoned game, Reset Data, exit).
// False (the player has been told) when it could not be written; the counters stay as they are.
bool salvaredat();
