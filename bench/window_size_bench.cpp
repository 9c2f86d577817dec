// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size changes on the whole game (SDL's headless driver, the virtual clock), with a game
// dealt: one corner-grip step near 1920 x 1130 (the pointer's move handled, the controls laid out,
// redrawTable, the table repainted and the window's frame composed and put out), and one change of
// the background colour in that window. Prints the median and the 95th percentile; it never passes
// or fails. Targets: a grip step under 8 ms (the window keeps up with the pointer at the display's
// rate), a colour change under 50 ms.
//
// At a screen scale the same sizes in points, the screen and the pointer in pixels.
//
//   window_size_bench [grip steps] [colour changes] [scale]     (default 300, 60 and 1)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "controls/form.h"
#include "engine/card_table.h"
#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "shell/app.h"
#include "shell/reset.h"
#include "shell/startup.h"
#include "tests/support/percentile.h"
#include "view/sounds.h"
#include "controls/window_size.h"

namespace {

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void print(const char* what, const std::vector<double>& t) {
    std::printf("%-44s median %7.3f ms   95th %7.3f ms   max %7.3f ms   (%zu)\n", what, percentile(t, 0.5),
                percentile(t, 0.95), percentile(t, 1.0), t.size());
}

void settle() {
    plat::runFor(20);  // the input reaches its handlers first
    for (int i = 0; i < 2000 && busy; ++i) plat::runFor(10);
    plat::runFor(100);
}

}  // namespace

int main(int argc, char** argv) {
    const int gripSteps = argc > 1 ? std::max(2, std::atoi(argv[1])) : 300;
    const int colourChanges = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
    const double scale = argc > 3 ? std::atof(argv[3]) : 1.0;
    scaleOverride = scale;
    auto px = [scale](int points) { return int(points * scale); };
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tarvo-window-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "Documents");
    plat::sys::overrideDocumentsFolder((home / "Documents").string());
    // Table 1920 x 1130 at most: the client area's limit of 1920 x 1200.
    plat::sys::overrideScreen(px(1920), px(1200));
    plat::sys::overrideColourDepth(24);
    plat::sys::overrideLogicalDpi(96);
    plat::setAssetFolder(TARVO_TEST_ASSET_DIR);
    plat::clock::useVirtual(true);
    plat::scriptMessageBoxes(true);
    resetAllModules();
    recordSoundRequests(true);  // no mixer on the headless driver
    if (appStart() >= 0) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    plat::runFor(3100);
    TForm1->injectChar(13);  // a game dealt, so the cards are re-placed too
    settle();
    // What the game holds with a game dealt in the normal window (the headless driver's window
    // surface included).
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0) std::printf("resident memory after a deal at scale %.2f: %s\n", scale,
                                                         line.substr(6).c_str() + line.substr(6).find_first_not_of(" \t"));
    }

    // The grip never moves the window and stops its edges at the work area's: the window goes to
    // the screen's corner first, so that it may grow to the largest size.
    TForm1->setPosition(0, 0);
    plat::runFor(20);
    // A press in the grip, then one move to the largest window.
    TForm1->injectMouseMove(px(1000), px(760));
    TForm1->injectMouseDown(plat::MouseButton::Left, px(1000), px(760));
    TForm1->injectMouseMove(px(1000 + 896), px(760 + 432));
    plat::runFor(20);
    if (TForm1->clientWidth() != 1920 || TForm1->clientHeight() != 1200) {
        std::fprintf(stderr, "the grip gave %d x %d\n", TForm1->clientWidth(), TForm1->clientHeight());
        return 1;
    }
    // Steps of 10 pixels in and out: the table 1910 x 1120, then 1920 x 1130 again.
    std::vector<double> grip;
    int x = 1896, y = 1192;
    for (int i = 0; i < gripSteps; ++i) {
        const int d = i % 2 ? 10 : -10;
        x += d;
        y += d;
        TForm1->injectMouseMove(px(x), px(y));
        const auto start = std::chrono::steady_clock::now();
        plat::processEvents();  // the move, the step, the repaint and the window's frame
        grip.push_back(msSince(start));
    }
    TForm1->injectMouseUp(plat::MouseButton::Left, px(x), px(y));
    plat::runFor(20);
    if (TForm1->clientWidth() != 1920 || TForm1->clientHeight() != 1200 || !maximized) {
        std::fprintf(stderr, "the grip steps left %d x %d\n", TForm1->clientWidth(), TForm1->clientHeight());
        return 1;
    }
    std::printf("at scale %.2f\n", scale);
    print("grip step, table 1910..1920 x 1120..1130", grip);

    std::vector<double> colour;
    for (int i = 0; i < colourChanges; ++i) {
        const auto start = std::chrono::steady_clock::now();
        nextBackgroundColor();
        plat::processEvents();  // the repaint and the window's frame
        colour.push_back(msSince(start));
    }
    print("colour change, table 1920 x 1130", colour);

    appStop();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return 0;
}
