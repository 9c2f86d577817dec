// SPDX-License-Identifier: GPL-3.0-or-later
// Hint: turn-ups first, else the sweep, else the first move of the seven tries, each a real,
// undoable move worth +10; err when nothing moves.
#include "engine/hints.h"
#include "engine/undo.h"
#include "tests/common/game_fixture.h"
#include "tests/common/table_actions.h"

using namespace gametest;

// Which move one hint makes, by the tries' order and each try's rules.
TEST_F(GameTest, HintMakesTheFirstMoveOfItsTries) {
    // The third field of a PileSpec is the count of face-down cards from the bottom. Cards a case
    // does not list stay in the stock. from and to name the piles the one hint move should use.
    struct Case {
        const char* name;
        uint8_t thoughtful;
        std::vector<PileSpec> table;
        int from, to;
        std::vector<int> cards;  // moved, bottom first
    };
    const Case cases[] = {
        {"a waste king goes to the lowest empty column", 0,
         {{WASTE, {card(2, D)}}, {WASTE_2, {card(3, D)}}, {WASTE_3, {card(13, S)}}, {COLUMN_1, {card(5, C)}},
          {COLUMN_2, {card(9, H)}}, {COLUMN_4, {card(5, D)}}, {COLUMN_5, {card(9, S)}}, {COLUMN_7, {card(7, D)}}},
         WASTE_3, COLUMN_3, {card(13, S)}},
        {"a column king goes to the highest empty column", 0,
         {{COLUMN_1, {card(7, C), card(13, H)}, 1}, {COLUMN_2, {card(9, H)}}, {COLUMN_4, {card(5, D)}},
          {COLUMN_5, {card(9, S)}}, {COLUMN_7, {card(7, D)}}},
         COLUMN_1, COLUMN_6, {card(13, H)}},
        {"a waste card goes to the highest column it fits", 0,
         {{WASTE, {card(8, S)}}, {COLUMN_2, {card(9, H)}}, {COLUMN_5, {card(9, D)}}, {COLUMN_7, {card(4, C)}}},
         WASTE, COLUMN_5, {card(8, S)}},
        {"waste before the columns", 0,
         {{WASTE, {card(8, S)}}, {COLUMN_1, {card(8, C)}}, {COLUMN_2, {card(9, H)}}},
         WASTE, COLUMN_2, {card(8, S)}},
        {"Klondike: a top card that uncovers before one that does not", 0,
         {{COLUMN_1, {card(9, D), card(8, S)}}, {COLUMN_3, {card(2, C), card(8, C)}, 1},
          {COLUMN_5, {card(9, H)}}},
         COLUMN_3, COLUMN_5, {card(8, C)}},
        {"Thoughtful: no preference, the lower column first", 1,
         {{COLUMN_1, {card(9, D), card(8, S)}}, {COLUMN_3, {card(2, C), card(8, C)}}, {COLUMN_5, {card(9, H)}}},
         COLUMN_1, COLUMN_5, {card(8, S)}},
        {"Klondike: a whole run that uncovers before one that does not", 0,
         {{COLUMN_2, {card(11, H), card(10, S)}}, {COLUMN_4, {card(3, C), card(11, D), card(10, C)}, 1},
          {COLUMN_6, {card(12, S)}}},
         COLUMN_4, COLUMN_6, {card(11, D), card(10, C)}},
        {"Klondike: a column of face-up cards moves whole", 0,
         {{COLUMN_1, {card(6, D), card(2, C), card(9, H), card(8, S)}}, {COLUMN_3, {card(10, C)}},
          {COLUMN_5, {card(7, S)}}},
         COLUMN_1, COLUMN_5, {card(6, D), card(2, C), card(9, H), card(8, S)}},
        {"Thoughtful: a column that is not one valid run moves only its valid top part", 1,
         {{COLUMN_1, {card(6, D), card(2, C), card(9, H), card(8, S)}}, {COLUMN_3, {card(10, C)}},
          {COLUMN_5, {card(7, S)}}},
         COLUMN_1, COLUMN_3, {card(9, H), card(8, S)}},
        {"a king at the bottom of its column stays", 0,
         {{COLUMN_2, {card(13, D), card(12, S)}}, {COLUMN_4, {card(3, C)}}, {FOUNDATION_1, {card(1, H), card(2, H)}}},
         FOUNDATION_1, COLUMN_4, {card(2, H)}},
        {"a partial king run goes to an empty column", 1,
         {{COLUMN_2, {card(4, C), card(13, D), card(12, S)}}, {COLUMN_3, {card(5, C)}}, {COLUMN_4, {card(9, C)}},
          {COLUMN_5, {card(5, S)}}, {COLUMN_6, {card(9, S)}}, {COLUMN_7, {card(6, C)}}},
         COLUMN_2, COLUMN_1, {card(13, D), card(12, S)}},
        // Each of the next three has two tries that both move: the earlier try in the order wins.
        {"Thoughtful: a top card before a whole run", 1,
         {{COLUMN_1, {card(10, H), card(9, S)}}, {COLUMN_2, {card(11, C)}}, {COLUMN_5, {card(6, C)}},
          {COLUMN_6, {card(7, H)}}},
         COLUMN_5, COLUMN_6, {card(6, C)}},
        {"Klondike: any top card before a whole run that uncovers", 0,
         {{COLUMN_1, {card(2, C), card(10, H), card(9, S)}, 1}, {COLUMN_2, {card(11, C)}},
          {COLUMN_5, {card(6, C)}}, {COLUMN_6, {card(7, H)}}},
         COLUMN_5, COLUMN_6, {card(6, C)}},
        {"the last column move, a partial run, before a foundation card", 0,
         {{FOUNDATION_3, {card(1, D), card(2, D), card(3, D), card(4, D), card(5, D)}},
          {COLUMN_1, {card(12, C), card(8, H), card(7, S)}}, {COLUMN_3, {card(9, C)}}, {COLUMN_5, {card(6, S)}}},
         COLUMN_1, COLUMN_3, {card(8, H), card(7, S)}},
        {"a foundation card back to a column when nothing else moves", 0,
         {{FOUNDATION_3, {card(1, D), card(2, D), card(3, D), card(4, D), card(5, D)}}, {COLUMN_2, {card(6, S)}},
          {COLUMN_6, {card(6, C)}}, {COLUMN_4, {card(10, H)}}},
         FOUNDATION_3, COLUMN_6, {card(5, D)}},
    };
    // Each case starts fresh with undo cleared and autoplay off, so the table shows the hint's own
    // move alone. drawOne is 0, so the three waste piles are in use.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        resetUndoState();
        autoplay = 0;
        thoughtful = k.thoughtful;
        drawOne = 0;
        lay(k.table);
        // The expected piles are built from these snapshots. The moved cards come off the end of
        // from and go onto the end of to, so a move of n cards must be the top n of its pile.
        const std::vector<int> fromBefore = pileOf(k.from), toBefore = pileOf(k.to);
        const int32_t before = score();
        giveHint();
        std::vector<int> from = fromBefore, to = toBefore;
        // Example, "a column of face-up cards moves whole": COLUMN_1 loses all 4 cards, and
        // COLUMN_5's seven of spades gets 6D, 2C, 9H, 8S on top of it.
        from.resize(from.size() - k.cards.size());
        to.insert(to.end(), k.cards.begin(), k.cards.end());
        EXPECT_EQ(pileOf(k.from), from);
        EXPECT_EQ(pileOf(k.to), to);
        for (int c : k.cards) EXPECT_EQ(cardTable[c].faceDown, 0);
        // The reward is a flat 10 whatever the kind of move, including a foundation card sent back
        // to a column.
        EXPECT_EQ(score(), before + 10) << "every hint move is worth 10";
        EXPECT_EQ(lastMoveScore, 10);
        EXPECT_EQ(undoAvailable, 1);
        EXPECT_EQ(undoFrom, k.from);
        EXPECT_EQ(undoTo, k.to);
        // The undo record covers the whole hint move: its two piles and every card moved.
        EXPECT_EQ(undoCount, k.cards.size());
        EXPECT_EQ(busy, 0);
        expectConsistentTable();
    }
}

