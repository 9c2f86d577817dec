// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui_queue.h"

#include <deque>
#include <mutex>

namespace plat {
namespace {
std::mutex queueMutex;
std::deque<std::function<void()>> queue;
std::function<void()> wakeHook;
}  // namespace

// The hook is copied under the lock but called after the lock is released. A hook that posts or
// queries the queue would otherwise deadlock on the non-recursive mutex.
void postToUi(std::function<void()> fn) {
    std::function<void()> wake;
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(std::move(fn));
        wake = wakeHook;
    }
    if (wake) wake();
}

// Swaps the whole queue out under the lock and runs the tasks unlocked. Tasks posted meanwhile
// wait for the next call; returns how many ran.
int runPostedUiTasks() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex);
        batch.swap(queue);
    }
    for (auto& fn : batch) fn();
    return int(batch.size());
}

bool hasPostedUiTasks() {
    std::lock_guard lock(queueMutex);
    return !queue.empty();
}

void setUiWakeHook(std::function<void()> wake) {
    std::lock_guard lock(queueMutex);
    wakeHook = std::move(wake);
}

}  // namespace plat
