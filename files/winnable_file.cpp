// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/winnable_file.h"

#include "engine/winnable_deals.h"
#include "files/file_formats.h"
#include "files/stored_file.h"

namespace {
constexpr const char* WINNABLE_FILE = "solw.ini";
}  // namespace

void readWinnableOption() {
    const auto bytes = readStoredFile(WINNABLE_FILE, SETTINGS_FILE_LIMIT);
    // A failed read or a false decode gives 0. Here && binds before ?:, so the game's and the next
    // game's option always get the same value.
    winnableOnly = nextWinnableOnly = bytes && decodeWinnableOption(bytes->data(), bytes->size()) ? 1 : 0;
}

bool writeWinnableOption() {
    // Writes winnableOnly, the option in force, not nextWinnableOnly.
    const std::string text = encodeWinnableOption(winnableOnly);
    return writeStoredFile(WINNABLE_FILE, text.data(), text.size());
}
