// SPDX-License-Identifier: GPL-3.0-or-later
// The win celebration on a real 1024 x 698 table: the three styles step by step against their
// formulas, the bounds of the drift, the circle's wrap, the pulse's sizes, starting and stopping.
#include <cmath>
#include <deque>
#include <numbers>
#include <random>

#include "controls/commands.h"
#include "engine/random.h"
#include "view/celebration.h"
#include "view/deal_animation.h"
#include "view_fixture.h"

using namespace viewtest;

namespace {

class CelebrationTest : public ViewTest {
protected:
    // Stops the tick timer and drops the scripted randomness before the base teardown, so neither
    // a running celebration nor the script carries into the next case.
    void TearDown() override {
        Timer3.setEnabled(false);
        setRandomSeam(nullptr);
        ViewTest::TearDown();
    }
    // Random(n) answers the scripted values first, then a seeded generator's draws.
    static void script(std::deque<int> values, uint64_t seed = 7) {
        // Held by shared pointers so every copy of the lambda uses the same queue and generator,
        // and a scripted value is used once only. After the queue runs out, Random(n) draws evenly
        // from 0 to n - 1.
        auto gen = std::make_shared<std::mt19937>(uint32_t(seed));
        auto queue = std::make_shared<std::deque<int>>(std::move(values));
        setRandomSeam([gen, queue](int n) {
            if (!queue->empty()) {
                const int v = queue->front();
                queue->pop_front();
                return v;
            }
            return std::uniform_int_distribution<int>(0, n - 1)(*gen);
        });
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) celebrationTick();
    }
    // The table sprite of ace k (layers 52 to 55).
    const plat::Sprite& ace(int k) const { return image.sprite(51 + k); }
    // The left edge of a 122-pixel card centred on a 1024-pixel table: 512 - 61.
    static constexpr int X0 = 1024 / 2 - 122 / 2;  // 451
};

// Each edge is compared as a double, so a shift of half a pixel fails.
void expectRect(const plat::RectF& r, double left, double top, double right, double bottom) {
    EXPECT_DOUBLE_EQ(r.left, left);
    EXPECT_DOUBLE_EQ(r.top, top);
    EXPECT_DOUBLE_EQ(r.right, right);
    EXPECT_DOUBLE_EQ(r.bottom, bottom);
}

}  // namespace

TEST_F(CelebrationTest, StartPutsTheFourAcesOfTheDesignOnTopAndPlaysTheStylesMusic) {
    struct Case {
        int style;
        Sound music;
        double left1, top1;  // ace 1's first corner
    };
    // The first scripted value chooses the style. Style 2's ace 1 sits 100 left of the centre
    // line: 512 - 100 - 61 = 351.
    for (Case k : {Case{0, Sound::win1, X0, 296}, Case{1, Sound::win2, X0, 196}, Case{2, Sound::win3, 512 - 100 - 61, 246}}) {
        SCOPED_TRACE(k.style);
        resetCelebrationState();
        while (image.count() > 52) image.remove(image.count() - 1);
        deck = 3;
        soundfx = 1;
        clearSoundRequests();
        script({k.style});
        startCelebration();
        EXPECT_EQ(celebrationStyle, k.style);
        ASSERT_EQ(image.count(), 56);
        const int faces[] = {1, 14, 27, 40};
        for (int a = 1; a <= 4; ++a) {
            // Card numbers 1, 14, 27 and 40, one every thirteen, are the four aces.
            EXPECT_EQ(ace(a).picture, pictureList(faces[a - 1] + 137)) << "ace " << a;
            EXPECT_TRUE(ace(a).blended);
            EXPECT_DOUBLE_EQ(ace(a).rect.right - ace(a).rect.left, 122);
            EXPECT_DOUBLE_EQ(ace(a).rect.bottom - ace(a).rect.top, 164);
        }
        EXPECT_DOUBLE_EQ(ace(1).rect.left, k.left1);
        EXPECT_DOUBLE_EQ(ace(1).rect.top, k.top1);
        EXPECT_EQ(sounds(), (std::vector<Sound>{Sound::youwin, k.music}));
        EXPECT_TRUE(celebrationRunning());
        EXPECT_EQ(Timer3.interval(), 30);
        // Idles the tick timer so the next case starts from a still table.
        Timer3.setEnabled(false);
    }
    // The pulse's block: two rows of two, 200 pixels apart both ways.
    expectRect(ace(4).rect, 512 + 100 - 61, 446, 512 + 100 - 61 + 122, 446 + 164);

    // Silent without Sound FX.
    resetCelebrationState();
    // Nothing is scripted here, so the style comes from the generator. Whichever style it is,
    // nothing plays.
    soundfx = 0;
    clearSoundRequests();
    startCelebration();
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(celebrationRunning());
}

