// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/event_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/ui_queue.h"
#include "platform/window.h"
#include "platform/worker.h"

using namespace plat;

namespace {

// Timers on the virtual clock: runFor and the game's pauses take no real time.
class EventLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::useVirtual(true);
        start = clock::monotonicMs();
    }
    void TearDown() override { clock::useVirtual(false); }

    // Counts ticks and remembers when (ms since the test's start) each came.
    struct Counter {
        Timer timer;
        std::vector<int64_t> at;
        Counter(int interval, int64_t start) {
            timer.setInterval(interval);
            timer.onTimer = [this, start] { at.push_back(clock::monotonicMs() - start); };
        }
        int count() const { return int(at.size()); }
    };

    int64_t start = 0;

    // The game's pause: serve the loop, sleep, serve it again.
    static void delay(int64_t ms) {
        processEvents();
        clock::sleepMs(ms);
        if (ms > 2) processEvents();
    }
};

}  // namespace

TEST_F(EventLoopTest, RunForFiresEveryIntervalThatEndsWithinIt) {
    struct Case {
        int interval;
        int64_t runMs;
        int ticks;
    };
    for (const Case& c : {Case{50, 1000, 20}, Case{30, 1000, 33}, Case{100, 1000, 10}, Case{1000, 1000, 1},
                          Case{1500, 1000, 0}, Case{40, 39, 0}}) {
        const int64_t t0 = clock::monotonicMs();
        Counter k(c.interval, t0);
        k.timer.setEnabled(true);
        runFor(c.runMs);
        EXPECT_EQ(k.count(), c.ticks) << c.interval << " ms over " << c.runMs << " ms";
        if (k.count() > 0) {
            EXPECT_EQ(k.at.back(), int64_t(c.ticks) * c.interval);
        }
        EXPECT_EQ(clock::monotonicMs() - t0, c.runMs);
    }
}

TEST_F(EventLoopTest, EnablingRestartsTheIntervalAndDisabledTimersStayQuiet) {
    Counter k(100, start);
    k.timer.setEnabled(true);
    runFor(60);
    k.timer.setEnabled(true);  // restarts: the next tick is 100 ms from here
    runFor(60);
    EXPECT_EQ(k.count(), 0);
    runFor(40);
    EXPECT_EQ(k.at, (std::vector<int64_t>{160}));

    k.timer.setInterval(50);  // a new interval restarts it too
    runFor(49);
    EXPECT_EQ(k.count(), 1);
    runFor(1);
    EXPECT_EQ(k.count(), 2);

    k.timer.setEnabled(false);
    runFor(500);
    EXPECT_EQ(k.count(), 2);
    EXPECT_EQ(nextTimerDue(), -1);

    Counter never(10, start);  // made but never enabled
    runFor(100);
    EXPECT_EQ(never.count(), 0);
}

TEST_F(EventLoopTest, ATickMayStartAnotherTimer) {
    Counter b(100, start);
    Counter a(50, start);
    a.timer.onTimer = [&] {
        a.at.push_back(clock::monotonicMs() - start);
        a.timer.setEnabled(false);
        b.timer.setEnabled(true);
    };
    a.timer.setEnabled(true);
    runFor(250);
    EXPECT_EQ(a.at, (std::vector<int64_t>{50}));
    EXPECT_EQ(b.at, (std::vector<int64_t>{150, 250}));
    EXPECT_EQ(nextTimerDue(), start + 350);
}

TEST_F(EventLoopTest, DueTimersFireOncePerCallInDueOrder) {
    std::vector<std::string> order;
    Timer slow, fast;
    slow.setInterval(30);
    fast.setInterval(20);
    slow.onTimer = [&] { order.push_back("slow"); };
    fast.onTimer = [&] { order.push_back("fast"); };
    slow.setEnabled(true);
    fast.setEnabled(true);
    clock::sleepMs(100);  // both fell due several times over
    processEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
    processEvents();  // nothing new is due: no backlog of lost ticks
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(nextTimerDue(), start + 120);
}

TEST_F(EventLoopTest, PausesServeTimersThatFellDueDuringTheSleep) {
    Counter k(50, start);
    k.timer.setEnabled(true);
    delay(120);
    EXPECT_EQ(k.at, (std::vector<int64_t>{120}));
    runFor(50);
    EXPECT_EQ(k.at, (std::vector<int64_t>{120, 170}));
    delay(2);  // short pauses serve the loop only before sleeping
    delay(2);
    EXPECT_EQ(k.count(), 2);
}

