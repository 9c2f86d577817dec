#pragma once
// Stored files: one crash-safe writer and one bounded reader for every file the game keeps.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// Writes `size` bytes to `path` so that a crash at any moment leaves either the old file or the new
// one: a temporary file in the same folder is written, flushed and fsynced, renamed over `path`,
// and the folder is fsynced so the rename itself is durable. Returns 0, or the errno of the step
// that failed; the old file is then untouched and no temporary file is left behind.
int writeFileAtomically(const std::string& path, const void* data, size_t size);

// Removes what a crash in the middle of writeFileAtomically(path, ...) left behind: regular files
// named like its temporaries (path + "." + six letters or digits). Only safe while no other writer
// of `path` runs. Returns how many were removed.
int removeLeftoverTemporaries(const std::string& path);

// Reads at most `maxBytes` bytes of `path` (one more than a reader accepts is enough to tell an
// over-long file). Empty when the file cannot be opened or read.
std::optional<std::vector<uint8_t>> readFileBounded(const std::string& path, size_t maxBytes);

// The system's text for an errno value, fit to show the player.
std::string systemErrorText(int err);

}  // namespace plat
