// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table's actions as the pointer handlers start them, for the engine's tests.
#include <vector>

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

// A state in which a command must do nothing, and how to make it.
struct Refusal {
    const char* name;
    void (*set)();
};
// What shuts every command out: an open panel, a running action, a drag, no game.
inline std::vector<Refusal> commandRefusals() {
    return {
        {"a panel is open", [] { panelOpen = 1; }},
        {"busy", [] { busy = 1; }},
        {"dragging", [] { dragging = 1; }},
        {"no game", [] { gameInProgress = 0; }},
    };
}

}  // namespace tableactions
