// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's own pictures: splash, title bar, picture buttons, version icon, the "No More Moves"
// picture, the panel background and its check and action pictures. Sizes are in points; each is
// drawn at `scale` pixels per point.
#include "art/canvas.h"
#include <string>

#include "art/catalogue.h"

namespace art {

// The words drawn into the pictures, in English; the generator draws them again in every language
// that has a catalog (ART_TEXT marks them for it).
#define ART_TEXT(text) text
inline constexpr const char* NO_MORE_MOVES_TEXT = ART_TEXT("No More Moves");
inline constexpr const char* SPLASH_LINE_TEXT = ART_TEXT("Klondike  \xC2\xB7  Thoughtful  \xC2\xB7  Version 5.0");

Canvas splash(double scale = 1.0, const std::string& line = SPLASH_LINE_TEXT);  // 600 x 400
Canvas titleBar(double scale = 1.0);       // 1024 x 70, plain along x so it stretches to any width
Canvas button(int n, bool lit, double scale = 1.0);
Canvas versionIcon(double scale = 1.0);    // 23 x 23
// The application's icon: the splash's fan of aces in a size x size square (any cairo context, so
// the same drawing gives the scalable icon and every fixed size).
void drawAppIcon(cairo_t* cr, double size);
Canvas appIcon(int size, double scale = 1.0);
Canvas noMoreMoves(double scale = 1.0, const std::string& words = NO_MORE_MOVES_TEXT);  // 225 x 16
Canvas panelPicture(double scale = 1.0);   // 696 x 511
// Where the card-back preview stands on the panel: picture 68 is this part of the panel.
constexpr int PREVIEW_X = 460, PREVIEW_Y = 142, PREVIEW_W = 132, PREVIEW_H = 174;
Canvas checkPicture(bool ticked, double scale = 1.0);  // 22 x 22
Canvas actionPicture(bool post, double scale = 1.0);   // 22 x 22: Post Data, else Reset Data

}  // namespace art
