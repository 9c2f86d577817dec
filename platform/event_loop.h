// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user-interface thread's event loop and its timers. The loop sleeps until the next event or
// timer is due, so an idle game uses no CPU. Timers tick only from the loop (run, processEvents,
// a modal dialog's nested loop), never in parallel with other code.
#include <cstdint>
#include <functional>

namespace plat {

class Timer {
public:
    Timer() = default;
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setInterval(int ms);
    int interval() const { return interval_; }
    // Enabling (re)starts the interval from now.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    std::function<void()> onTimer;

    int64_t dueAt() const { return due_; }  // loop internals
    void fired(int64_t now);                // loop internals: schedules the next tick

private:
    int interval_ = 1000;
    bool enabled_ = false;
    bool registered_ = false;
    int64_t due_ = 0;
};

// Handles every pending window event, then the posted UI tasks, then fires each due timer once
// (earliest first), repaints the layered images that are not held and presents the windows.
void processEvents();
// Runs until quit() (a request made before it starts counts); returns the status given to quit()
// and clears the request. Returns 0 when nothing can ever come (see waitAndProcess).
int runEventLoop();
void quit(int status = 0);
bool quitRequested();
// Waits for an event, a posted task or a due timer (at most maxMs; -1 = no limit) and handles what
// came. On the virtual clock nothing really waits: the clock jumps to the next due timer (at most
// maxMs ahead). Returns false, at once, when nothing is pending and nothing can come within an
// unlimited wait (no timer and, on the real clock, no window): a test then stops.
bool waitAndProcess(int64_t maxMs);
// Runs the loop until ms have passed on plat::clock (at once on the virtual clock): tests let the
// game run for a while with it. (The game's pause `delay` is processEvents, clock::sleepMs, and
// processEvents again when ms > 2: timers that fell due during the sleep fire in the second call.)
void runFor(int64_t ms);
// The next time any timer is due (monotonic ms), or -1.
int64_t nextTimerDue();

}  // namespace plat
