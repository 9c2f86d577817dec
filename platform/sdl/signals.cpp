// SPDX-License-Identifier: GPL-3.0-or-later
// A signal handler may do almost nothing: it notes the signal and writes one byte into a pipe. A watcher thread reads the
// pipe and pushes SDL_QUIT, which the event loop hands to the main window as its close request (and
// which wakes the loop wherever it sleeps).
#include "platform/signals.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/sdl/loop_internal.h"

namespace plat {

namespace {

int signalPipe[2] = {-1, -1};
// Set before the close request is on its way, so the request finds it.
std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void onSignal(int) {
    const int saved = errno;
    signalled.store(true);
    const char byte = 1;
    // Non-blocking: with the pipe full, a close request is already on its way.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

void watch() {
    for (;;) {
        char bytes[16];
        const ssize_t n = ::read(signalPipe[0], bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
}

}  // namespace

void closeOnTerminationSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        // SDL would map SIGINT and SIGTERM itself, but not SIGHUP; one way for all three.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        detail::ensureEvents();
        if (::pipe2(signalPipe, O_CLOEXEC) != 0) return;
        ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
        // The watcher blocks the signals, so they go to threads where the handler can run at once.
        sigset_t terminating, previous;
        sigemptyset(&terminating);
        for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&terminating, s);
        pthread_sigmask(SIG_BLOCK, &terminating, &previous);
        std::thread(watch).detach();
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &action, nullptr);
    });
}

bool takeTerminationSignal() { return signalled.exchange(false); }

bool detail::terminationSignalPending() { return signalled.load(); }

}  // namespace plat
