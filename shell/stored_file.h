#pragma once
// Reading and writing one stored file of the data folder, by its bare name ("sol.ini"...).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// dataFolder followed by the name.
std::string storedFilePath(const std::string& name);
// At most maxBytes of the file; empty when it is missing or cannot be read.
std::optional<std::vector<uint8_t>> readStoredFile(const std::string& name, size_t maxBytes);
// Replaces the file crash-safely. On failure the player is shown the system's error text, the old
// file stays whole, and false is returned.
bool writeStoredFile(const std::string& name, const void* data, size_t size);
// Removes the temporaries a crash in the middle of a write left beside the stored files. Start-up
// calls it once the single running copy owns the data folder.
void removeLeftoverTemporaries();