TEST_F(CelebrationTest, DriftWalksItsLegsInTenthsWithoutRounding) {
    // Style 0; the first legs end 25 - 10k pixels left... (k = 1..4: r(50) = 10k, r(30) = 5k).
    script({0, 10, 5, 20, 10, 30, 15, 40, 20});
    startCelebration();
    ticks(5);
    for (int k = 1; k <= 4; ++k) {
        const int toX = X0 + 10 * k - 25, toY = 296 + 5 * k - 15;
        EXPECT_EQ(winSprites[k].toX, toX);
        EXPECT_EQ(winSprites[k].step, 5);
        // Half of a ten-step leg after five ticks. For ace 1, the target is 451 + 10 - 25 = 436
        // and 296 + 5 - 15 = 286, so the left edge is 451 - 15 * 5 / 10 = 443.5.
        const double left = X0 + (toX - X0) * 5 / 10.0, top = 296 + (toY - 296) * 5 / 10.0;
        expectRect(ace(k).rect, left, top, left + 122, top + 164);
    }
    EXPECT_DOUBLE_EQ(ace(1).rect.left, 443.5);  // -15 * 5 / 10: no integer division
    // The tenth step ends the leg exactly on its target.
    ticks(5);
    EXPECT_DOUBLE_EQ(ace(1).rect.left, X0 - 15);
    EXPECT_DOUBLE_EQ(ace(1).rect.top, 286);
    // The next leg starts where this one ended: r(200) = 150, r(100) = 80 for ace 1.
    script({150, 80});
    ticks(1);
    EXPECT_EQ(winSprites[1].fromX, X0 - 15);
    EXPECT_EQ(winSprites[1].toX, X0 - 15 + 50);
    EXPECT_EQ(winSprites[1].toY, 286 + 30);
    EXPECT_EQ(winSprites[1].step, 1);
    EXPECT_DOUBLE_EQ(ace(1).rect.left, X0 - 15 + 5);
    EXPECT_DOUBLE_EQ(ace(1).rect.top, 286 + 3);
}

TEST_F(CelebrationTest, DriftTargetsStayOnTheTableBelowTheFoundations) {
    // A seeded generator chooses every leg. 3000 ticks make about 300 legs. The bounds are 1024 -
    // 122 = 902 and 698 - 164 = 534, and each leg spans at most 100 across and 50 down.
    script({0}, 12345);
    startCelebration();
    for (int t = 0; t < 3000; ++t) {
        celebrationTick();
        if (t < 10) continue;  // the first leg need not keep the bounds
        for (int k = 1; k <= 4; ++k) {
            const WinSprite& s = winSprites[k];
            ASSERT_GE(s.toX, 0);
            ASSERT_LE(s.toX, 902);
            ASSERT_GE(s.toY, 200);
            ASSERT_LE(s.toY, 534);
            ASSERT_LE(std::abs(s.toX - s.fromX), 100);
            ASSERT_LE(std::abs(s.toY - s.fromY), 50);
        }
    }
}

TEST_F(CelebrationTest, CircleTurnsClockwiseAndWrapsAfter180Steps) {
    // Style 1. Each ace's value gives its drift direction: 1 for +1, 0 for -1.
    script({1, 1, 0, 1, 0});  // drift directions +1, -1, +1, -1
    startCelebration();
    ticks(1);
    for (int k = 1; k <= 4; ++k) {
        // Angle steps are 2 degrees (pi / 90), so 180 steps make a full turn. The x offset follows
        // the sine and the y offset follows minus the cosine, which starts at the top and turns
        // clockwise. The aces start 44 steps apart.
        const int angle = 44 * (k - 1) + 1, drift = k % 2 == 1 ? 1 : -1;
        EXPECT_EQ(winSprites[k].angleStep, angle);
        const double a = angle * std::numbers::pi / 90;
        const double left = std::sin(a) * 100 + (drift + X0), top = 296 - std::cos(a) * 100;
        expectRect(ace(k).rect, left, top, left + 122, top + 164);
    }
    // 1 + 177 = 178. Two more ticks reach 179 and then wrap to 0.
    ticks(177);
    EXPECT_EQ(winSprites[1].angleStep, 178);
    ticks(1);
    EXPECT_EQ(winSprites[1].angleStep, 179);
    ticks(1);
    EXPECT_EQ(winSprites[1].angleStep, 0);
    // Straight above the centre, which has drifted 180 pixels right.
    EXPECT_DOUBLE_EQ(ace(1).rect.top, 196);
    EXPECT_DOUBLE_EQ(ace(1).rect.left, X0 + 180);
}

TEST_F(CelebrationTest, DriftTurnsBackAtThreeHundredEitherWay) {
    // The drift reaches 300 on tick 300 and turns back on the next. From 299, another 599 ticks
    // reach -300, and one more turns it to -299.
    script({1, 1, 0, 1, 0});
    startCelebration();
    ticks(299);
    EXPECT_EQ(winSprites[1].drift, 299);
    EXPECT_EQ(winSprites[2].drift, -299);
    ticks(1);
    EXPECT_EQ(winSprites[1].drift, 300);
    EXPECT_EQ(winSprites[2].drift, -300);
    ticks(1);
    EXPECT_EQ(winSprites[1].drift, 299);
    EXPECT_EQ(winSprites[2].drift, -299);
    ticks(599);
    EXPECT_EQ(winSprites[1].drift, -300);
    ticks(1);
    EXPECT_EQ(winSprites[1].drift, -299);
}

