#pragma once
// The win celebration: the four aces dancing over the table after a win.

// The celebration timer is running.
bool celebrationRunning();
