// SPDX-License-Identifier: GPL-3.0-or-later
// Flips, glides and the settling of a dropped run: the steps painted, where cards end, the landing
// sound and the pauses, measured on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>

#include "platform/event_loop.h"
#include "view/animation.h"
#include "view_fixture.h"
#include "view/geometry.h"

using namespace viewtest;

namespace {

class AnimationTest : public ViewTest {
protected:
    // Records card c's rectangle at every repaint that reaches the screen.
    void watch(int c) {
        frames.clear();
        soundsAtFrame.clear();
        image.setPresentHook([this, c](const std::vector<plat::Rect>&) {
            frames.push_back(rectOf(c));
            soundsAtFrame.push_back(soundRequests().size());
        });
    }

    // Virtual milliseconds that f takes.
    static int64_t timed(const std::function<void()>& f) {
        const int64_t start = plat::clock::monotonicMs();
        f();
        return plat::clock::monotonicMs() - start;
    }

    double narrowest() const {
        double w = 1e9;
        for (const plat::RectF& r : frames) w = std::min(w, r.width());
        return w;
    }

    std::vector<plat::RectF> frames;
    std::vector<size_t> soundsAtFrame;
};

}  // namespace

TEST_F(AnimationTest, FlipInPlaceNarrowsToFortySixAndKeepsItsPlace) {
    deal({{COLUMN_7, {1, 2}, 2}});
    const int c = 2;
    placeCard(c, 877, 534);  // at the bottom of the table
    cardTable[c].faceDown = 0;
    watch(c);
    const int64_t ms = timed([&] { flipInPlace(c); });
    EXPECT_EQ(frames.size(), 8u);
    EXPECT_DOUBLE_EQ(narrowest(), 46);
    EXPECT_EQ(rectOf(c), (plat::RectF{877, 534, 999, 698}));
    EXPECT_EQ(cardTable[c].layer, 51);
    EXPECT_EQ(image.sprite(51).picture, pictureList(cardPicture(c)));
    EXPECT_EQ(ms, 8 * 12 + 40);
    expectSpritesFollowLayers();
}

TEST_F(AnimationTest, FlipToPileTurnsHalfWayAndTravelsTheWholeDistance) {
    deal({});
    const int c = topCard(STOCK);
    const plat::RectF start = rectOf(c);
    ASSERT_EQ(start.left, 25);
    --pileCount[STOCK];
    pushCard(c, WASTE);
    cardTable[c].faceDown = 0;
    std::vector<bool> faceShown;
    image.setPresentHook([&](const std::vector<plat::Rect>&) {
        frames.push_back(rectOf(c));
        faceShown.push_back(image.sprite(cardTable[c].layer).picture == pictureList(cardPicture(c)));
    });
    const int64_t ms = timed([&] { flipToPile(WASTE, CardNo(c)); });
    ASSERT_EQ(frames.size(), 12u);
    EXPECT_NEAR(narrowest(), 20, 1e-9);
    EXPECT_NEAR(frames[5].width(), 20, 1e-9);
    EXPECT_FALSE(faceShown[5]);
    EXPECT_TRUE(faceShown[6]);
    const plat::RectF end = rectOf(c);
    EXPECT_NEAR(end.left, 167, 1e-9);
    EXPECT_NEAR(end.width(), CARD_WIDTH, 1e-9);
    EXPECT_EQ(end.top, start.top);
    EXPECT_EQ(cardTable[c].layer, 51);
    EXPECT_EQ(ms, 12 * 12 + 10);
}

TEST_F(AnimationTest, GlidesEndOnTheirPile) {
    deal({{COLUMN_2, {1, 2, 3}, 1}, {FOUNDATION_1, {14}}, {WASTE, {4}}});
    // A card pushed onto a column with two face-up cards goes below them in the fan.
    const int c = 4;
    --pileCount[WASTE];
    pushCard(c, COLUMN_2);
    cardTable[c].faceDown = 0;
    watch(c);
    int64_t ms = timed([&] { glideToPile(CardNo(c), COLUMN_2); });
    EXPECT_EQ(frames.size(), 12u);
    EXPECT_NEAR(rectOf(c).left, 167, 1e-9);
    EXPECT_NEAR(rectOf(c).top, COLUMN_ROW_Y + 2 * FAN_STEP, 1e-9);
    EXPECT_EQ(cardTable[c].layer, 51);
    EXPECT_EQ(ms, 12 * 8);

    // Undo's glide shows the face from the first step and ends on the pile's spot.
    watch(c);
    ms = timed([&] { glideFaceUp(FOUNDATION_1, CardNo(c)); });
    EXPECT_EQ(frames.size(), 6u);
    EXPECT_NEAR(rectOf(c).left, 451, 1e-9);
    EXPECT_NEAR(rectOf(c).top, 17, 1e-9);
    EXPECT_EQ(image.sprite(cardTable[c].layer).picture, pictureList(cardPicture(c)));
    EXPECT_EQ(ms, 6 * 12 + 40);
}

