#include <cstdio>

#include "platform/single_instance.h"
#include "platform/ui_queue.h"
#include "platform/window.h"
#include "shell/app.h"
#include "shell/startup.h"

int main() {
    // Only one copy runs: a second one asks the first to come to the front and ends quietly. A guard
    // that cannot be taken at all is the player's to hear of.
    plat::SingleInstance guard(APPLICATION_TITLE);
    if (!guard.acquire()) {
        if (guard.failure().empty()) return 0;
        std::fprintf(stderr, "tarvo-solitaire: %s\n", guard.failure().c_str());
        errorBox(guard.failure());
        return 1;
    }
    guard.onRaiseRequest = [] {
        if (plat::Window* w = plat::mainWindow()) w->raiseAndFocus();
    };
    // Its thread starts from the event loop, once the display is open and the splash shows: until
    // then the game has one thread, which opens the display fastest.
    plat::postToUi([&guard] { guard.serve(); });
    return appMain();
}
