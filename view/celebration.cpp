#include "view/celebration.h"

// Created with the window and never enabled until the celebration itself lands with its issue.
plat::Timer Timer3;

bool celebrationRunning() { return Timer3.enabled(); }
