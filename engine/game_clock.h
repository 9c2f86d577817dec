#pragma once
// The 50 ms game clock tick: the clock and its penalty, the clock guard, the info line's fading and
// the win check.

void Timer2Timer();
