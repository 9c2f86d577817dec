#pragma once
#include <string>

namespace plat {
// The folder holding pictures/ and sounds/: beside the executable ("assets"), else the install
// prefix's share folder. Tests may set it. Empty when none is found.
std::string assetFolder();
void setAssetFolder(const std::string& folder);
}  // namespace plat
