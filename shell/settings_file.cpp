#include "shell/settings_file.h"

// The settings file lands with its own issue: until then the start values stand.
void readSettings() {}
void writeSettings() {}
