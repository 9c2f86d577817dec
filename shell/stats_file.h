#pragma once
// The statistics file "sol.dat".

void readStatistics();
void salvaredat();
