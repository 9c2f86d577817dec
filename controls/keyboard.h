#pragma once
// Typed characters: every toolbar command can also be given from the keyboard.
#include <string>

// ch is a typed character; Esc, Enter, Space and Backspace arrive as 27, 13, 32 and 8.
void FormKeyPress(int ch);
// The three lines of the "System Data" box.
std::string systemDataText();
