// SPDX-License-Identifier: GPL-3.0-or-later
// The worker thread wrapper the search runs on: start, running, cooperative suspension at the
// body's checkpoints, terminate and join.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/worker.h"
#include "tests/support/search_fixture.h"

namespace {

using namespace std::chrono_literals;

// A body that counts its checkpoints until told to end.
struct Counter {
    std::atomic<int> steps{0};
    std::atomic<bool> ended{false};
    void operator()(plat::Worker& w) {
        while (w.checkpoint()) {
            ++steps;
            std::this_thread::yield();
        }
        ended = true;
    }
};

TEST(Worker, StartsTheBodyOnItsOwnThreadAndEnds) {
    plat::Worker w;
    EXPECT_FALSE(w.running());
    std::atomic<bool> release{false};
    std::thread::id bodyThread;
    ASSERT_TRUE(w.start([&](plat::Worker&) {
        bodyThread = std::this_thread::get_id();
        while (!release) std::this_thread::sleep_for(1ms);
    }));
    EXPECT_TRUE(w.running());
    EXPECT_FALSE(w.start([](plat::Worker&) {}));  // one body at a time
    release = true;
    w.join();
    EXPECT_FALSE(w.running());
    EXPECT_NE(bodyThread, std::this_thread::get_id());

    // Once ended it starts again, a fresh body with nothing left over.
    bool second = false;
    ASSERT_TRUE(w.start([&](plat::Worker& self) { second = self.checkpoint() && !self.terminated(); }));
    w.join();
    EXPECT_TRUE(second);
}

TEST(Worker, SuspendHoldsTheBodyAtItsCheckpointUntilResumed) {
    plat::Worker w;
    Counter counter;
    ASSERT_TRUE(w.start(std::ref(counter)));
    ASSERT_TRUE(waitUntil([&] { return counter.steps > 0; }));
    w.suspend();
    EXPECT_TRUE(w.suspended());
    ASSERT_TRUE(waitUntil([&] { return w.held(); }));
    const int held = counter.steps;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(counter.steps, held);
    EXPECT_TRUE(w.running());

    w.resume();
    EXPECT_FALSE(w.suspended());
    ASSERT_TRUE(waitUntil([&] { return counter.steps > held + 10; }));
    EXPECT_FALSE(w.held());
    w.terminate();
    w.join();
    EXPECT_TRUE(counter.ended);
    EXPECT_FALSE(w.running());
}

TEST(Worker, StartedSuspendedTheBodyWaitsAtItsFirstCheckpoint) {
    plat::Worker w;
    Counter counter;
    ASSERT_TRUE(w.start(std::ref(counter), true));
    ASSERT_TRUE(waitUntil([&] { return w.held(); }));
    EXPECT_EQ(counter.steps, 0);
    w.resume();
    ASSERT_TRUE(waitUntil([&] { return counter.steps > 0; }));
    w.terminate();
    w.join();
}

TEST(Worker, TerminateEndsEvenASuspendedBody) {
    plat::Worker w;
    Counter counter;
    w.suspend();  // a suspension left over from before the start does not hold the new body
    ASSERT_TRUE(w.start(std::ref(counter)));
    EXPECT_FALSE(w.suspended());
    ASSERT_TRUE(waitUntil([&] { return counter.steps > 0; }));
    w.suspend();
    ASSERT_TRUE(waitUntil([&] { return w.held(); }));
    w.terminate();
    EXPECT_TRUE(w.terminated());
    w.join();
    EXPECT_TRUE(counter.ended);

    // A new start forgets the old terminate.
    Counter again;
    ASSERT_TRUE(w.start(std::ref(again)));
    ASSERT_TRUE(waitUntil([&] { return again.steps > 0; }));
    EXPECT_FALSE(w.terminated());
    w.terminate();
    w.join();
}

TEST(Worker, DestructionEndsARunningBody) {
    Counter counter;
    {
        plat::Worker w;
        ASSERT_TRUE(w.start(std::ref(counter)));
        ASSERT_TRUE(waitUntil([&] { return counter.steps > 0; }));
        w.suspend();
    }
    EXPECT_TRUE(counter.ended);
}

}  // namespace
