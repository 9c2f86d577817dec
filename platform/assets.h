#pragma once
#include <string>

namespace plat {
// The folder holding pictures/ and sounds/: beside the executable ("assets"), else the install
// prefix's share folder. Tests may set it (an empty text goes back to the lookup). No trailing '/';
// empty when none is found.
std::string assetFolder();
void setAssetFolder(const std::string& folder);
}  // namespace plat
