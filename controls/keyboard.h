#pragma once
// Typed characters: every toolbar command can also be given from the keyboard, and every move
// (two keys: 1 to 7 a column, W the waste, F the foundations; D draws).
#include <string>

// ch is a typed character; Esc, Enter, Space and Backspace arrive as 27, 13, 32 and 8. A move key
// after a move's first key finishes it; any other key gives a started move up first.
void FormKeyPress(int ch);
// The three lines of the "System Data" box.
std::string systemDataText();
