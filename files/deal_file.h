// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The deal file "solr.dat": the last shuffled pack, so Game replay can deal it again.
#include <string>

constexpr int DEAL_FILE_SIZE = 312;

std::string dealFilePath();
// Crash-safe write of the 312-byte deal file. When it cannot be written the player is told, the old
// file is removed (so no later replay deals an older game), and false is returned.
bool writeDealFile();
// Loads the stored deal when the file holds a whole, consistent pack; otherwise (missing, damaged,
// or the last write failed) shuffles and stores nothing.
void readDealFile();
// Start values of this module.
void resetDealFileState();
