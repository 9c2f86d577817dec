// SPDX-License-Identifier: GPL-3.0-or-later
// Auto-play: turn-ups, the foundation sweep and its passes, the cascade, and the auto-play switch.
#include "engine/autoplay.h"
#include "tests/common/game_fixture.h"
#include "tests/common/table_actions.h"

using namespace gametest;
using tableactions::press;

// Draw Three: the piles are visited 1, 2, 3, so each pass frees the waste card below for the next.
TEST_F(GameTest, SweepPassesFreeTheWasteCardsOneAtATime) {
    drawOne = 0;
    lay({{FOUNDATION_2, {card(1, H), card(2, H)}},
         {WASTE, {card(9, S), card(5, H)}},
         {WASTE_2, {card(4, H)}},
         {WASTE_3, {card(3, H)}}});
    const struct {
        int card, from;
    } passes[] = {{card(3, H), WASTE_3}, {card(4, H), WASTE_2}, {card(5, H), WASTE}};
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.card);
        clearSoundRequests();
        const int32_t before = score();
        EXPECT_TRUE(sweepPass());
        EXPECT_EQ(topCard(FOUNDATION_2), pass.card);
        EXPECT_EQ(pileCount[FOUNDATION_2], pass.card - card(1, H) + 1) << "one card per pass";
        EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::up});
        EXPECT_EQ(score(), before + 10);
        EXPECT_EQ(lastMoveScore, 10);
        EXPECT_EQ(undoAvailable, 1);
        EXPECT_EQ(undoFrom, pass.from);
        EXPECT_EQ(undoTo, FOUNDATION_2);
        EXPECT_EQ(undoCards[1], pass.card);
    }
    EXPECT_FALSE(sweepPass());  // the nine of spades fits nowhere
    EXPECT_EQ(pileOf(WASTE), std::vector<int>{card(9, S)});
    expectConsistentTable();
}