TEST_F(GameTest, HintTurnsUpFaceDownTopsAndDoesNothingElse) {
    autoplay = 0;
    // COLUMN_1 holds the 3S face down. COLUMN_2 holds the 10D and 4C, both face down. Only the
    // tops, 3S and 4C, may turn up.
    lay({{WASTE, {card(1, H)}}, {COLUMN_1, {card(3, S)}, 1}, {COLUMN_2, {card(10, D), card(4, C)}, 2},
         {COLUMN_5, {card(9, H)}}, {COLUMN_6, {card(10, S)}}});
    // undoAvailable is set first so the test can see the turn-up clear it.
    undoAvailable = 1;
    giveHint();
    EXPECT_EQ(cardTable[card(3, S)].faceDown, 0);
    EXPECT_EQ(cardTable[card(4, C)].faceDown, 0);
    EXPECT_EQ(cardTable[card(10, D)].faceDown, 1);
    // The two turn-ups together bring the score to 10. The waste ace and the 9H onto the 10S stay
    // for later hints.
    EXPECT_EQ(score(), 10);
    EXPECT_EQ(pileOf(WASTE), std::vector<int>{card(1, H)}) << "no sweep in the same use";
    EXPECT_EQ(pileOf(COLUMN_5), std::vector<int>{card(9, H)}) << "no move in the same use";
    EXPECT_EQ(undoAvailable, 0);
    EXPECT_EQ(busy, 0);
}