TEST_F(AnimationTest, SettleHalvesTheDistanceAndSoundsTwoStepsBeforeLanding) {
    struct Case {
        int steps, soundFrame;
    };
    for (const Case k : {Case{1, 1}, Case{10, 8}}) {
        SCOPED_TRACE(k.steps);
        deal({{COLUMN_4, {1, 2}, 1}, {COLUMN_2, {3, 4}}});
        clearSoundRequests();
        // The run 3, 4 is taken off its column and dropped far from the fourth column.
        moveFrom = COLUMN_2;
        moveCount = 2;
        moveCards[1] = 3;
        moveCards[2] = 4;
        pileCount[COLUMN_2] = 0;
        placeCard(3, 700, 500);
        placeCard(4, 700, 546);
        watch(4);
        const int64_t ms = timed([&] { settleRun(COLUMN_4, k.steps); });
        ASSERT_EQ(frames.size(), size_t(k.steps));
        EXPECT_EQ(ms, 20 * k.steps);
        ASSERT_EQ(sounds(), std::vector<Sound>{Sound::fis2});
        const auto firstWithSound = std::find(soundsAtFrame.begin(), soundsAtFrame.end(), 1u);
        EXPECT_EQ(firstWithSound - soundsAtFrame.begin() + 1, k.soundFrame);
        // On the column's one face-up card: the run continues its fan.
        EXPECT_EQ(rectOf(3), (plat::RectF{451, 246, 573, 410}));
        EXPECT_EQ(rectOf(4), (plat::RectF{451, 292, 573, 456}));
        for (int j = 1; j < k.steps; ++j)
            EXPECT_DOUBLE_EQ(frames[size_t(j - 1)].left, 451 + (700 - 451) / std::pow(2.0, j)) << "step " << j;
    }
}

TEST_F(AnimationTest, SettleWithoutATargetReturnsToTheLiftedPlaces) {
    deal({{COLUMN_3, {1, 2, 3, 4}, 2}});
    const plat::RectF before3 = rectOf(3), before4 = rectOf(4);
    moveFrom = COLUMN_3;
    moveCount = 2;
    moveCards[1] = 3;
    moveCards[2] = 4;
    pileCount[COLUMN_3] = 2;
    placeCard(3, before3.left - 8, before3.top - 8);
    placeCard(4, before4.left - 8, before4.top - 8);
    settleRun(NONE, 10);
    EXPECT_EQ(rectOf(3), before3);
    EXPECT_EQ(rectOf(4), before4);
}

TEST_F(AnimationTest, WithoutAnimationCardsArePlacedAtOnceWithAShortPause) {
    animation = 0;
    deal({{COLUMN_2, {1, 2}, 2}, {COLUMN_5, {5}}});
    struct Case {
        const char* name;
        std::function<void()> run;
        int card;
        double x, y;
        int64_t ms;
    };
    const Case cases[] = {
        {"flipInPlace", [] { cardTable[2].faceDown = 0; flipInPlace(2); }, 2, 167, 200, 50},
        {"flipToPile", [] { flipToPile(WASTE_2, CardNo(3)); }, 3, 213, 17, 20},
        {"glideFaceUp", [] { glideFaceUp(FOUNDATION_3, CardNo(4)); }, 4, 735, 17, 50},
        {"glideToPile", [] { glideToPile(CardNo(5), FOUNDATION_4); }, 5, 877, 17, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        watch(k.card);
        const int64_t ms = timed(k.run);
        EXPECT_EQ(ms, k.ms);
        EXPECT_EQ(frames.size(), 1u);
        EXPECT_EQ(rectOf(k.card), (plat::RectF{k.x, k.y, k.x + CARD_WIDTH, k.y + CARD_HEIGHT}));
        EXPECT_EQ(cardTable[k.card].layer, 51);
    }
}

TEST_F(AnimationTest, DelayServesEventsAroundItsPause) {
    int ticks = 0;
    plat::Timer timer;
    timer.onTimer = [&] { ++ticks; };
    timer.setInterval(10);
    timer.setEnabled(true);
    delay(12);
    EXPECT_EQ(ticks, 1) << "a timer due during the pause is served after it";

    // A pause of 2 ms or less does not look at events afterwards.
    timer.setEnabled(false);
    timer.setInterval(1);
    timer.setEnabled(true);
    const int64_t start = plat::clock::monotonicMs();
    ticks = 0;
    delay(2);
    EXPECT_EQ(plat::clock::monotonicMs() - start, 2);
    EXPECT_EQ(ticks, 0);
    timer.setEnabled(false);
}

// The flip and the face-up glide take the pile first, the plain glide takes it last: a call with
// the two swapped, or with bare numbers that could be either, must not compile.
static_assert(std::is_invocable_v<decltype(flipToPile), PileNo, CardNo>);
static_assert(!std::is_invocable_v<decltype(flipToPile), CardNo, PileNo>);
static_assert(!std::is_invocable_v<decltype(flipToPile), int, int>);
static_assert(std::is_invocable_v<decltype(glideFaceUp), PileNo, CardNo>);
static_assert(!std::is_invocable_v<decltype(glideFaceUp), CardNo, PileNo>);
static_assert(std::is_invocable_v<decltype(glideToPile), CardNo, PileNo>);
static_assert(!std::is_invocable_v<decltype(glideToPile), PileNo, CardNo>);
static_assert(!std::is_invocable_v<decltype(glideToPile), int, int>);
static_assert(std::is_invocable_v<decltype(glideToPile), CardNo, Pile>);
