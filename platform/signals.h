// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Termination signals as the main window's close request.

namespace plat {

// From now on SIGTERM, SIGHUP and SIGINT (a logout, a system shutdown, Ctrl+C in a terminal) reach
// the game as the main window's close request, through its event loop, instead of ending the process
// at once. Calling it again does nothing.
void closeOnTerminationSignals();
// Whether a termination signal has come since the last call (and forgets it): the close request
// it made is then the session ending, when nobody may be there to answer a question.
bool takeTerminationSignal();

}  // namespace plat
