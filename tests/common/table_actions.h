#pragma once
// The table's actions as the pointer handlers start them, for the engine's tests.
#include "engine/card_table.h"
#include "engine/rules.h"

namespace tableactions {

// A press on card c: busy and the picked card as the press handler sets them.
inline void press(int c, plat::MouseButton b = plat::MouseButton::Left) {
    busy = 1;
    pickedLayer = cardTable[c].layer;
    pressCard(c, b);
}

// The run from card c picked up and released onto pile t (NONE: onto no pile). False when the
// press picked nothing up.
inline bool dropRun(int c, int t) {
    press(c);
    if (!dragging) return false;
    dragging = 0;  // the release handler's part
    busy = 1;
    completeDrop(t);
    return true;
}

}  // namespace tableactions
