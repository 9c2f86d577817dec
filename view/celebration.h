#pragma once
// The win celebration: the four aces dancing over the table after a win.
#include "platform/event_loop.h"

// The celebration's 30 ms timer; it runs from a win until New game, a panel or exit.
extern plat::Timer Timer3;

// The celebration timer is running.
bool celebrationRunning();
