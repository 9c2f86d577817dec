// SPDX-License-Identifier: GPL-3.0-or-later
// "solw.ini": any bytes read as on or off, and what is written for either reads back as it.
#include <cstdlib>

#include "files/file_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool on = decodeWinnableOption(data, size);
    const std::string text = encodeWinnableOption(on);
    if (decodeWinnableOption(reinterpret_cast<const uint8_t*>(text.data()), text.size()) != on) std::abort();
    return 0;
}
