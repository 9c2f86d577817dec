// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands work from worker threads to the user-interface thread. postToUi may be called from any
// thread; the event loop runs the posted functions, in order, on the UI thread.
#include <functional>

namespace plat {

void postToUi(std::function<void()> fn);
// UI thread: runs everything posted so far; returns how many ran.
int runPostedUiTasks();
bool hasPostedUiTasks();
// The event loop installs a wake-up so a sleeping loop notices a post at once.
void setUiWakeHook(std::function<void()> wake);

}  // namespace plat
