// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Typed characters: every toolbar command can also be given from the keyboard, and every move
// (two keys: 1 to 7 a column, W the waste, F the foundations; D draws).
#include <string>

// ch is a typed character; Esc, Enter, Space and Backspace arrive as 27, 13, 32 and 8. A move key
// after a move's first key finishes it; any other key gives a started move up first. A move the cards
// refuse plays err and says why on the info line ("Column 3 cannot take the card"); while the table
// is shut out to the pointer, the move keys only play err.
void FormKeyPress(int ch);
// The three lines of the "System Data" box.
std::string systemDataText();
