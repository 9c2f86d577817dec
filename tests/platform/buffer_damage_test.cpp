// SPDX-License-Identifier: GPL-3.0-or-later
// What each of the Wayland presenter's buffers still lacks of the frame: the bookkeeping that lets a
// present copy only the changed rectangles into the buffer it shows.
#include "platform/sdl/present/buffer_damage.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using plat::Rect;
using plat::detail::BufferDamage;

namespace {

int64_t coveredArea(const std::vector<Rect>& rects, const Rect& within) {
    int64_t n = 0;
    for (int y = within.y; y < within.bottom(); ++y)
        for (int x = within.x; x < within.right(); ++x)
            for (const Rect& r : rects)
                if (r.contains(x, y)) {
                    ++n;
                    break;
                }
    return n;
}

bool covers(const std::vector<Rect>& rects, const Rect& r) {
    return coveredArea(rects, r) == int64_t(r.w) * r.h;
}

}  // namespace

// Each step is what happened before buffer `shown` is filled and shown; `lacks` is then what that
// buffer must be given (as an area, and rectangles it must cover).
struct Case {
    const char* name;
    int buffers;
    std::vector<std::vector<Rect>> changedBeforeEachFill;  // fill i (of buffer i % buffers)
    int64_t lastLackArea;                                  // what the last buffer filled lacked
};

TEST(BufferDamage, EachBufferLacksTheChangesSinceItWasLastFilled) {
    const Rect card1{10, 10, 20, 30}, card2{14, 12, 20, 30}, far{200, 150, 10, 10};
    const Case cases[] = {
        {"a new buffer lacks the whole frame", 1, {{}}, 320 * 240},
        {"a change after a fill is all that one buffer lacks", 1, {{}, {card1}}, 20 * 30},
        {"the second of two buffers lacks the whole frame at its first fill", 2, {{}, {card1}}, 320 * 240},
        // Buffer 1 was filled before card1 and card2 changed; both are its to take, as one box.
        {"a buffer lacks what changed while the other was shown", 2, {{}, {}, {card1}, {card2}}, 24 * 32},
        {"changes far apart stay apart", 2, {{}, {}, {card1}, {far}}, 20 * 30 + 10 * 10},
        {"of three buffers the last lacks the two changes before it", 3, {{}, {}, {}, {card1}, {far}, {}},
         20 * 30 + 10 * 10},
        {"changes outside the frame are nothing", 1, {{}, {{400, 300, 10, 10}, {-20, -20, 10, 10}}}, 0},
        {"a change reaching past the frame is cut to it", 1, {{}, {{310, 230, 40, 40}}}, 10 * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BufferDamage d;
        d.reset(320, 240);
        for (int i = 0; i < c.buffers; ++i) EXPECT_EQ(d.add(), i);
        int64_t lacked = -1;
        for (size_t step = 0; step < c.changedBeforeEachFill.size(); ++step) {
            for (const Rect& r : c.changedBeforeEachFill[step]) d.changed(r);
            const int b = int(step % size_t(c.buffers));
            for (const Rect& r : d.lacks(b)) EXPECT_EQ(r.intersect({0, 0, 320, 240}), r) << "within the frame";
            lacked = coveredArea(d.lacks(b), {0, 0, 320, 240});
            for (const Rect& r : c.changedBeforeEachFill[step])
                EXPECT_TRUE(covers(d.lacks(b), r.intersect({0, 0, 320, 240})));
            d.filled(b);
            EXPECT_TRUE(d.lacks(b).empty());
        }
        EXPECT_EQ(lacked, c.lastLackArea);
    }
}

TEST(BufferDamage, ANewSizeDropsTheBuffersAndNewOnesLackAllOfIt) {
    BufferDamage d;
    d.reset(100, 80);
    d.add();
    d.filled(0);
    d.reset(60, 50);
    EXPECT_EQ(d.count(), 0);
    d.changed({0, 0, 10, 10});  // no buffer to lack it
    EXPECT_EQ(d.add(), 0);
    EXPECT_EQ(d.lacks(0), (std::vector<Rect>{{0, 0, 60, 50}}));
    BufferDamage none;
    EXPECT_EQ(none.add(), 0);
    EXPECT_TRUE(none.lacks(0).empty()) << "no frame yet: nothing to lack";
}

// Buffers filled in an order the compositor decides (some held back for a while, some let go and
// made anew), the frame changed at random between fills: a buffer given only what it lacks always
// equals the frame.
TEST(BufferDamage, ABufferGivenWhatItLacksAlwaysShowsTheFrame) {
    // Large beside the rectangles, so that changes far apart stay separate rectangles.
    constexpr int W = 480, H = 320;
    std::mt19937 random(29);
    for (int buffers = 1; buffers <= 3; ++buffers) {
        SCOPED_TRACE(buffers);
        BufferDamage d;
        d.reset(W, H);
        std::vector<int> frame(W * H, 0);
        std::vector<std::vector<int>> held;
        for (int b = 0; b < buffers; ++b) {
            d.add();
            held.emplace_back(W * H, -1);  // a fresh buffer holds nothing of the frame
        }
        int version = 0;
        for (int step = 0; step < 300; ++step) {
            const int changes = int(random() % 4);
            for (int k = 0; k < changes; ++k) {
                // Mostly card-sized moves, now and then many small ones (past the list's limit).
                const int n = random() % 10 == 0 ? 20 : 1;
                for (int j = 0; j < n; ++j) {
                    const Rect r{int(random() % (W + 8)) - 4, int(random() % (H + 8)) - 4, int(random() % 40) + 1,
                                 int(random() % 30) + 1};
                    ++version;
                    for (int y = std::max(0, r.y); y < std::min(H, r.bottom()); ++y)
                        for (int x = std::max(0, r.x); x < std::min(W, r.right()); ++x) frame[size_t(y * W + x)] = version;
                    d.changed(r);
                }
            }
            // Now and then a buffer goes (a spare let go) and a new one comes in its stead.
            if (buffers > 1 && random() % 16 == 0) {
                const int gone = int(random() % unsigned(buffers));
                d.remove(gone);
                held.erase(held.begin() + gone);
                ASSERT_EQ(d.add(), buffers - 1);
                held.emplace_back(W * H, -1);
            }
            const int b = int(random() % unsigned(buffers));
            for (const Rect& r : d.lacks(b))
                for (int y = r.y; y < r.bottom(); ++y)
                    for (int x = r.x; x < r.right(); ++x) held[size_t(b)][size_t(y * W + x)] = frame[size_t(y * W + x)];
            d.filled(b);
            ASSERT_EQ(held[size_t(b)], frame) << "step " << step << ", buffer " << b;
        }
    }
}
