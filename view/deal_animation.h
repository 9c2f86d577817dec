// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The deal animation: Timer4 deals one column a tick, then the deal's follow-ups start the game.
#include <cstdint>

#include "platform/event_loop.h"

extern int32_t dealColumn;     // the column the next Timer4 tick deals
extern uint8_t dealTickBusy;   // a tick is running (its pauses let the timer fire again)
extern plat::Timer Timer4;     // the deal timer

// Hides the dealt column cards above the table and starts Timer4 (200 ms, 40 ms without animation).
void startDealAnimation();
void Timer4Timer();
// The deal animation is running (Timer4 enabled).
bool dealRunning();
// Start values of this module; wires Timer4 to Timer4Timer.
void resetDealAnimationState();
