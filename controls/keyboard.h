#pragma once
// Typed characters: every toolbar command can also be given from the keyboard.

void FormKeyPress(int ch);
