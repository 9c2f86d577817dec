// SPDX-License-Identifier: GPL-3.0-or-later
// "sol.dat": any bytes leave each record either at its start values or holding a record whose check
// word matches, and those are written and read back the same.
#include <cstdlib>

#include "files/file_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ModeStatistics m[4] = {START_STATISTICS, START_STATISTICS, START_STATISTICS, START_STATISTICS};
    decodeStatistics(data, size, m);
    const std::vector<uint8_t> bytes = encodeStatistics(m);
    if (bytes.size() != STATS_FILE_SIZE) std::abort();
    ModeStatistics again[4] = {};
    decodeStatistics(bytes.data(), bytes.size(), again);
    if (encodeStatistics(again) != bytes) std::abort();
    return 0;
}
