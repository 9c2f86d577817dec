#include "platform/worker.h"

namespace plat {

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
