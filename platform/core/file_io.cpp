// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// Between the hidden name and mkostemp's six characters: ".sol.dat.tmp-a1B2c3".
constexpr const char* TEMPORARY_MARKER = ".tmp-";
constexpr size_t UNIQUE_LETTERS = 6;

int writeAll(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n > 0)
            done += size_t(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return n < 0 ? errno : EIO;
    }
    return 0;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporaries' names for `path` without their unique letters: "FOLDER/.NAME.tmp-".
std::string temporaryStem(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return folder + "." + nameOf(path) + TEMPORARY_MARKER;
}

bool isAlphanumeric(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

int writeFileAtomically(const std::string& path, const void* data, size_t size) {
    std::string tmp = temporaryStem(path) + std::string(UNIQUE_LETTERS, 'X');
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    // mkostemp makes the file private; the stored files are ordinary ones, as the umask allows. Some
    // file systems (vfat, network mounts) refuse the change: the file is written all the same.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    [[maybe_unused]] const int modeChanged = ::fchmod(fd, 0666 & ~mask);
    int err = writeAll(fd, static_cast<const uint8_t*>(data), size);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        return err;
    }
    const int dfd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return 0;
}

int removeLeftoverTemporaries(const std::string& path) {
    const std::string prefix = nameOf(temporaryStem(path));
    DIR* d = ::opendir(folderOf(path).c_str());
    if (!d) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() != prefix.size() + UNIQUE_LETTERS || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool ours = true;
        for (size_t i = prefix.size(); i < name.size(); ++i) ours = ours && isAlphanumeric(name[i]);
        struct stat st {};
        if (!ours || ::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlinkat(::dirfd(d), name.c_str(), 0) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

FileRead readFileBounded(const std::string& path, size_t maxBytes) {
    FileRead result;
    // Without blocking: a FIFO with no writer would hold the game for ever. Nor may a terminal
    // named like a stored file become the game's controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            result.status = FileRead::Status::Absent;
        else if (err == ENXIO)  // a socket, or a device with nothing behind it
            result.status = FileRead::Status::NotRegular;
        else {
            result.status = FileRead::Status::Failed;
            result.error = err;
        }
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.status = FileRead::Status::Failed;
        result.error = errno;
        ::close(fd);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = FileRead::Status::NotRegular;
        ::close(fd);
        return result;
    }
    std::vector<uint8_t>& bytes = result.bytes;
    bytes.resize(maxBytes);
    size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd, bytes.data() + got, maxBytes - got);
        if (n > 0)
            got += size_t(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n == 0)
            break;
        else {
            result.status = FileRead::Status::Failed;
            result.error = errno;
            result.bytes.clear();
            ::close(fd);
            return result;
        }
    }
    ::close(fd);
    bytes.resize(got);
    result.status = FileRead::Status::Read;
    return result;
}

bool emptyRegularFile(const std::string& path) {
    // No O_TRUNC: whatever is there is looked at first, and only a regular file is emptied.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool emptied = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) == 0;
    ::close(fd);
    return emptied;
}

std::string systemErrorText(int err) { return std::strerror(err); }

}  // namespace plat
