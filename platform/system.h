// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game asks of the system: folders, screen facts, input devices, the OS version, opening a
// document or address with the desktop's handler. Each screen fact has a test seam.
#include <optional>
#include <string>
#include <vector>

namespace plat::sys {

// The user's documents folder (XDG documents directory, else ~/Documents), not created.
// nullopt only when the home folder is unknown.
std::optional<std::string> documentsFolder();
bool directoryExists(const std::string& path);
bool createDirectory(const std::string& path);  // one level
bool fileExists(const std::string& path);
// The names of the regular files in a folder, links followed as fileExists does; empty when the
// folder cannot be read.
std::vector<std::string> regularFilesIn(const std::string& folder);
bool deleteFile(const std::string& path);
// Folder of the running executable, with a trailing '/'.
std::string executableFolder();

// Screen facts come from the desktop display mode (video is initialised here when needed).
int screenWidth();  // 0 when unknown
int screenHeight();
// The part of the screen the desktop's panels leave to windows, in points (the whole points inside
// its pixels), as every size and place above the platform is: the whole overridden screen in tests,
// the whole screen when the system does not say.
struct WorkArea {
    int left = 0, top = 0, width = 0, height = 0;
};
WorkArea workArea();
int colourDepth();  // bits per pixel of the desktop display mode; 0 when unknown
int logicalDpi();   // the desktop's configured DPI (Xft.dpi), 96 when none is configured
bool mousePresent();  // a kernel input device with a mouse handler, or an X display (its core pointer)
bool tabletPc();      // a touch device known to the video driver

struct VersionRecord {
    enum class Platform { Win9x, NT, Other } platform = Platform::Other;
    int major = 0, minor = 0;
    std::string servicePack;
};
// False when the system gives no record.
bool osVersion(VersionRecord& out);

// Starts the desktop's handler (xdg-open) for a file or address, with an argument vector, no shell.
bool openWithDesktop(const std::string& target);
// Starts a program by name (searched on PATH) with one argument, not waiting for it; false when it
// cannot be started.
bool startProgram(const std::string& program, const std::string& argument);

// Test seams; a value below 0 clears the override.
void overrideScreen(int width, int height);
bool screenOverridden();  // the window then maximises onto the overridden screen
// The work area in screen pixels, as the system would give it (nullopt: the whole overridden screen).
void overrideWorkArea(std::optional<WorkArea> pixels);
void overrideColourDepth(int bits);
void overrideLogicalDpi(int dpi);
void overrideDocumentsFolder(std::optional<std::string> folder, bool clear = false);
void recordOpenedTargets(bool on);  // tests: record instead of starting anything
const std::string& lastOpenedTarget();   // the file or address (startProgram: its argument)
const std::string& lastStartedProgram(); // "xdg-open" for openWithDesktop, else the program

// The parsers behind the lookups above, open to tests.
namespace detail {
// XDG_DOCUMENTS_DIR from the text of a user-dirs.dirs file; a leading $HOME becomes home. nullopt
// when the entry is absent or not an absolute path.
std::optional<std::string> documentsDirFromUserDirs(const std::string& text, const std::string& home);
// The documents folder for the given home and XDG_CONFIG_HOME (either may be null or empty).
std::optional<std::string> documentsFolderFor(const char* home, const char* configHome);
// Xft.dpi from an X resource string, rounded; nullopt when absent or not a sensible value.
std::optional<int> xftDpiFromResources(const std::string& resources);
// Whether the text of /proc/bus/input/devices lists a device with a mouse handler.
bool inputDevicesListMouse(const std::string& text);
}  // namespace detail

}  // namespace plat::sys