TEST_F(EventLoopTest, ATickThatPausesMayBeReenteredByItsOwnTimer) {
    Timer t;
    t.setInterval(50);
    int depth = 0, deepest = 0, ticks = 0;
    t.onTimer = [&] {
        ++ticks;
        ++depth;
        deepest = std::max(deepest, depth);
        if (depth == 1) delay(60);  // the game guards this itself; the loop allows it
        --depth;
    };
    t.setEnabled(true);
    runFor(50);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(deepest, 2);
}

TEST_F(EventLoopTest, ATickMayStopOrDestroyAnotherDueTimer) {
    auto victim = std::make_unique<Timer>();
    Timer killer, stopped;
    int victimTicks = 0, stoppedTicks = 0;
    killer.setInterval(10);
    victim->setInterval(20);
    stopped.setInterval(20);
    killer.onTimer = [&] {
        victim.reset();
        stopped.setEnabled(false);
    };
    victim->onTimer = [&] { ++victimTicks; };
    stopped.onTimer = [&] { ++stoppedTicks; };
    killer.setEnabled(true);
    victim->setEnabled(true);
    stopped.setEnabled(true);
    clock::sleepMs(30);
    processEvents();
    EXPECT_EQ(victimTicks, 0);
    EXPECT_EQ(stoppedTicks, 0);
}

TEST_F(EventLoopTest, PostedTasksRunOnTheLoopInOrder) {
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i) postToUi([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(waitAndProcess(-1));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// A timeless worker's work takes no virtual time: a timer due after it started sees it done, however
// long it really took. Held at a checkpoint it no longer holds the clock; resumed, it does again.
TEST_F(EventLoopTest, ATimelessWorkersWorkEndsBeforeTheVirtualClockMoves) {
    Worker w;
    w.setTimeless(true);
    std::atomic<int> stage{0};
    int seenAtTick = -1;
    Timer t;
    t.setInterval(10);
    t.onTimer = [&] {
        seenAtTick = stage.load();
        t.setEnabled(false);
    };
    t.setEnabled(true);
    w.start([&](Worker&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stage = 1;
    });
    runFor(10);
    EXPECT_EQ(seenAtTick, 1);
    EXPECT_EQ(clock::monotonicMs() - start, 10);
    w.join();

    w.start(
        [&](Worker& self) {
            stage = 2;
            if (!self.checkpoint()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            stage = 3;
        },
        true);
    runFor(1000);  // returns though the worker waits at its checkpoint
    EXPECT_EQ(stage.load(), 2);
    w.resume();
    runFor(1);
    EXPECT_EQ(stage.load(), 3);
    w.join();
}

TEST_F(EventLoopTest, QuitEndsTheLoopWithItsStatus) {
    Counter k(100, start);
    k.timer.onTimer = [&] {
        k.at.push_back(0);
        if (k.count() == 3) quit(7);
    };
    k.timer.setEnabled(true);
    EXPECT_EQ(runEventLoop(), 7);
    EXPECT_EQ(k.count(), 3);
    EXPECT_EQ(clock::monotonicMs() - start, 300);
    EXPECT_FALSE(quitRequested());  // consumed by the loop it ended
}

TEST_F(EventLoopTest, IdleWaitReturnsWhenNothingCanCome) {
    processEvents();  // whatever earlier cases left queued
    EXPECT_FALSE(waitAndProcess(-1));  // no window, no timer
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_TRUE(waitAndProcess(25));  // a bounded wait just passes the time
    EXPECT_EQ(clock::monotonicMs() - start, 25);
    runFor(100);
    EXPECT_EQ(clock::monotonicMs() - start, 125);
}

// Real time: the loop sleeps in the system's wait and a worker's post wakes it at once.
TEST(EventLoopRealTime, PostFromAWorkerWakesASleepingLoop) {
    Window w("Tarvo Solitaire");
    bool ran = false;
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        postToUi([&] { ran = true; });
    });
    const auto t0 = std::chrono::steady_clock::now();
    while (!ran) ASSERT_TRUE(waitAndProcess(20000));
    const auto waited = std::chrono::steady_clock::now() - t0;
    worker.join();
    EXPECT_LT(waited, std::chrono::seconds(10));  // woken by the post, not by the timeout

    processEvents();
    const auto t1 = std::chrono::steady_clock::now();
    EXPECT_TRUE(waitAndProcess(30));  // an idle bounded wait returns
    EXPECT_GE(std::chrono::steady_clock::now() - t1, std::chrono::milliseconds(25));
}
