#include "view/celebration.h"

// TODO(celebration): the win celebration is not built yet, so it never runs; this becomes
// "Timer3 is enabled" when it is.
bool celebrationRunning() { return false; }
