// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace plat {
// The folder holding pictures/ and sounds/: beside the executable ("assets"), else the install
// prefix's share folder. Tests may set it (an empty text goes back to the lookup). No trailing '/';
// empty when none is found.
std::string assetFolder();
void setAssetFolder(const std::string& folder);

// The lookup itself, for an executable in the given folder (ending in '/'): its "assets" folder,
// else the installed layout's share folder relative to it (a moved prefix), else the share folder
// of the prefix the game was built for.
std::string findAssetFolder(const std::string& executableFolder);

// The folder of the translations (<language>/LC_MESSAGES/tarvo-solitaire.mo), found as the assets
// are: "locale" beside the executable, else the installed share/locale, by the path from the bin
// folder and then under the prefix the game was built for. Empty when none is found.
std::string findLocaleFolder(const std::string& executableFolder);
std::string localeFolder();
}  // namespace plat
