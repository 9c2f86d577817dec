#include <cstdio>
#include <string_view>

#include "platform/scale.h"
#include "platform/single_instance.h"
#include "platform/ui_queue.h"
#include "platform/window.h"
#include "shell/app.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    // --scale S (or --scale=S): the player's own scale, over TARVO_SCALE and the desktop's.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view value;
        if (arg == "--scale")
            value = i + 1 < argc ? argv[++i] : "";
        else if (arg.starts_with("--scale="))
            value = arg.substr(8);
        else
            continue;
        scaleOverride = plat::parseScale(std::string(value));
        if (!scaleOverride) {
            std::fprintf(stderr, "tarvo-solitaire: --scale needs a number such as 1.5 or 2\n");
            return 2;
        }
    }
    // Only one copy runs: a second one asks the first to come to the front and ends quietly.
    plat::SingleInstance guard(APPLICATION_TITLE);
    if (!guard.acquire()) return 0;
    guard.onRaiseRequest = [] {
        if (plat::Window* w = plat::mainWindow()) w->raiseAndFocus();
    };
    // Its thread starts from the event loop, once the display is open and the splash shows: until
    // then the game has one thread, which opens the display fastest.
    plat::postToUi([&guard] { guard.serve(); });
    return appMain();
}
