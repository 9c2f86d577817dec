// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/stored_file.h"

#include <cstdio>
#include <set>

#include "files/program.h"
#include "platform/file_io.h"
#include "platform/translate.h"

namespace {
// Every file the game keeps in its data folder.
constexpr const char* STORED_FILES[] = {"sol.ini", "sol.dat", "sol.gam", "solr.dat", "ratings.txt"};

// Files that exist but could not be read in this run: writing over them would replace what the
// player has (years of statistics) with fresh start values.
std::set<std::string> keptFiles;
// Set only while a WriteFailuresOnStderr lives. tellFailure reads it to choose stderr over
// errorBox.
bool failuresOnStderr = false;
// Set only while a SkippedWritesTold lives. Otherwise a write skipped over a kept file is counted
// silently.
bool skippedWritesTold = false;
// Only rises in a run until resetStoredFileState. Guards work from differences: 2 at a guard's
// start and 5 later gives skipped() == 3.
int skippedWrites = 0;  // writes passed by in this run

void tellFailure(const std::string& text) {
    if (failuresOnStderr)
        std::fprintf(stderr, "%s: %s\n", COMMAND_NAME, text.c_str());
    else
        errorBox(text);
}
}  // namespace

std::string storedFilePath(const std::string& name) { return dataFolder + name; }

std::optional<std::vector<uint8_t>> readStoredFile(const std::string& name, size_t maxBytes) {
    const std::string path = storedFilePath(name);
    plat::FileRead read = plat::readFileBounded(path, maxBytes);
    // Only a Failed status keeps the file. insert().second is false for a name already kept, so
    // the player is told once per file per run, not at every read.
    if (read.status == plat::FileRead::Status::Failed && keptFiles.insert(name).second)
        tellFailure(plat::withTexts(plat::tr("Cannot read %s: %s\n"
                                             "The game leaves this file as it is until it is started again."),
                                    {path, plat::systemErrorText(read.error)}));
    if (!read) return std::nullopt;
    return std::move(read.bytes);
}

bool storedFileKept(const std::string& name) { return keptFiles.contains(name); }

bool writeStoredFile(const std::string& name, const void* data, size_t size) {
    const std::string path = storedFilePath(name);
    // Checked before any write: writing now would put fresh start values over the player's unread
    // file. The skip is counted even when nobody is told.
    if (storedFileKept(name)) {
        ++skippedWrites;
        if (skippedWritesTold)
            tellFailure(plat::withTexts(plat::tr("Cannot write %s: it could not be read when the game started, "
                                                 "so the game leaves it as it is."),
                                        {path}));
        return false;
    }
    // Zero means the new file is in place. Any other value is the system error whose text the
    // player is shown.
    const int err = plat::writeFileAtomically(path, data, size);
    if (err == 0) return true;
    tellFailure(plat::withTexts(plat::tr("Cannot write %s: %s"), {path, plat::systemErrorText(err)}));
    return false;
}

void removeLeftoverTemporaries() {
    for (const char* name : STORED_FILES) plat::removeLeftoverTemporaries(storedFilePath(name));
}

// The previous flag is saved and restored, so nested guards unwind to the state before the outer
// one.
WriteFailuresOnStderr::WriteFailuresOnStderr() : before_(failuresOnStderr) { failuresOnStderr = true; }
WriteFailuresOnStderr::~WriteFailuresOnStderr() { failuresOnStderr = before_; }

// The count at the guard's start is kept so skipped() reports only the skips during this guard.
SkippedWritesTold::SkippedWritesTold() : before_(skippedWritesTold), skippedBefore_(skippedWrites) {
    skippedWritesTold = true;
}
int SkippedWritesTold::skipped() const { return skippedWrites - skippedBefore_; }
SkippedWritesTold::~SkippedWritesTold() { skippedWritesTold = before_; }

// Clearing keptFiles lets files that failed to read be written again.
void resetStoredFileState() {
    keptFiles.clear();
    failuresOnStderr = false;
    skippedWritesTold = false;
    skippedWrites = 0;
}
