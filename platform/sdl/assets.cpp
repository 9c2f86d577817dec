// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/assets.h"

#include "platform/system.h"

namespace plat {
namespace {
std::string chosenFolder;
}  // namespace

// A build keeps its assets beside the executable. An installed game finds them through the path
// from its bin folder to its share folder, so a prefix that was moved or unpacked elsewhere still
// works, and last under the prefix it was built for.
std::string findAssetFolder(const std::string& executableFolder) {
    if (!executableFolder.empty()) {
        const std::string besideExecutable = executableFolder + "assets";
        if (sys::directoryExists(besideExecutable)) return besideExecutable;
        const std::string underPrefix = executableFolder + TARVO_ASSET_DIR_FROM_BINDIR;
        if (sys::directoryExists(underPrefix)) return underPrefix;
    }
    if (sys::directoryExists(TARVO_INSTALL_ASSET_DIR)) return TARVO_INSTALL_ASSET_DIR;
    return {};
}

std::string assetFolder() {
    if (!chosenFolder.empty()) return chosenFolder;
    return findAssetFolder(sys::executableFolder());
}

void setAssetFolder(const std::string& folder) { chosenFolder = folder; }

std::string findLocaleFolder(const std::string& executableFolder) {
    if (!executableFolder.empty()) {
        const std::string besideExecutable = executableFolder + "locale";
        if (sys::directoryExists(besideExecutable)) return besideExecutable;
        const std::string underPrefix = executableFolder + TARVO_LOCALE_DIR_FROM_BINDIR;
        if (sys::directoryExists(underPrefix)) return underPrefix;
    }
    if (sys::directoryExists(TARVO_INSTALL_LOCALE_DIR)) return TARVO_INSTALL_LOCALE_DIR;
    return {};
}

std::string localeFolder() { return findLocaleFolder(sys::executableFolder()); }

}  // namespace plat
