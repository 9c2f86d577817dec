// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// The writer's mode change, as file systems that refuse it (vfat, some network mounts) answer it.
namespace {
bool refuseModeChange = false;
}
extern "C" int fchmod(int fd, mode_t mode) noexcept {
    if (refuseModeChange) {
        errno = EPERM;
        return -1;
    }
    return int(::syscall(SYS_fchmod, fd, mode));
}

namespace {

using Status = plat::FileRead::Status;

class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tarvo-fileio-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A read or an open that blocks fails the test instead of hanging it.
        ::alarm(20);
    }
    void TearDown() override {
        ::alarm(0);
        refuseModeChange = false;
        fs::remove_all(dir);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    size_t entries() const { return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
    std::string text(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void makeFifo(const char* name) const { ASSERT_EQ(::mkfifo(path(name).c_str(), 0644), 0) << std::strerror(errno); }
    fs::path dir;
};

TEST_F(FileIo, ReplacesWholeFileAndLeavesNoTemporary) {
    const std::string p = path("sol.dat");
    ASSERT_EQ(plat::writeFileAtomically(p, "old contents", 12), 0);
    ASSERT_EQ(plat::writeFileAtomically(p, "new", 3), 0);
    const plat::FileRead read = plat::readFileBounded(p, 100);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "new");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileIo, AWriteGoesThroughWhereTheModeCannotBeChanged) {
    const std::string p = path("sol.ini");
    refuseModeChange = true;
    ASSERT_EQ(plat::writeFileAtomically(p, "settings", 8), 0);
    EXPECT_EQ(text("sol.ini"), "settings");
    EXPECT_EQ(entries(), 1u);
    // Where it is allowed, the file gets the mode the umask gives, not mkostemp's private one.
    refuseModeChange = false;
    const mode_t mask = ::umask(022);
    ASSERT_EQ(plat::writeFileAtomically(p, "again", 5), 0);
    ::umask(mask);
    EXPECT_EQ(fs::status(p).permissions(), fs::perms(0644));
}

TEST_F(FileIo, FailedRenameReportsTheSystemErrorAndLeavesNoTemporary) {
    // A folder standing where the file should go makes the last step fail, even for root.
    fs::create_directories(dir / "sol.gam" / "inside");
    EXPECT_EQ(plat::writeFileAtomically(path("sol.gam"), "game", 4), EISDIR);
    EXPECT_TRUE(fs::is_directory(dir / "sol.gam" / "inside"));
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileIo, MissingFolderIsAnError) {
    EXPECT_EQ(plat::writeFileAtomically(path("no/such/file"), "x", 1), ENOENT);
    EXPECT_FALSE(plat::systemErrorText(ENOENT).empty());
}

TEST_F(FileIo, ReaderStopsAtItsBoundAndAtTheEnd) {
    const std::string p = path("solr.dat");
    ASSERT_EQ(plat::writeFileAtomically(p, "0123456789", 10), 0);
    EXPECT_EQ(plat::readFileBounded(p, 4).bytes.size(), 4u);
    EXPECT_EQ(plat::readFileBounded(p, 11).bytes.size(), 10u);
    ASSERT_EQ(plat::writeFileAtomically(p, "", 0), 0);
    const plat::FileRead empty = plat::readFileBounded(p, 11);
    EXPECT_TRUE(empty);
    EXPECT_EQ(empty.bytes.size(), 0u);
}

// What the reader finds in each kind of thing that can bear a stored file's name. None may block:
// a FIFO with no writer would hold the game for ever.
TEST_F(FileIo, TheReaderTellsAbsentFromRefusedFromUnreadable) {
    ASSERT_EQ(plat::writeFileAtomically(path("regular"), "data", 4), 0);
    makeFifo("fifo");
    fs::create_directories(dir / "folder");
    fs::create_symlink(dir / "regular", dir / "link-to-regular");
    fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
    fs::create_symlink(dir / "loop", dir / "loop");  // a link to itself: it exists, it cannot be opened
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path("socket").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);

    struct Case {
        const char* name;
        Status status;
        int error;
        const char* bytes;
    } cases[] = {
        {"regular", Status::Read, 0, "data"},
        {"link-to-regular", Status::Read, 0, "data"},
        {"missing", Status::Absent, 0, ""},
        {"dangling", Status::Absent, 0, ""},
        {"regular/below-a-file", Status::Absent, 0, ""},
        {"fifo", Status::NotRegular, 0, ""},
        {"link-to-fifo", Status::NotRegular, 0, ""},
        {"folder", Status::NotRegular, 0, ""},
        {"socket", Status::NotRegular, 0, ""},
        {"loop", Status::Failed, ELOOP, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const plat::FileRead read = plat::readFileBounded(path(c.name), 100);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(bool(read), c.status == Status::Read);
        EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), c.bytes);
    }
    ::close(sock);
}

