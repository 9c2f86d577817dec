#pragma once
// The window's own pictures: splash, title bar, picture buttons, version icon, the "No More Moves"
// picture, the panel background and its check and action pictures.
#include "art/canvas.h"
#include "art/catalogue.h"

namespace art {

Canvas splash();         // 600 x 400
Canvas titleBar();       // 1024 x 70, plain along x so it stretches to any width
Canvas button(int n, bool lit);
Canvas versionIcon();    // 23 x 23
// The application's icon: the splash's fan of aces in a size x size square (any cairo context, so
// the same drawing gives the scalable icon and every fixed size).
void drawAppIcon(cairo_t* cr, double size);
Canvas appIcon(int size);
Canvas noMoreMoves();    // 225 x 16
Canvas panelPicture();   // 696 x 511
// Where the card-back preview stands on the panel: picture 68 is this part of the panel.
constexpr int PREVIEW_X = 460, PREVIEW_Y = 142, PREVIEW_W = 132, PREVIEW_H = 174;
Canvas checkPicture(bool ticked);     // 22 x 22
Canvas actionPicture(bool post);      // 22 x 22: Post Data, else Reset Data

}  // namespace art
