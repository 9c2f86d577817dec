// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <algorithm>
#include <vector>

#include "platform/assets.h"

namespace {

namespace fs = std::filesystem;
using plat::sys::detail::documentsDirFromUserDirs;

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
public:
    // Saves any old value before changing it; a null value unsets the variable instead of setting
    // it. name is kept as a pointer, so it must outlive the object, as the string literals used
    // here do.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Puts back the saved value, or unsets the variable when none existed before.
    ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

fs::path makeTempDir() {
    char pattern[] = "/tmp/system_test_XXXXXX";
    // An empty path signals that no folder could be made.
    if (!mkdtemp(pattern)) return {};
    return pattern;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(UserDirsParser, FindsTheDocumentsEntry) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    // Accepted forms: $HOME expanded with the given home, spaces around name and equals sign,
    // escaped quotes, an unquoted value ended by a comment, and the last well-formed entry
    // winning. Refused: commented lines, longer names, relative paths, $HOMEWORK or other
    // variables, empty values and garbage.
    const Case cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/ann/Documents"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR = \"$HOME/Dokumente\" \n",
         "/home/ann/Dokumente"},
        {"XDG_DOCUMENTS_DIR=\"/srv/papers\"", "/srv/papers"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", "/home/ann/My \"Docs\""},
        {"XDG_DOCUMENTS_DIR=$HOME/Plain # trailing comment\n", "/home/ann/Plain"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/ann"},  // a disabled folder points at home
        {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", "/home/ann/B"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", "/home/ann/A"},
        // Nothing usable: fall back.
        {"", std::nullopt},
        {"# XDG_DOCUMENTS_DIR=\"/srv/x\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIRECTORY=\"/srv/x\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"Documents\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$XDG_DATA/x\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR\n\x01\xff\"\"=\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(documentsDirFromUserDirs(c.text, "/home/ann"), c.expected);
    }
    // A home ending in a slash gives no doubled slash after expansion.
    EXPECT_EQ(documentsDirFromUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/D\"", "/home/ann/"), "/home/ann/D");
}

class DocumentsFolderTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so home exists before homeVar takes its c_str;
    // XDG_CONFIG_HOME is cleared so ~/.config is the config folder by default.
    fs::path home = makeTempDir();
    EnvVar homeVar{"HOME", home.c_str()};
    EnvVar configVar{"XDG_CONFIG_HOME", nullptr};

    // The EnvVar members are destroyed after this, putting HOME and XDG_CONFIG_HOME back.
    void TearDown() override { fs::remove_all(home); }
    void writeUserDirs(const fs::path& configDir, const std::string& text) {
        fs::create_directories(configDir);
        std::ofstream(configDir / "user-dirs.dirs") << text;
    }
};

TEST_F(DocumentsFolderTest, ComesFromUserDirsElseHomeDocuments) {
    // No user-dirs.dirs exists yet, so the fallback home/Documents is given.
    EXPECT_EQ(plat::sys::documentsFolder(), (home / "Documents").string());
    EXPECT_FALSE(fs::exists(home / "Documents"));  // only named, never created

    writeUserDirs(home / ".config", "XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n");
    EXPECT_EQ(plat::sys::documentsFolder(), (home / "Papiere").string());

    // This rewrites the same file, replacing the Papiere entry with a relative one.
    writeUserDirs(home / ".config", "XDG_DOCUMENTS_DIR=\"papers\"\n");  // relative: ignored
    EXPECT_EQ(plat::sys::documentsFolder(), (home / "Documents").string());

    // XDG_CONFIG_HOME takes the place of ~/.config when it is absolute.
    writeUserDirs(home / "cfg", "XDG_DOCUMENTS_DIR=\"$HOME/FromCfg\"\n");
    {
        EnvVar config("XDG_CONFIG_HOME", (home / "cfg").c_str());
        EXPECT_EQ(plat::sys::documentsFolder(), (home / "FromCfg").string());
    }
    writeUserDirs(home / ".config", "XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n");
    {
        // A relative XDG_CONFIG_HOME is not used, so ~/.config and its Papiere entry count again.
        EnvVar config("XDG_CONFIG_HOME", "cfg");
        EXPECT_EQ(plat::sys::documentsFolder(), (home / "Papiere").string());
    }
}