// A file that cannot be read for want of permission: only without root's privileges, so a child
// that gives them up asks.
TEST_F(FileIo, AFileThatCannotBeOpenedIsAFailedReadWithItsReason) {
    ASSERT_EQ(plat::writeFileAtomically(path("sol.dat"), "counters", 8), 0);
    fs::permissions(path("sol.dat"), fs::perms::none);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        const plat::FileRead read = plat::readFileBounded(path("sol.dat"), 100);
        ::_exit(read.status == Status::Failed && read.error == EACCES && read.bytes.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileIo, OnlyARegularFileIsEmptiedNeverWhatALinkPointsTo) {
    ASSERT_EQ(plat::writeFileAtomically(path("solr.dat"), "deal", 4), 0);
    ASSERT_EQ(plat::writeFileAtomically(path("elsewhere"), "precious", 8), 0);
    fs::create_symlink(dir / "elsewhere", dir / "link");
    makeFifo("fifo");
    fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
    fs::create_directories(dir / "folder");
    struct Case {
        const char* name;
        bool emptied;
    } cases[] = {{"solr.dat", true}, {"link", false}, {"fifo", false},
                 {"link-to-fifo", false}, {"folder", false}, {"missing", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::emptyRegularFile(path(c.name)), c.emptied);
    }
    EXPECT_EQ(fs::file_size(path("solr.dat")), 0u);
    EXPECT_EQ(text("elsewhere"), "precious");
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
}

TEST_F(FileIo, LeftoverTemporariesOfTheFileGoAndNothingElse) {
    const std::string p = path("sol.ini");
    ASSERT_EQ(plat::writeFileAtomically(p, "settings", 8), 0);
    const char* leftovers[] = {".sol.ini.tmp-a1B2c3", ".sol.ini.tmp-XXXXXX", ".sol.ini.tmp-000000"};
    const char* kept[] = {
        "sol.ini.000000",        // the player's backups, however they are named
        "sol.ini.backup",
        "sol.ini.a1B2c3",
        ".sol.ini.tmp-a1B2c",    // five characters: not a temporary's name
        ".sol.ini.tmp-a1B2c3d",  // seven
        ".sol.ini.tmp-a1-2c3",   // a character mkostemp never uses
        ".sol.ini.tmpa1B2c3",    // without the marker
        ".sol.dat.tmp-a1B2c3",   // another file's temporary
        "x.sol.ini.tmp-a1B2c3",  // only the same stem counts
    };
    for (const char* name : leftovers) ASSERT_EQ(plat::writeFileAtomically(path(name), "x", 1), 0);
    for (const char* name : kept) ASSERT_EQ(plat::writeFileAtomically(path(name), "x", 1), 0);
    // A folder and a link of a temporary's shape are not files a write left: untouched.
    fs::create_directories(dir / ".sol.ini.tmp-folder");
    fs::create_symlink(p, dir / ".sol.ini.tmp-link01");

    EXPECT_EQ(plat::removeLeftoverTemporaries(p), 3);

    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::is_directory(dir / ".sol.ini.tmp-folder"));
    EXPECT_TRUE(fs::is_symlink(dir / ".sol.ini.tmp-link01"));
    EXPECT_EQ(text("sol.ini"), "settings");
    EXPECT_EQ(plat::removeLeftoverTemporaries(path("missing/sol.ini")), 0);  // no folder: nothing to do
}

}  // namespace
