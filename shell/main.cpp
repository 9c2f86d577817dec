#include "platform/single_instance.h"
#include "platform/ui_queue.h"
#include "platform/window.h"
#include "shell/app.h"
#include "shell/startup.h"

int main() {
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
