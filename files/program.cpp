// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/program.h"

#include <optional>

#include "platform/message_box.h"
#include "platform/system.h"
#include "platform/translate.h"

std::string dataFolder;
std::string gameName;
uint8_t mousePresent;
uint8_t tabletPC;

void errorBox(const std::string& text) {
    plat::messageBox(plat::BoxKind::Error, APPLICATION_TITLE, text, plat::BoxButtons::Ok);
}

bool confirm(const std::string& text) {
    return plat::messageBox(plat::BoxKind::Confirmation, APPLICATION_TITLE, text, plat::BoxButtons::YesNo) ==
           plat::Answer::Yes;
}

namespace {
// Adds '/' unless the path already ends in one, so an empty path becomes "/".
void addSeparator(std::string& path) {
    if (path.empty() || path.back() != '/') path += '/';
}
}  // namespace

bool lookupDataFolder() {
    std::optional<std::string> documents = plat::sys::documentsFolder();
    if (!documents) return false;
    std::string path = *documents;
    addSeparator(path);
    // The documents folder itself may be missing on a fresh account; the game's folders need it.
    if (!plat::sys::directoryExists(path)) plat::sys::createDirectory(path);
    // The folders are made one level at a time, giving the documents folder followed by
    // Quennel/Solitaire/.
    path += "Quennel";
    if (!plat::sys::directoryExists(path)) plat::sys::createDirectory(path);
    path += "/Solitaire";
    if (!plat::sys::directoryExists(path)) plat::sys::createDirectory(path);
    addSeparator(path);
    dataFolder = path;
    return true;
}

std::string windowsName() {
    plat::sys::VersionRecord v;
    // With no version record the answer is "Unknown", the same as any version not matched below.
    if (!plat::sys::osVersion(v)) return TR_NOOP("Unknown");
    using P = plat::sys::VersionRecord::Platform;
    if (v.platform == P::Win9x) {
        if (v.major == 4 && v.minor == 0) return "95";
        // Version 4.10 counts as 98SE only when the service-pack text has 'A' as its second
        // character.
        if (v.major == 4 && v.minor == 10)
            return v.servicePack.size() >= 2 && v.servicePack[1] == 'A' ? "98SE" : "98";
        if (v.major == 4 && v.minor == 90) return "ME";
    } else if (v.platform == P::NT) {
        // Every NT release up to major 4 reads as NT; any NT version after 6.2, like any other
        // platform, falls through to "Unknown".
        if (v.major <= 4) return "NT";
        if (v.major == 5 && v.minor == 0) return "2k";
        if (v.major == 5 && v.minor == 1) return "XP";
        if (v.major == 6 && v.minor == 0) return "Vista";
        if (v.major == 6 && v.minor == 1) return "7";
        if (v.major == 6 && v.minor == 2) return "8";
    }
    return TR_NOOP("Unknown");
}

void resetProgramState() {
    // Only the game's name and the machine flags are reset; dataFolder keeps its value.
    gameName = "TarvoSolitaire";
    mousePresent = tabletPC = 0;
}
