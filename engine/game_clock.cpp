#include "engine/game_clock.h"

// The clock's tick lands with the scoring issue; the timer already runs from the end of the opening.
void Timer2Timer() {}
