// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hint: not a pointer at a move but the move itself. Turn-ups first, else the foundation sweep,
// else the first move of a fixed list of move kinds, searched over the live table. Every move it
// makes is a real, undoable move worth +10, whatever its kind.

// The command (the toolbar's Hint button and the H key).
void giveHint();
// Makes the first move the seven tries find, in their order; whether it made one.
bool findHintMove();

// The tries, each given a pile; each sets moveFrom to it and makes its move when it finds one.
bool tryWasteToColumn(int p);
bool tryTopCardMove(int s);
bool tryWholeRunMove(int s);
bool tryPartialRunMove(int s);
bool tryFoundationToColumn(int f);
