#include "platform/assets.h"

#include "platform/system.h"

namespace plat {
namespace {
std::string chosenFolder;
}  // namespace

// A build keeps its assets beside the executable; an installed game finds them under the prefix.
std::string assetFolder() {
    if (!chosenFolder.empty()) return chosenFolder;
    const std::string besideExecutable = sys::executableFolder() + "assets";
    if (sys::directoryExists(besideExecutable)) return besideExecutable;
    if (sys::directoryExists(TARVO_INSTALL_ASSET_DIR)) return TARVO_INSTALL_ASSET_DIR;
    return {};
}

void setAssetFolder(const std::string& folder) { chosenFolder = folder; }

}  // namespace plat
