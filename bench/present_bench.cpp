// SPDX-License-Identifier: GPL-3.0-or-later
// What putting a composed frame on screen costs on the display system it runs on (X11: our
// shared-memory image, or the window surface where the server takes none; Wayland: our
// shared-memory buffers, or a renderer's streaming texture where they cannot be had): a drag step (two card-sized rectangles, the card's old and new place) and a whole frame,
// at the desktop's scale (or TARVO_SCALE). Each figure is the time of Window::present() with the
// frame composed: the copy of the changed pixels, their upload or commit, and the draw. Prints
// medians and 95th percentiles; it never passes or fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "bench/felt.h"
#include "platform/error.h"
#include "platform/event_loop.h"
#include "platform/scale.h"
#include "platform/window.h"

using namespace plat;

namespace {

double now() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Figures {
    double median, p95;
};

Figures figures(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)]};
}

}  // namespace

int run() {
    std::optional<double> scale;
    if (const char* s = std::getenv("TARVO_SCALE")) scale = parseScale(s);
    detectScale(scale);
    Window window("present bench", 40, 40, 1024, 768);
    ImageControl table(&window.root());
    table.setBounds(0, 0, 1024, 768);
    table.setPicture(feltPicture(1024, 768));
    window.show();
    for (int i = 0; i < 20; ++i) {  // the compositor maps the window and settles
        processEvents();
        window.present();
    }

    std::vector<double> whole, drag;
    for (int i = 0; i < 30; ++i) {
        window.invalidate({0, 0, 1024, 768});
        const double t0 = now();
        window.present();
        whole.push_back(now() - t0);
        processEvents();
    }
    for (int i = 0; i < 200; ++i) {
        const int x = 100 + (i % 50) * 6, y = 300 + (i % 30) * 4;
        window.invalidate({x, y, 132, 174});
        window.invalidate({x + 6, y + 4, 132, 174});
        const double t0 = now();
        window.present();
        drag.push_back(now() - t0);
        processEvents();
    }
    const Figures w = figures(whole), d = figures(drag);
    std::printf("present on %s at scale %.2f (%d x %d pixels)\n",
                window.canPlaceItself() ? "X11" : "Wayland", screenScale(),
                window.frame().pixelWidth(), window.frame().pixelHeight());
    std::printf("  whole frame: median %.2f ms, 95th percentile %.2f ms\n", w.median, w.p95);
    std::printf("  drag step:   median %.2f ms, 95th percentile %.2f ms\n", d.median, d.p95);
    return 0;
}

int main() {
    try {
        return run();
    } catch (const Error& e) {
        // Without a display there is nothing to present on: no figures, and no failure.
        std::printf("present: no figures (%s)\n", e.what());
        return 0;
    }
}
