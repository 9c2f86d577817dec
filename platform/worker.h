// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A worker thread with cooperative suspension: the body calls checkpoint() between steps; while the
// worker is suspended checkpoint() waits, and after terminate() it returns false so the body ends.
// A timeless worker's work takes no time on the virtual clock: before that clock moves on, it waits
// (really) until every timeless worker has ended or is held at a checkpoint, so tests see the work
// end at the same virtual moment in every run.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace plat {

class Worker {
public:
    Worker() = default;
    ~Worker();  // terminates and joins
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Starts body on a new thread (joining a finished earlier one first). Returns false if still running.
    // Started suspended, the body waits at its first checkpoint until resume().
    bool start(std::function<void(Worker&)> body, bool suspended = false);
    // Takes effect at the next start().
    void setTimeless(bool on) { timeless_ = on; }
    void suspend();
    void resume();
    bool running() const { return running_.load(); }
    bool suspended() const { return suspended_.load(); }
    // True while the body waits in checkpoint() because of a suspension: the hold has taken effect.
    bool held() const { return held_.load(); }
    // Asks the body to end (a suspended body wakes up to end); does not wait.
    void terminate();
    // Waits until the body has ended (tests and destruction).
    void join();

    // For the body: waits while suspended; false once terminate() was called.
    bool checkpoint();
    bool terminated() const { return terminate_.load(); }

private:
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> terminate_{false};
    // Atomic so that checkpoint() costs two loads while nobody suspends; changed under m_ so a
    // waiting body cannot miss the wake-up.
    std::atomic<bool> suspended_{false};
    std::atomic<bool> held_{false};
    bool timeless_ = false;
    std::mutex m_;
    std::condition_variable cv_;
};

namespace detail {
// The virtual clock calls it before it moves: returns once no timeless worker is at work.
void waitForTimelessWorkers();
}  // namespace detail

}  // namespace plat