TEST_F(GameTest, SendToFoundationTakesOnlyAFaceUpPlayableTop) {
    struct Case {
        const char* name;
        std::vector<PileSpec> table;
        int pile;
        int to;  // NONE: nothing sent
    };
    const Case cases[] = {
        {"ace of clubs on its own place", {{COLUMN_3, {card(1, C)}}}, COLUMN_3, FOUNDATION_4},
        {"ace of clubs when its place holds the ace of hearts",
         {{FOUNDATION_4, {card(1, H)}}, {FOUNDATION_1, {card(1, S)}}, {COLUMN_3, {card(1, C)}}},
         COLUMN_3, FOUNDATION_2},
        {"a two onto its ace", {{FOUNDATION_3, {card(1, D)}}, {WASTE, {card(2, D)}}}, WASTE, FOUNDATION_3},
        {"a two of the other suit", {{FOUNDATION_3, {card(1, D)}}, {WASTE, {card(2, H)}}}, WASTE, NONE},
        {"a face-down ace", {{COLUMN_1, {card(1, S)}, 1}}, COLUMN_1, NONE},
        {"an empty pile", {}, COLUMN_5, NONE},
        {"WASTE under a WASTE_2 card", {{WASTE, {card(1, S)}}, {WASTE_2, {card(9, D)}}}, WASTE, NONE},
        {"WASTE_2 under a WASTE_3 card", {{WASTE_2, {card(1, S)}}, {WASTE_3, {card(9, D)}}}, WASTE_2, NONE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        lay(k.table);
        const int top = pileCount[k.pile] ? topCard(k.pile) : 0;
        EXPECT_EQ(sendToFoundation(k.pile), k.to != NONE);
        if (k.to != NONE) {
            EXPECT_EQ(topCard(k.to), top);
            EXPECT_EQ(cardTable[top].pile, k.to);
            EXPECT_EQ(undoAvailable, 1);
        } else {
            EXPECT_EQ(undoAvailable, 0);
            EXPECT_TRUE(soundRequests().empty());
        }
        expectConsistentTable();
    }
}

// A column's last face-up card goes up, the card it uncovers turns (+5) and goes up too.
TEST_F(GameTest, CascadeTurnsUpWhatASendUncoversAndSendsItOn) {
    lay({{FOUNDATION_1, {card(1, S)}}, {COLUMN_2, {card(3, S), card(2, S)}, 1}, {COLUMN_5, {card(8, D)}}});
    const double t0 = plat::clock::monotonicMs();
    autoPlay();
    EXPECT_EQ(pileOf(FOUNDATION_1), (std::vector<int>{card(1, S), card(2, S), card(3, S)}));
    EXPECT_EQ(pileCount[COLUMN_2], 0);
    EXPECT_EQ(soundRequests(), (std::vector<Sound>{Sound::up, Sound::turn, Sound::up}));
    EXPECT_EQ(score(), 10 + 5 + 10);
    // Each card sent is its own move: only the last can be undone.
    EXPECT_EQ(undoAvailable, 1);
    EXPECT_EQ(undoFrom, COLUMN_2);
    EXPECT_EQ(undoCards[1], card(3, S));
    EXPECT_EQ(busy, 0);
    // 50 before the two, 100 between cycles, 100 before the turn's flip, 50 before the three.
    EXPECT_GE(plat::clock::monotonicMs() - t0, 300);
    expectConsistentTable();
}

TEST_F(GameTest, ATurnUpAfterTheLastSendLeavesNothingToUndo) {
    lay({{FOUNDATION_1, {card(1, S)}}, {COLUMN_2, {card(9, H), card(2, S)}, 1}});
    autoPlay();
    EXPECT_EQ(topCard(FOUNDATION_1), card(2, S));
    EXPECT_EQ(cardTable[card(9, H)].faceDown, 0);
    EXPECT_EQ(undoAvailable, 0);
    EXPECT_EQ(score(), 15);
}

TEST_F(GameTest, TurnUpColumnsTurnsEveryFaceDownTopLeftToRight) {
    lay({{COLUMN_1, {card(5, C), card(4, D)}, 2}, {COLUMN_3, {card(7, S)}}, {COLUMN_6, {card(6, H)}, 1}});
    undoAvailable = 1;
    EXPECT_TRUE(turnUpColumns());
    EXPECT_EQ(cardTable[card(4, D)].faceDown, 0);
    EXPECT_EQ(cardTable[card(5, C)].faceDown, 1) << "only the top turns";
    EXPECT_EQ(cardTable[card(6, H)].faceDown, 0);
    EXPECT_EQ(countSounds(Sound::turn), 2);
    EXPECT_EQ(score(), 10);
    EXPECT_EQ(undoAvailable, 0);
    EXPECT_FALSE(turnUpColumns());
}

TEST_F(GameTest, WithAutoplayOffOnlyARightPressSweeps) {
    autoplay = 0;
    lay({{WASTE, {card(2, H)}}, {COLUMN_1, {card(1, H)}}, {COLUMN_2, {card(4, C), card(3, H)}, 1}});
    // A draw moves nothing by itself.
    press(topCard(STOCK));
    EXPECT_EQ(pileCount[FOUNDATION_1] + pileCount[FOUNDATION_2] + pileCount[FOUNDATION_3] +
                  pileCount[FOUNDATION_4], 0);
    // The right press sends the ace and sweeps the two and three after it; the card the three
    // uncovered stays face down.
    lay({{WASTE, {card(2, H)}}, {COLUMN_1, {card(1, H)}}, {COLUMN_2, {card(4, C), card(3, H)}, 1}});
    press(card(1, H), plat::MouseButton::Right);
    EXPECT_EQ(pileOf(FOUNDATION_1), (std::vector<int>{card(1, H), card(2, H), card(3, H)}));
    EXPECT_EQ(cardTable[card(4, C)].faceDown, 1);
    EXPECT_EQ(busy, 0);
    expectConsistentTable();
}
