#include "view/window_size.h"

uint8_t maximized;
int32_t normalLeft, normalTop;
uint8_t resizeAllowed;
uint8_t resizing;
int32_t resizeX, resizeY;
int32_t extraX, extraY;
uint8_t backgroundColor;

void resetWindowSizeState() {
    maximized = 0;
    normalLeft = normalTop = 0;
    resizeAllowed = resizing = 0;
    resizeX = resizeY = 0;
    extraX = extraY = 0;
    backgroundColor = 0;
}