TEST_F(CelebrationTest, PulseGrowsAndShrinksTwentyPixelsOnEverySide) {
    // Ace 1 at zoom 19 growing, ace 2 at 0 shrinking; drift +1 for both.
    script({2, 19, 1, 1, 0, 1, 0, 5, 0, 1, 5, 0, 0});
    startCelebration();
    ticks(1);
    // From 19 growing, one tick reaches 20, the limit, and the direction flips.
    EXPECT_EQ(winSprites[1].zoom, 20);
    EXPECT_EQ(winSprites[1].zoomDir, -1);
    const int cx = 512 + 1 - 61;
    // At zoom 20 every side moves out 20 pixels. The centre has drifted 1, so cx = 512 + 1 - 61 =
    // 452.
    expectRect(ace(1).rect, cx - 100 - 20, 246 - 20, cx - 100 + 122 + 20, 246 + 164 + 20);  // 162 x 204
    EXPECT_EQ(image.sprite(52).filter, plat::Filter::Bilinear);
    ticks(19);
    // Twenty shrinking ticks from 0 reach -20 and turn back. The card becomes 122 - 40 by 164 -
    // 40, and with a drift of 20 its left edge is 512 + 20 - 61 + 100 + 20 = 591.
    EXPECT_EQ(winSprites[2].zoom, -20);
    EXPECT_EQ(winSprites[2].zoomDir, 1);
    const plat::RectF r = ace(2).rect;
    EXPECT_DOUBLE_EQ(r.right - r.left, 82);
    EXPECT_DOUBLE_EQ(r.bottom - r.top, 124);
    EXPECT_DOUBLE_EQ(r.left, 512 + 20 - 61 + 100 + 20);
    // A whole cycle is 80 steps.
    const int zoom1 = winSprites[1].zoom;
    // From -20 to 20 and back is 40 + 40 steps.
    ticks(80);
    EXPECT_EQ(winSprites[1].zoom, zoom1);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_GE(winSprites[k].zoom, -20);
        EXPECT_LE(winSprites[k].zoom, 20);
    }
}

TEST_F(CelebrationTest, AnEnlargedTableCentresThePatterns) {
    image.setSize(1920, 1130);
    script({1, 1, 1, 1, 1});
    startCelebration();
    // The circle's ace 1 starts straight above the centre of the wider table: 960 - 61.
    EXPECT_DOUBLE_EQ(ace(1).rect.left, 1920 / 2 - 61);
}

TEST_F(CelebrationTest, StopFreezesTheAcesThenRemovesThem) {
    // With no celebration running, the stop neither waits for sprites nor removes any.
    stopCelebration(500);  // nothing runs: nothing happens
    EXPECT_EQ(image.count(), 52);

    script({1, 1, 1, 1, 1});
    startCelebration();
    ticks(3);
    const plat::RectF frozen = ace(1).rect;
    // A probe timer looks at the table while the stop waits.
    plat::Timer probe;
    int seen = 0;
    probe.onTimer = [&] {
        ++seen;
        EXPECT_EQ(image.count(), 56);
        EXPECT_TRUE(ace(1).rect == frozen);
    };
    probe.setInterval(100);
    probe.setEnabled(true);
    Timer3.onTimer = celebrationTick;
    const int64_t t0 = plat::clock::monotonicMs();
    stopCelebration(500);
    probe.setEnabled(false);
    EXPECT_GE(plat::clock::monotonicMs() - t0, 500);
    EXPECT_GE(seen, 1);
    EXPECT_FALSE(celebrationRunning());
    EXPECT_EQ(image.count(), 52);
    // No table card is left in the aces' layers, 52 to 55.
    for (int c = 1; c <= 52; ++c) EXPECT_LT(cardTable[c].layer, 52);
}

TEST_F(CelebrationTest, NewGameEndsTheCelebrationBeforeItDeals) {
    script({2});
    startCelebration();
    ticks(4);
    // The scripted randomness is dropped so the deal that follows uses the normal draws.
    setRandomSeam(nullptr);
    const plat::RectF frozen = ace(3).rect;
    plat::Timer probe;
    int seen = 0;
    probe.onTimer = [&] {
        if (seen++ > 0) return;
        // The first look, inside the 500 ms wait: aces where they stopped, nothing dealt yet.
        EXPECT_EQ(image.count(), 56);
        EXPECT_TRUE(ace(3).rect == frozen);
        EXPECT_EQ(gameInProgress, 0);
    };
    // A 400 ms interval puts the first firing inside the 500 ms wait. Only that firing checks
    // anything.
    probe.setInterval(400);
    probe.setEnabled(true);
    Image37MouseUp();
    probe.setEnabled(false);
    EXPECT_GE(seen, 1);
    EXPECT_FALSE(celebrationRunning());
    EXPECT_EQ(image.count(), 52);
    EXPECT_EQ(gameInProgress, 1);
    EXPECT_TRUE(dealRunning());
    // Lets the deal animation finish on the event loop, for up to 2000 steps of 20 ms, before
    // teardown.
    for (int i = 0; i < 2000 && dealRunning(); ++i) plat::runFor(20);
}
