// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing one stored file of the data folder, by its bare name ("sol.ini"...).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// dataFolder followed by the name.
std::string storedFilePath(const std::string& name);
// At most maxBytes of the file; empty when it is missing, is not a regular file, or cannot be read.
// A file that exists but cannot be opened or read is the player's all the same: the player is told
// (the system's text and the path), and the game leaves that file as it is until its next start.
std::optional<std::vector<uint8_t>> readStoredFile(const std::string& name, size_t maxBytes);
// The file could not be read in this run and is left as it is: no write or removal touches it.
bool storedFileKept(const std::string& name);
// Replaces the file crash-safely. On failure the player is shown the system's error text, the old
// file stays whole, and false is returned. A file kept since a failed read is not written (false):
// the player was told at the read, and is told again while a SkippedWritesTold lives.
bool writeStoredFile(const std::string& name, const void* data, size_t size);
// Removes the temporaries a crash in the middle of a write left beside the stored files. Start-up
// calls it once the single running copy owns the data folder and the player has chosen to play.
void removeLeftoverTemporaries();
// While one lives, a failed write is told on stderr, not in a box: nobody may be there to answer
// one (the session is ending).
class WriteFailuresOnStderr {
public:
    WriteFailuresOnStderr();
    ~WriteFailuresOnStderr();
    WriteFailuresOnStderr(const WriteFailuresOnStderr&) = delete;
    WriteFailuresOnStderr& operator=(const WriteFailuresOnStderr&) = delete;

private:
    bool before_;
};
// While one lives (the exit's save), a write passed by because its file is kept is told as a failed
// write is: nothing later in this run will save what it held.
class SkippedWritesTold {
public:
    SkippedWritesTold();
    // How many writes were passed by since this one began.
    int skipped() const;
    ~SkippedWritesTold();
    SkippedWritesTold(const SkippedWritesTold&) = delete;
    SkippedWritesTold& operator=(const SkippedWritesTold&) = delete;

private:
    bool before_;
    int skippedBefore_;
};
// Start values of this module: no file kept.
void resetStoredFileState();
