// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every module's start values in one place. Start-up calls it once; every test fixture calls it
// before each case. A module with state of its own adds its resetXxxState() here.

void resetAllModules();
