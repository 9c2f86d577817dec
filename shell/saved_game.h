#pragma once
// The game in progress at exit, "sol.gam".

void restoreSavedGame();
void saveGame();
