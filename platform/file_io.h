// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stored files: one crash-safe writer and one bounded reader for every file the game keeps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Writes `size` bytes to `path` so that a crash at any moment leaves either the old file or the new
// one: a temporary file in the same folder is written, flushed and fsynced, renamed over `path`,
// and the folder is fsynced so the rename itself is durable. Returns 0, or the errno of the step
// that failed; the old file is then untouched and no temporary file is left behind. The temporary
// is hidden and marked (".NAME.tmp-" and six letters or digits), a name nobody gives a backup.
int writeFileAtomically(const std::string& path, const void* data, size_t size);

// Removes what a crash in the middle of writeFileAtomically(path, ...) left behind: regular files
// named exactly like its temporaries. Only safe while no other writer of `path` runs. Returns how
// many were removed.
int removeLeftoverTemporaries(const std::string& path);

// What a bounded read found.
struct FileRead {
    enum class Status {
        Read,        // `bytes` holds the file's first bytes
        Absent,      // no such file (or no such folder)
        NotRegular,  // a FIFO, a device, a socket or a folder: never read, so nothing can block
        Failed,      // it exists but could not be opened or read: `error` says why
    };
    Status status = Status::Absent;
    std::vector<uint8_t> bytes;
    int error = 0;
    explicit operator bool() const { return status == Status::Read; }
};

// Reads at most `maxBytes` bytes of `path` (one more than a reader accepts is enough to tell an
// over-long file). Links are followed; the file is opened without blocking and read only when it
// is a regular file.
FileRead readFileBounded(const std::string& path, size_t maxBytes);

// Empties the regular file `path` without following a link in its place and without blocking on a
// FIFO; anything else (a link, a FIFO, a folder) is left alone. True when a regular file was emptied.
bool emptyRegularFile(const std::string& path);

// The system's text for an errno value, fit to show the player.
std::string systemErrorText(int err);

}  // namespace plat
