// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/worker.h"

namespace plat::clock {
namespace {

// Days between 1899-12-30 (the day-count origin) and 1970-01-01.
constexpr double UNIX_EPOCH_DAYS = 25569.0;
constexpr double MS_PER_DAY = 24.0 * 60 * 60 * 1000;

std::atomic<bool> virtualOn{false};
std::mutex virtualMutex;
int64_t virtualMono = 0;   // ms
int64_t virtualWall = 0;   // ms since the Unix epoch

int64_t realWallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

double nowDays() {
    int64_t ms;
    if (virtualOn) {
        std::lock_guard lock(virtualMutex);
        ms = virtualWall;
    } else {
        ms = realWallMs();
    }
    return UNIX_EPOCH_DAYS + double(ms) / MS_PER_DAY;
}

int64_t monotonicMs() {
    if (virtualOn) {
        std::lock_guard lock(virtualMutex);
        return virtualMono;
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void sleepMs(int64_t ms) {
    if (ms <= 0) return;
    if (virtualOn) {
        advanceMs(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void useVirtual(bool on) {
    std::lock_guard lock(virtualMutex);
    if (on && !virtualOn) {
        virtualWall = realWallMs();
        virtualMono = 1000000;  // any start; only differences count
    }
    virtualOn = on;
}

bool isVirtual() { return virtualOn; }

void advanceMs(int64_t ms) {
    // Work handed to a timeless worker took no virtual time: it ends before the clock moves.
    detail::waitForTimelessWorkers();
    std::lock_guard lock(virtualMutex);
    virtualMono += ms;
    virtualWall += ms;
}

void shiftWallMs(int64_t delta) {
    std::lock_guard lock(virtualMutex);
    virtualWall += delta;
}

}  // namespace plat::clock