TEST_F(DocumentsFolderTest, WithoutHomeVariableThePasswordEntryGivesTheHome) {
    // Pointing the config folder at the bare temporary home, where no user-dirs.dirs is written,
    // forces the fallback path.
    EnvVar config("XDG_CONFIG_HOME", home.c_str());  // an empty config folder: no user-dirs.dirs
    EnvVar noHome("HOME", nullptr);
    const passwd* me = getpwuid(getuid());
    ASSERT_NE(me, nullptr);
    const std::string pwHome = me->pw_dir;
    // A password home of "/" gives "/Documents", not "//Documents".
    EXPECT_EQ(plat::sys::documentsFolder(), (pwHome == "/" ? "" : pwHome) + "/Documents");
    // An empty HOME is treated like an unset one and also falls back to the password entry.
    EnvVar emptyHome("HOME", "");
    EXPECT_EQ(plat::sys::documentsFolder(), (pwHome == "/" ? "" : pwHome) + "/Documents");
}

TEST_F(DocumentsFolderTest, UnknownHomeGivesNothing) {
    EXPECT_EQ(plat::sys::detail::documentsFolderFor(nullptr, nullptr), std::nullopt);
    EXPECT_EQ(plat::sys::detail::documentsFolderFor("", "/etc"), std::nullopt);

    // The whole path: no HOME and a user the password database does not know. Needs the rights to
    // take on such a user, in a child process.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run as a user without a password entry";
    // Counts up from 54321 to the first user id with no password entry.
    uid_t stranger = 54321;
    while (getpwuid(stranger)) ++stranger;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        unsetenv("HOME");
        // setgid has to come before setuid: once root rights are dropped the group could no longer
        // be changed. Exit code 2 marks that failure.
        if (setgid(stranger) != 0 || setuid(stranger) != 0) _exit(2);
        // _exit leaves the child without running the parent's exit handlers; 0 means no folder was
        // given.
        _exit(plat::sys::documentsFolder() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a folder was invented; 2: could not change user";
}

TEST(SystemServices, OverridesTakeThePlaceOfTheRealValues) {
    plat::sys::overrideScreen(800, 600);
    plat::sys::overrideColourDepth(15);
    plat::sys::overrideLogicalDpi(120);
    plat::sys::overrideDocumentsFolder(std::nullopt);
    EXPECT_EQ(plat::sys::screenWidth(), 800);
    EXPECT_EQ(plat::sys::screenHeight(), 600);
    EXPECT_EQ(plat::sys::colourDepth(), 15);
    EXPECT_EQ(plat::sys::logicalDpi(), 120);
    EXPECT_EQ(plat::sys::documentsFolder(), std::nullopt);
    plat::sys::overrideDocumentsFolder("/srv/docs");
    EXPECT_EQ(plat::sys::documentsFolder(), "/srv/docs");

    // A value of -1 drops each override so the real system is asked again.
    plat::sys::overrideScreen(-1, -1);
    plat::sys::overrideColourDepth(-1);
    plat::sys::overrideLogicalDpi(-1);
    plat::sys::overrideDocumentsFolder(std::nullopt, true);
    // SDL's dummy driver reports a desktop of its own.
    EXPECT_GT(plat::sys::screenWidth(), 0);
    EXPECT_GT(plat::sys::screenHeight(), 0);
    EXPECT_GE(plat::sys::colourDepth(), 16);
    EXPECT_NE(plat::sys::documentsFolder(), std::nullopt);
    EXPECT_FALSE(plat::sys::tabletPc());
    // With DISPLAY unset no Xft resources can be read, so the default of 96 is given.
    EnvVar noDisplay("DISPLAY", nullptr);
    EXPECT_EQ(plat::sys::logicalDpi(), 96);  // no X display: nothing configured
}

TEST(SystemServices, XftDpiFromResourceStrings) {
    struct Case {
        const char* resources;
        std::optional<int> dpi;
    };
    // The last Xft.dpi entry wins, 143.6 rounds to 144 and spaces around key and colon are
    // trimmed; wildcard keys, longer keys, non-numbers, trailing text, zero, negative and empty
    // values give nothing.
    const Case cases[] = {
        {"Xft.dpi:\t96\n", 96},
        {"Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n", 120},
        {"Xft.dpi: 143.6", 144},
        {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192},
        {"  Xft.dpi  :  110  \n", 110},
        {"", std::nullopt},
        {"Xft.antialias:\t1\n", std::nullopt},
        {"*.dpi:\t96\n", std::nullopt},
        {"Xft.dpiScale:\t2\n", std::nullopt},
        {"Xft.dpi:\tabc\n", std::nullopt},
        {"Xft.dpi:\t96dpi\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"Xft.dpi:\t-96\n", std::nullopt},
        {"Xft.dpi:\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resources);
        EXPECT_EQ(plat::sys::detail::xftDpiFromResources(c.resources), c.dpi);
    }
}

TEST(SystemServices, MouseFromTheKernelsInputDevices) {
    // Text in the layout of the kernel's input device list: I, N and H lines per device, with a
    // blank line between devices.
    const std::string keyboardOnly =
        "I: Bus=0011 Vendor=0001 Product=0001 Version=ab41\n"
        "N: Name=\"AT Translated Set 2 keyboard\"\n"
        "H: Handlers=sysrq kbd event0 leds \n\n";
    const std::string withMouse = keyboardOnly +
                                  "I: Bus=0003 Vendor=046d Product=c077 Version=0111\n"
                                  "N: Name=\"USB Optical Mouse\"\n"
                                  "H: Handlers=mouse0 event3 \n";
    EXPECT_FALSE(plat::sys::detail::inputDevicesListMouse(""));
    EXPECT_FALSE(plat::sys::detail::inputDevicesListMouse(keyboardOnly));
    // Only a handler word of the mouseN kind counts; "mousedev" and a device name containing
    // mouse0 do not.
    EXPECT_FALSE(plat::sys::detail::inputDevicesListMouse("H: Handlers=mousedev kbd\n"));
    EXPECT_FALSE(plat::sys::detail::inputDevicesListMouse("N: Name=\"mouse0\"\n"));
    EXPECT_TRUE(plat::sys::detail::inputDevicesListMouse(withMouse));
}

TEST(SystemServices, VersionRecordOfLinuxNamesNoWindows) {
    plat::sys::VersionRecord v;
    v.platform = plat::sys::VersionRecord::Platform::NT;
    // The fields start with stale values so the test shows osVersion overwrites them.
    v.servicePack = "stale";
    ASSERT_TRUE(plat::sys::osVersion(v));
    EXPECT_EQ(v.platform, plat::sys::VersionRecord::Platform::Other);
    EXPECT_GE(v.major, 2);  // every kernel this runs on
    EXPECT_EQ(v.servicePack, "");
}

TEST(SystemServices, FilesAndFolders) {
    const fs::path dir = makeTempDir();
    const std::string sub = (dir / "Quennel").string();
    EXPECT_FALSE(plat::sys::directoryExists(sub));
    EXPECT_TRUE(plat::sys::createDirectory(sub));
    EXPECT_TRUE(plat::sys::directoryExists(sub));
    EXPECT_TRUE(plat::sys::createDirectory(sub));  // already there is fine
    // The parent "a" does not exist, and createDirectory makes no missing parents.
    EXPECT_FALSE(plat::sys::createDirectory((dir / "a" / "b").string()));  // one level only
    EXPECT_FALSE(plat::sys::fileExists(sub));  // a folder is not a file

    const std::string file = sub + "/sol.dat";
    std::ofstream(file) << "x";
    EXPECT_TRUE(plat::sys::fileExists(file));
    EXPECT_FALSE(plat::sys::directoryExists(file));
    EXPECT_FALSE(plat::sys::createDirectory(file));
    EXPECT_TRUE(plat::sys::deleteFile(file));
    EXPECT_FALSE(plat::sys::fileExists(file));
    EXPECT_FALSE(plat::sys::deleteFile(file));

    // Listing a folder: regular files and links to them, not folders or dangling links.
    std::ofstream(sub + "/a.png") << "x";
    // One link points at a real file, the other at a file that was never made.
    fs::create_symlink(sub + "/a.png", sub + "/linked.png");
    fs::create_symlink(sub + "/gone.png", sub + "/dangling.png");
    fs::create_directory(sub + "/folder.png");
    std::vector<std::string> names = plat::sys::regularFilesIn(sub);
    // Sorted because the listing order is not fixed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.png", "linked.png"}));
    EXPECT_TRUE(plat::sys::regularFilesIn((dir / "missing").string()).empty());
    fs::remove_all(dir);

    const std::string exeFolder = plat::sys::executableFolder();
    ASSERT_FALSE(exeFolder.empty());
    EXPECT_EQ(exeFolder.back(), '/');
    // program_invocation_short_name is the glibc global holding this test binary's name, so the
    // folder must contain the running executable.
    EXPECT_TRUE(plat::sys::fileExists(exeFolder + program_invocation_short_name));
}

TEST(SystemServices, AssetFolderIsTheChosenOneElseBesideTheExecutable) {
    plat::setAssetFolder("/srv/tarvo-assets");
    EXPECT_EQ(plat::assetFolder(), "/srv/tarvo-assets");
    plat::setAssetFolder("");
    // create_directory returns false when the folder is already there, so the folder is removed
    // afterwards only if this test made it.
    const fs::path beside = plat::sys::executableFolder() + "assets";
    const bool made = fs::create_directory(beside);
    EXPECT_EQ(plat::assetFolder(), beside.string());
    if (made) fs::remove(beside);
}

// A build tree, an installed prefix that was moved, and a lone executable, each in a fresh folder.
TEST(SystemServices, AssetLookupFollowsTheExecutableThroughAMovedPrefix) {
    // The process id in the name keeps concurrent runs from sharing one root.
    const fs::path root = fs::temp_directory_path() / ("tarvo-lookup-" + std::to_string(getpid()));
    struct Case {
        const char* layout;
        std::vector<std::string> folders;  // made under root
        const char* exeFolder;
        const char* expected;  // under root; empty: not under root
    };
    // A build tree picks assets beside the executable over a share folder; a moved prefix finds
    // share/tarvo-solitaire next to bin; a lone executable has nothing under root to find.
    const Case cases[] = {
        {"build tree", {"build/assets", "share/tarvo-solitaire"}, "build", "build/assets"},
        {"moved prefix", {"moved/bin", "moved/share/tarvo-solitaire/pictures"}, "moved/bin", "moved/share/tarvo-solitaire"},
        {"lone executable", {"lone/bin", "lone/share/other"}, "lone/bin", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        fs::remove_all(root);
        for (const std::string& f : c.folders) fs::create_directories(root / f);
        const std::string found = plat::findAssetFolder((root / c.exeFolder).string() + "/");
        if (*c.expected) {
            ASSERT_FALSE(found.empty());
            EXPECT_TRUE(fs::equivalent(found, root / c.expected)) << found;
        } else {
            // rfind with position 0 only matches at the start, so this checks that the result does
            // not lie under root.
            EXPECT_EQ(found.rfind(root.string(), 0), std::string::npos) << found;
        }
    }
    fs::remove_all(root);
}

TEST(SystemServices, OpeningIsRecordedInTests) {
    plat::sys::recordOpenedTargets(true);
    EXPECT_TRUE(plat::sys::openWithDesktop("https://example.org/solitaire.htm"));
    EXPECT_EQ(plat::sys::lastOpenedTarget(), "https://example.org/solitaire.htm");
    EXPECT_EQ(plat::sys::lastStartedProgram(), "xdg-open");
    EXPECT_TRUE(plat::sys::startProgram("gnome-text-editor", "/home/ann/Documents/ratings.txt"));
    EXPECT_EQ(plat::sys::lastOpenedTarget(), "/home/ann/Documents/ratings.txt");
    EXPECT_EQ(plat::sys::lastStartedProgram(), "gnome-text-editor");
    plat::sys::recordOpenedTargets(false);
}

// A started program gets its argument as one word, untouched by any shell.
TEST(SystemServices, StartedProgramGetsItsArgumentVerbatim) {
    const fs::path dir = makeTempDir();
    const fs::path script = dir / "show-arg";
    const fs::path out = dir / "out";
    // The script writes to a temporary file and then moves it, so out appears only once complete
    // and the polling below never reads half of it.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > " << (dir / "tmp").string() << " && mv "
                          << (dir / "tmp").string() << ' ' << out.string() << "\n";
    fs::permissions(script, fs::perms::owner_all);
    // Spaces, a semicolon, $(), backquotes and both quote kinds would each be split or run by a
    // shell; the expected "1|" shows exactly one argument arrived unchanged.
    const std::string argument = "/tmp/my file; echo owned > /tmp/x $(id) `id` 'q' \"d\"";

    ASSERT_TRUE(plat::sys::startProgram(script.string(), argument));
    // The test waits up to 10 seconds for out to appear rather than assuming the program finished
    // when startProgram returned.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(readFile(out), "1|" + argument);

    // Both a missing path and a name found nowhere on the search path must report failure.
    EXPECT_FALSE(plat::sys::startProgram((dir / "no-such-program").string(), "x"));
    EXPECT_FALSE(plat::sys::startProgram("tarvo-no-such-program-anywhere", "x"));
    fs::remove_all(dir);
}

}  // namespace
