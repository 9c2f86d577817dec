// SPDX-License-Identifier: GPL-3.0-or-later
// The user-interface thread's loop: SDL's event queue, the posted tasks of worker threads and our
// own timers on plat::clock, so tests on the virtual clock run in virtual time. The loop sleeps in
// SDL_WaitEventTimeout until an event comes or the next timer is due; postToUi and quit wake it by
// pushing an event.
#include "platform/event_loop.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/clock.h"
#include "platform/sdl/loop_internal.h"
#include "platform/ui_queue.h"

namespace plat {

namespace {

// Never destroyed: timers in static storage unregister themselves at exit.
std::vector<Timer*>& timers() {
    static auto* list = new std::vector<Timer*>;
    return *list;
}

uint32_t wakeEvent = 0;
bool quitFlag = false;
int quitStatus = 0;

void wake() {
    if (!wakeEvent) return;
    SDL_Event e{};
    e.type = wakeEvent;
    SDL_PushEvent(&e);  // safe from any thread
}

bool ticks(const Timer* t) { return t->enabled() && t->interval() > 0; }

// Each due timer fires once, earliest first. A tick may run a nested loop (a pause) that serves the
// timers again, or stop, restart or destroy other timers: every one is checked again before it fires.
void fireDueTimers() {
    const int64_t now = clock::monotonicMs();
    std::vector<Timer*> due;
    for (Timer* t : timers())
        if (ticks(t) && t->dueAt() <= now) due.push_back(t);
    std::stable_sort(due.begin(), due.end(), [](Timer* a, Timer* b) { return a->dueAt() < b->dueAt(); });
    for (Timer* t : due) {
        if (std::find(timers().begin(), timers().end(), t) == timers().end()) continue;
        if (!ticks(t) || t->dueAt() > now) continue;
        t->fired(now);
        if (auto fn = t->onTimer) fn();
    }
}

void processEventsFrom(const SDL_Event* first) {
    detail::ensureEvents();
    if (first) detail::dispatchEvent(*first);
    // Only what is queued now: handlers that push events (a pause, a warp) must not keep us here.
    SDL_PumpEvents();
    const int queued = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event e;
    for (int i = 0; i < queued && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1; ++i)
        detail::dispatchEvent(e);
    runPostedUiTasks();
    fireDueTimers();
    detail::flushLayeredImages();
    detail::presentWindows();
}

}  // namespace

Timer::~Timer() {
    if (registered_) std::erase(timers(), this);
}

void Timer::setInterval(int ms) {
    interval_ = ms;
    if (enabled_) setEnabled(true);  // a new interval starts from now, as enabling does
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    if (!on) return;
    due_ = clock::monotonicMs() + interval_;
    if (!registered_) timers().push_back(this);
    registered_ = true;
}

// Keeps the beat, but a timer that fell behind (a long pause) ticks once, not once per lost interval.
void Timer::fired(int64_t now) {
    due_ += interval_;
    if (due_ <= now) due_ = now + interval_;
}

int64_t nextTimerDue() {
    int64_t next = -1;
    for (const Timer* t : timers())
        if (ticks(t) && (next < 0 || t->dueAt() < next)) next = t->dueAt();
    return next;
}

void processEvents() { processEventsFrom(nullptr); }

bool waitAndProcess(int64_t maxMs) {
    detail::ensureEvents();
    detail::flushLayeredImages();  // what changed outside the loop is on screen before we sleep
    detail::presentWindows();
    const int64_t now = clock::monotonicMs();
    const int64_t due = nextTimerDue();
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || hasPostedUiTasks() || (due >= 0 && due <= now)) {
        processEvents();
        return true;
    }
    int64_t wait = due >= 0 ? due - now : -1;
    if (maxMs >= 0 && (wait < 0 || maxMs < wait)) wait = maxMs;
    if (wait < 0 && (clock::isVirtual() || !detail::anyWindow())) return false;  // nothing can come
    if (clock::isVirtual()) {
        clock::sleepMs(wait);  // virtual time jumps to the next due timer at once
        processEvents();
        return true;
    }
    SDL_Event e;
    const int got = wait < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, int(std::min<int64_t>(wait, INT_MAX)));
    processEventsFrom(got ? &e : nullptr);
    return true;
}

int runEventLoop() {
    while (!quitFlag)
        if (!waitAndProcess(-1)) return 0;  // nothing can ever come
    quitFlag = false;  // consumed: a later loop runs again
    return quitStatus;
}

void quit(int status) {
    quitFlag = true;
    quitStatus = status;
    wake();
}

bool quitRequested() { return quitFlag; }

void runFor(int64_t ms) {
    const int64_t end = clock::monotonicMs() + ms;
    for (int64_t now = clock::monotonicMs(); now < end; now = clock::monotonicMs()) waitAndProcess(end - now);
}

namespace detail {

void ensureEvents() {
    if (wakeEvent) return;
    if (!SDL_WasInit(SDL_INIT_EVENTS) && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return;
    wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent == uint32_t(-1)) {
        wakeEvent = 0;
        return;
    }
    setUiWakeHook(wake);
}

}  // namespace detail

}  // namespace plat
