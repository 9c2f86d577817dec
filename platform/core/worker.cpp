// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/worker.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace plat {

namespace {
// The timeless workers started and not yet joined.
std::mutex timelessMutex;
std::vector<Worker*> timelessWorkers;

void forgetTimeless(Worker* w) {
    std::lock_guard lock(timelessMutex);
    std::erase(timelessWorkers, w);
}
}  // namespace

namespace detail {
void waitForTimelessWorkers() {
    for (;;) {
        {
            std::lock_guard lock(timelessMutex);
            // At work: running and not waiting at a checkpoint because of a suspension (a worker
            // just resumed still counts as at work while it leaves the wait).
            if (std::none_of(timelessWorkers.begin(), timelessWorkers.end(),
                             [](const Worker* w) { return w->running() && !(w->suspended() && w->held()); }))
                return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}
}  // namespace detail

Worker::~Worker() {
    terminate();
    join();
}

bool Worker::start(std::function<void(Worker&)> body, bool suspended) {
    if (running_.load()) return false;
    join();
    terminate_ = false;
    {
        std::lock_guard lock(m_);
        suspended_ = suspended;
    }
    running_ = true;
    if (timeless_) {
        std::lock_guard lock(timelessMutex);
        if (std::find(timelessWorkers.begin(), timelessWorkers.end(), this) == timelessWorkers.end())
            timelessWorkers.push_back(this);
    }
    thread_ = std::thread([this, body = std::move(body)] {
        body(*this);
        running_ = false;
    });
    return true;
}

void Worker::suspend() {
    std::lock_guard lock(m_);
    suspended_ = true;
}

void Worker::resume() {
    {
        std::lock_guard lock(m_);
        suspended_ = false;
    }
    cv_.notify_all();
}

void Worker::terminate() {
    terminate_ = true;
    // Taking the lock orders the flag against a body that is about to wait.
    { std::lock_guard lock(m_); }
    cv_.notify_all();
}

void Worker::join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    if (!running_.load()) forgetTimeless(this);
}

bool Worker::checkpoint() {
    if (terminate_.load()) return false;
    if (!suspended_.load()) return true;
    std::unique_lock lock(m_);
    held_ = true;
    cv_.wait(lock, [this] { return !suspended_.load() || terminate_.load(); });
    held_ = false;
    return !terminate_.load();
}

}  // namespace plat