TEST_F(GameTest, HintSweepsToTheFoundationsBeforeAnyOtherMove) {
    autoplay = 0;
    // Both hearts go up in the one sweep, the ace and then the two, at 10 each for 20. The 9H onto
    // the 10S is left alone.
    lay({{WASTE, {card(1, H)}}, {COLUMN_1, {card(2, H)}}, {COLUMN_5, {card(9, H)}}, {COLUMN_6, {card(10, S)}}});
    giveHint();
    EXPECT_EQ(pileOf(FOUNDATION_1), (std::vector<int>{card(1, H), card(2, H)}));
    EXPECT_EQ(score(), 20);
    EXPECT_EQ(pileOf(COLUMN_5), std::vector<int>{card(9, H)});
    EXPECT_EQ(pileOf(COLUMN_6), std::vector<int>{card(10, S)});
}

TEST_F(GameTest, HintWithNothingToMovePlaysErrAfterAPause) {
    // Nothing can move. The 5D has no black six, the 9C has no red ten, and the waste top 7D fits
    // nowhere. No king can fill an empty column, and the ace of spades lies under the 7D.
    lay({{COLUMN_1, {card(5, D)}}, {COLUMN_3, {card(9, C)}}, {WASTE, {card(1, S), card(7, D)}}});
    const int64_t t0 = plat::clock::monotonicMs();
    giveHint();
    // The err sound comes only after a wait of at least 50 ms on the monotonic clock.
    EXPECT_GE(plat::clock::monotonicMs() - t0, 50);
    EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::err});
    EXPECT_EQ(pileOf(COLUMN_1), std::vector<int>{card(5, D)});
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(busy, 0);
}

TEST_F(GameTest, HintIsRefusedWhileAnythingElseHoldsTheTable) {
    // The shared refusal cases gain one more: Timer4 running. In each case the hint must not turn
    // the 3S, sweep the ace or play any sound.
    std::vector<tableactions::Refusal> cases = tableactions::commandRefusals();
    cases.push_back({"the deal animation", [] { Timer4.setEnabled(true); }});
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        lay({{COLUMN_1, {card(3, S)}, 1}, {WASTE, {card(1, H)}}});
        k.set();
        giveHint();
        EXPECT_EQ(cardTable[card(3, S)].faceDown, 1);
        EXPECT_EQ(pileCount[WASTE], 1);
        EXPECT_TRUE(soundRequests().empty());
        // Timer4 is switched off at the end of each pass so the last case does not leave it
        // running.
        Timer4.setEnabled(false);
    }
}

// A card on a column that fits two columns goes back and forth on repeated hints, as designed.
TEST_F(GameTest, RepeatedHintsMoveATopCardBackAndForth) {
    autoplay = 0;
    // The 8S sits on the 9D in COLUMN_2, and the 9H in COLUMN_1 also takes it. Each hint moves it
    // across to the other column, at 10 each, for 30 after three hints.
    lay({{COLUMN_1, {card(9, H)}}, {COLUMN_2, {card(9, D), card(8, S)}}});
    for (int col : {COLUMN_1, COLUMN_2, COLUMN_1}) {
        giveHint();
        EXPECT_EQ(cardTable[card(8, S)].pile, col);
    }
    EXPECT_EQ(score(), 30);
}

TEST_F(GameTest, HintIsFollowedByAutoplay) {
    autoplay = 1;
    // The only move is the king onto the highest empty column, COLUMN_7. Autoplay then turns up
    // the uncovered 7C, adding 5 to the hint's 10, and that turn-up clears the undo.
    lay({{COLUMN_1, {card(7, C), card(13, H)}, 1}});
    giveHint();
    EXPECT_EQ(cardTable[card(13, H)].pile, COLUMN_7);
    EXPECT_EQ(cardTable[card(7, C)].faceDown, 0) << "auto-play turned up what the move uncovered";
    EXPECT_EQ(score(), 15);
    EXPECT_EQ(undoAvailable, 0);
}

TEST_F(GameTest, AWasteAceIsNoColumnMove) {
    // A waste ace is refused as a column move even though a two lies on a column; nothing leaves
    // the waste.
    lay({{WASTE, {card(1, S)}}, {COLUMN_2, {card(2, H)}}});
    EXPECT_FALSE(tryWasteToColumn(WASTE));
    EXPECT_EQ(pileCount[WASTE], 1);
}

TEST_F(GameTest, AHintMoveCanBeUndone) {
    autoplay = 0;
    // The only move sends the 2D from its foundation back onto the 3S. Undoing it restores the
    // foundation and takes back the 10 points.
    lay({{FOUNDATION_3, {card(1, D), card(2, D)}}, {COLUMN_2, {card(3, S)}}});
    giveHint();
    ASSERT_EQ(topCard(COLUMN_2), card(2, D));
    EXPECT_EQ(score(), 10);
    undoLastMove();
    EXPECT_EQ(pileOf(FOUNDATION_3), (std::vector<int>{card(1, D), card(2, D)}));
    EXPECT_EQ(score(), 0);
}
