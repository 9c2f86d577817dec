// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <string>

#include "files/program.h"
#include "platform/assets.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "platform/translate.h"
#include "platform/ui_queue.h"
#include "platform/window.h"
#include "shell/app.h"
#include "shell/command_line.h"
#include "shell/startup.h"

namespace {

// --help and --version: the text on standard output, and a failed write (a closed pipe, a full
// disk) is a failure, as the shell's other programs report it.
int print(const std::string& text) {
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (written) return 0;
    std::perror((std::string(COMMAND_NAME) + ": write error").c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The player's language first: --help and the command line's complaints speak it too.
    plat::startTranslations(plat::localeFolder());
    // Read before anything else: answering --help needs no display, no lock and no library.
    const CommandLine commandLine = parseCommandLine(argc, argv);
    switch (commandLine.action) {
    case CommandLineAction::Help: return print(helpText(commandLine.program));
    case CommandLineAction::Version: return print(versionText());
    case CommandLineAction::Error:
        std::fprintf(stderr, "%s\n", commandLine.error.c_str());
        return USAGE_ERROR_STATUS;
    case CommandLineAction::Play: break;
    }
    plat::setCommandName(COMMAND_NAME);
    // The player's own scale, over TARVO_SCALE and the desktop's.
    scaleOverride = commandLine.scale;
    // Only one copy runs: a second one asks the first to come to the front and ends quietly. A guard
    // that cannot be taken at all is the player's to hear of.
    plat::SingleInstance guard(APPLICATION_TITLE);
    if (!guard.acquire()) {
        if (guard.failure().empty()) return 0;
        std::fprintf(stderr, "%s: %s\n", COMMAND_NAME, guard.failure().c_str());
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
