// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scale.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace plat {

namespace {
// Read by the loading worker while it draws pictures; set before any thread starts.
std::atomic<double> screen{1.0};
// The whole-number scale that pictures are drawn at: the ceiling of the screen scale, so a screen
// at 1.25 draws at 2.
std::atomic<int> draw{1};
// Holds the last choice given to setDetectedScale, and a default ScaleChoice before that.
ScaleChoice detected;

constexpr int WINDOW_W = 1024, WINDOW_H = 768;  // the normal window, in points

// Accepts trailing spaces, tabs and newlines only: "1.5 " gives 1.5, while "2x", an empty or null
// text, zero, negatives, infinities and NaN give nullopt.
std::optional<double> positiveNumber(const char* text) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n')) ++end;
    if (!end || *end != '\0' || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}
}  // namespace

double screenScale() { return screen.load(std::memory_order_relaxed); }
int drawScale() { return draw.load(std::memory_order_relaxed); }

void setScreenScale(double s) {
    s = quarterScale(s);
    screen.store(s);
    draw.store(int(std::ceil(s)));
}

// Rounds to the nearest quarter, then clamps to 1..4: 0.6 becomes 0.5 and then 1, and 5 becomes 4;
// a non-finite scale gives 1.
double quarterScale(double s) {
    if (!std::isfinite(s)) return 1;
    return std::clamp(std::round(s * 4) / 4, 1.0, 4.0);
}

std::optional<double> parseScale(const std::string& text) { return positiveNumber(text.c_str()); }

// Takes the first source present, in this order: override, output scale, Xft DPI over 96, then GDK
// scale times the GDK DPI scale. It then steps down by quarters until the 1024×768 window fits the
// work area. For example, a wish of 2 on a 1920×1080 area steps through 1.75 and 1.5 and ends at
// 1.25, where the window is 1280×960.
ScaleChoice chooseScale(const ScaleInputs& in) {
    double wish = 1;
    bool fromDesktop = false;
    if (in.override) {
        wish = *in.override;
    } else if (in.outputScale && *in.outputScale > 0) {
        wish = *in.outputScale;
        fromDesktop = true;
    } else if (in.xftDpi && *in.xftDpi > 0) {
        wish = *in.xftDpi / 96.0;
        fromDesktop = true;
    } else if (const auto g = positiveNumber(in.gdkScale)) {
        wish = *g * positiveNumber(in.gdkDpiScale).value_or(1.0);
        fromDesktop = true;
    }
    ScaleChoice c;
    // Kept unclamped so the flag can tell when a desktop asked for more than 4.
    const double rounded = std::isfinite(wish) ? std::round(wish * 4) / 4 : 1;
    c.scale = quarterScale(wish);
    if (in.workWidth > 0 && in.workHeight > 0)
        while (c.scale > 1 && (WINDOW_W * c.scale > in.workWidth || WINDOW_H * c.scale > in.workHeight))
            c.scale -= 0.25;
    // A desktop below 1 (say 72 DPI) is drawn at 1: larger than asked, but whole.
    c.desktopNotHonoured = fromDesktop && (rounded > 4 || c.scale < std::min(rounded, 4.0));
    return c;
}

const ScaleChoice& detectedScale() { return detected; }

namespace detail {
// The choice is stored before its scale is applied.
void setDetectedScale(const ScaleChoice& c) {
    detected = c;
    setScreenScale(c.scale);
}
}  // namespace detail

}  // namespace plat
