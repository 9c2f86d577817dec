#include "engine/autoplay.h"

// Auto-play lands with its own issue; until then nothing moves by itself.

void autoPlay() {}

bool turnUpColumns() { return false; }

bool sweepToFoundations() { return false; }
