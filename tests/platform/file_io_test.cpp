#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tarvo-fileio-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    size_t entries() const { return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
    fs::path dir;
};

TEST_F(FileIo, ReplacesWholeFileAndLeavesNoTemporary) {
    const std::string p = path("sol.dat");
    ASSERT_EQ(plat::writeFileAtomically(p, "old contents", 12), 0);
    ASSERT_EQ(plat::writeFileAtomically(p, "new", 3), 0);
    const auto bytes = plat::readFileBounded(p, 100);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new");
    EXPECT_EQ(entries(), 1u);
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
    EXPECT_EQ(plat::readFileBounded(p, 4)->size(), 4u);
    EXPECT_EQ(plat::readFileBounded(p, 11)->size(), 10u);
    ASSERT_EQ(plat::writeFileAtomically(p, "", 0), 0);
    EXPECT_EQ(plat::readFileBounded(p, 11)->size(), 0u);
    EXPECT_FALSE(plat::readFileBounded(path("missing"), 11));
    EXPECT_FALSE(plat::readFileBounded(dir.string(), 11));  // a folder is not a file
}

}  // namespace

TEST_F(FileIo, LeftoverTemporariesOfTheFileGoAndNothingElse) {
    const std::string p = path("sol.ini");
    ASSERT_EQ(plat::writeFileAtomically(p, "settings", 8), 0);
    const char* leftovers[] = {"sol.ini.a1B2c3", "sol.ini.XXXXXX", "sol.ini.000000"};
    const char* kept[] = {
        "sol.ini.a1B2c",    // five characters: not a temporary's name
        "sol.ini.a1B2c3d",  // seven
        "sol.ini.a1-2c3",   // a character mkostemp never uses
        "sol.dat.a1B2c3",   // another file's temporary
        "xsol.ini.a1B2c3",  // only the same stem counts
    };
    for (const char* name : leftovers) ASSERT_EQ(plat::writeFileAtomically(path(name), "x", 1), 0);
    for (const char* name : kept) ASSERT_EQ(plat::writeFileAtomically(path(name), "x", 1), 0);
    // A folder and a link of a temporary's shape are not files a write left: untouched.
    fs::create_directories(dir / "sol.ini.folder");
    fs::create_symlink(p, dir / "sol.ini.link01");

    EXPECT_EQ(plat::removeLeftoverTemporaries(p), 3);

    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::is_directory(dir / "sol.ini.folder"));
    EXPECT_TRUE(fs::is_symlink(dir / "sol.ini.link01"));
    const auto bytes = plat::readFileBounded(p, 100);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "settings");
    EXPECT_EQ(plat::removeLeftoverTemporaries(path("missing/sol.ini")), 0);  // no folder: nothing to do
}
