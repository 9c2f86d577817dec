// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Smoothed text for labels: a font found through fontconfig by family name ("Arial" maps to
// Liberation Sans on Linux desktops), rendered anti-aliased onto a transparent bitmap.
#include <string>

#include "platform/bitmap.h"
#include "platform/window.h"

namespace plat {

// Text in colour rgb (0xRRGGBB) on a transparent bitmap as tall as the font's line; empty text gives
// an empty bitmap. Throws plat::Error naming the font when none can be found or opened.
Bitmap renderText(const FontSpec& font, const std::string& text, uint32_t rgb);
int textWidth(const FontSpec& font, const std::string& text);
// The file fontconfig picks for the family (and weight); empty when none.
std::string findFontFile(const std::string& family, bool bold);

}  // namespace plat
