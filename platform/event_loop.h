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

// Handles every pending window event, posted UI task and due timer, then returns.
void processEvents();
// Runs until quit(); returns the exit status given to quit().
int runEventLoop();
void quit(int status = 0);
bool quitRequested();
// Waits for an event or a due timer (at most maxMs; -1 = no limit) and handles what came.
// Returns false when nothing is pending and nothing can come (no window, no timer): a test then stops.
bool waitAndProcess(int64_t maxMs);
// The `delay` primitive: processEvents, sleep ms (timers that fall due are served in between,
// as the pause is spent in the loop), processEvents again when ms > 2.
// Tests: runs the loop for ms of virtual time.
void runFor(int64_t ms);
// The next time any timer is due (monotonic ms), or -1.
int64_t nextTimerDue();

}  // namespace plat
