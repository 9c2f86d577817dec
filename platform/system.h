#pragma once
// What the game asks of the system: folders, screen facts, input devices, the OS version, opening a
// document or address with the desktop's handler. Each screen fact has a test seam.
#include <optional>
#include <string>

namespace plat::sys {

// The user's documents folder (XDG documents directory, else ~/Documents), not created.
// nullopt only when the home folder is unknown.
std::optional<std::string> documentsFolder();
bool directoryExists(const std::string& path);
bool createDirectory(const std::string& path);  // one level
bool fileExists(const std::string& path);
bool deleteFile(const std::string& path);
// Folder of the running executable, with a trailing '/'.
std::string executableFolder();

int screenWidth();
int screenHeight();
int colourDepth();  // bits per pixel of the drawing surface; 0 when unknown
int logicalDpi();   // the desktop's configured DPI (Xft.dpi), 96 when none is configured
bool mousePresent();
bool tabletPc();

struct VersionRecord {
    enum class Platform { Win9x, NT, Other } platform = Platform::Other;
    int major = 0, minor = 0;
    std::string servicePack;
};
// False when the system gives no record.
bool osVersion(VersionRecord& out);

// Starts the desktop's handler (xdg-open) for a file or address, with an argument vector, no shell.
bool openWithDesktop(const std::string& target);
// Starts a program by name with one argument; false when it cannot be started.
bool startProgram(const std::string& program, const std::string& argument);

// Test seams; a value below 0 clears the override.
void overrideScreen(int width, int height);
void overrideColourDepth(int bits);
void overrideLogicalDpi(int dpi);
void overrideDocumentsFolder(std::optional<std::string> folder, bool clear = false);
void recordOpenedTargets(bool on);  // tests: record instead of starting anything
const std::string& lastOpenedTarget();

}  // namespace plat::sys
