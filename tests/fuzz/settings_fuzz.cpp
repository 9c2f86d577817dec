// SPDX-License-Identifier: GPL-3.0-or-later
// "sol.ini": any bytes give usable options, and what is read is written and read back the same.
#include <cstdlib>

#include "files/file_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings s;
    decodeSettings(data, size, s);
    if (!isCardBack(s.cardBack) || s.deck < 1 || s.deck > 3) std::abort();
    const std::string text = encodeSettings(s);
    Settings again;
    decodeSettings(reinterpret_cast<const uint8_t*>(text.data()), text.size(), again);
    if (encodeSettings(again) != text) std::abort();
    return 0;
}
