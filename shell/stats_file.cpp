#include "shell/stats_file.h"

// The statistics file lands with its own issue: until then the start values stand and nothing is
// written.
void readStatistics() {}
void salvaredat() {}
