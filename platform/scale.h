// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen's scale: how many screen pixels one point (the game's own pixel) takes. The game speaks
// points everywhere; the platform draws at the scale and turns pointer pixels into points.
#include <optional>
#include <string>

namespace plat {

// Screen pixels per point, a quarter step in [1, 4].
double screenScale();
// The whole-number scale pictures are drawn and composed at: the screen's scale rounded up. A
// fractional screen scale (1.25, 1.5, 1.75) is composed at the next whole one and filtered down
// with an area filter when presented.
int drawScale();
// Both at once (start-up, before the first window; tests). s is rounded to a quarter in [1, 4].
void setScreenScale(double s);

// s rounded to the nearest quarter and kept in [1, 4]; 1 for anything not a number.
double quarterScale(double s);
// A scale the player wrote (--scale S, TARVO_SCALE): a positive decimal number, else nullopt.
std::optional<double> parseScale(const std::string& text);

// How the start-up chooses the scale, apart from where its inputs come from (tests give them).
struct ScaleInputs {
    std::optional<double> override;   // --scale S, else TARVO_SCALE
    std::optional<double> outputScale;  // Wayland: the output's own scale (Xft.dpi is XWayland's there)
    std::optional<int> xftDpi;        // Xft.dpi from the X resources
    const char* gdkScale = nullptr;   // GDK_SCALE
    const char* gdkDpiScale = nullptr;// GDK_DPI_SCALE
    int workWidth = 0, workHeight = 0;  // the work area in screen pixels; 0 when unknown
};
struct ScaleChoice {
    double scale = 1;
    // The desktop asks for a scale the game cannot give it (the scaled window does not fit the work
    // area, or it is over 4): the start-up asks whether to go on at `scale`, the largest that fits.
    bool desktopNotHonoured = false;
};
// The wish: the override, else the Wayland output's scale, else Xft.dpi / 96, else GDK_SCALE (times GDK_DPI_SCALE when set), else 1. Then
// rounded to a quarter in [1, 4] and lowered a quarter at a time until the 1024 x 768 window fits
// the work area, never below 1.
ScaleChoice chooseScale(const ScaleInputs& in);

// The scale from this desktop (the display is opened), with the player's override when given.
// Sets the screen scale and tells whether the desktop's was honoured.
ScaleChoice detectScale(std::optional<double> override);
// What the last detectScale found (start-up asks its question from it).
const ScaleChoice& detectedScale();

namespace detail {
void setDetectedScale(const ScaleChoice& c);  // detectScale's record, and the screen scale
}

}  // namespace plat
