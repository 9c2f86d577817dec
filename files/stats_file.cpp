// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/stats_file.h"

#include "engine/scoring.h"
#include "files/file_formats.h"
#include "files/stored_file.h"

namespace {
constexpr const char* STATS_FILE = "sol.dat";
}

// The read is capped at STATS_FILE_SIZE bytes. A missing or unreadable file leaves modeStatistics
// as it is, and decodeStatistics writes only over the records it accepts.
void readStatistics() {
    const auto bytes = readStoredFile(STATS_FILE, STATS_FILE_SIZE);
    if (bytes) decodeStatistics(bytes->data(), bytes->size(), modeStatistics);
}

// Encodes every mode's record from memory. It fails when writeStoredFile fails, and also when
// sol.dat was kept after a failed read.
bool salvaredat() {
    const std::vector<uint8_t> bytes = encodeStatistics(modeStatistics);
    return writeStoredFile(STATS_FILE, bytes.data(), bytes.size());
}
