#pragma once
// The window's two sizes (normal 1024 x 768 and enlarged) and the table's background colour.
#include <cstdint>

extern uint8_t maximized;
extern int32_t normalLeft, normalTop;
extern uint8_t resizeAllowed;
extern uint8_t resizing;
extern int32_t resizeX, resizeY;
extern int32_t extraX, extraY;
extern uint8_t backgroundColor;

void resetWindowSizeState();
