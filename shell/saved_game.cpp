#include "shell/saved_game.h"

// The saved game lands with its own issue: until then nothing is restored or written.
void restoreSavedGame() {}
void saveGame() {}
