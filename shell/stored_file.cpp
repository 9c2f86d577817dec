/*
 * Resolves each stored file's bare name against the data folder, reads it with a size bound, and
 * replaces it through an atomic write whose failure is shown in an error box; the start-up sweep
 * clears crash leftovers for each known name.
 */
#include "shell/stored_file.h"

#include "platform/file_io.h"
#include "shell/startup.h"

namespace {
// Every file the game keeps in its data folder.
constexpr const char* STORED_FILES[] = {"sol.ini", "sol.dat", "sol.gam", "solr.dat", "ratings.txt"};
}  // namespace

std::string storedFilePath(const std::string& name) { return dataFolder + name; }

std::optional<std::vector<uint8_t>> readStoredFile(const std::string& name, size_t maxBytes) {
    return plat::readFileBounded(storedFilePath(name), maxBytes);
}

bool writeStoredFile(const std::string& name, const void* data, size_t size) {
    const std::string path = storedFilePath(name);
    // Zero means the file was replaced; any other value is a system error code, which is turned
    // into text for the box.
    const int err = plat::writeFileAtomically(path, data, size);
    if (err == 0) return true;
    errorBox("Cannot write " + path + ": " + plat::systemErrorText(err));
    return false;
}

void removeLeftoverTemporaries() {
    // Only these names are swept, so other files in the folder stay untouched.
    for (const char* name : STORED_FILES) plat::removeLeftoverTemporaries(storedFilePath(name));
}
