// SPDX-License-Identifier: GPL-3.0-or-later
// The move rules and the actions of a press, a drop, a draw and turning the waste back.
#include "engine/rules.h"

#include <algorithm>

#include "tests/common/game_fixture.h"
#include "tests/common/table_actions.h"

using namespace gametest;
using plat::MouseButton;
using tableactions::press;

namespace {

void recycle() {
    // busy is set first, as a handler would set it, so expectActionEnded shows that recycleWaste
    // clears it itself.
    busy = 1;
    recycleWaste();
}

// An action is over when busy is 0 and nothing is picked up, shown by a pickedLayer of -1.
void expectActionEnded() {
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(pickedLayer, -1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Drawing and turning the waste back

TEST_F(GameTest, DrawOneTurnsTheStockTopOntoTheWaste) {
    drawOne = 1;
    autoplay = 0;  // the move record as the draw left it
    // An empty layout leaves all 52 cards face down in the stock.
    lay({});
    const int top = topCard(STOCK);
    press(top);
    EXPECT_EQ(pileOf(WASTE), std::vector<int>{top});
    EXPECT_EQ(cardTable[top].faceDown, 0);
    EXPECT_EQ(pileCount[STOCK], 51);
    // The draw leaves its move record behind: one card from STOCK to WASTE.
    EXPECT_EQ(moveFrom, STOCK);
    EXPECT_EQ(moveTo, WASTE);
    EXPECT_EQ(moveCount, 1);
    EXPECT_EQ(moveCards[1], top);
    EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::turn});
    expectActionEnded();
}

TEST_F(GameTest, DrawThreeTakesWhatTheStockHolds) {
    struct Case {
        int stockLeft;
        // Positions count from the bottom of the stock. A press draws the top cards in turn onto
        // WASTE, WASTE_2 and WASTE_3, so a stock of 5 puts 5 on WASTE, 4 on WASTE_2 and 3 on
        // WASTE_3.
        std::vector<int> waste, waste2, waste3;  // by position in the stock, 1 = bottom
    };
    const Case cases[] = {
        {5, {5}, {4}, {3}},
        {3, {3}, {2}, {1}},
        {2, {2}, {1}, {}},  // the top of the waste is then WASTE_2's card
        {1, {1}, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("stock of " + std::to_string(k.stockLeft));
        restart();
        drawOne = 0;
        autoplay = 0;  // the move record as the draw left it
        std::vector<int> rest;
        // The lowest 52 − stockLeft card numbers go to COLUMN_7, leaving exactly stockLeft cards
        // in the stock.
        for (int c = 1; c <= 52 - k.stockLeft; ++c) rest.push_back(c);
        lay({{COLUMN_7, rest}});
        const std::vector<int> stock = pileOf(STOCK);
        ASSERT_EQ(int(stock.size()), k.stockLeft);
        clearSoundRequests();
        press(topCard(STOCK));

        // cardsAt turns positions into card numbers using the stock as it was before the press,
        // where stock[0] is the bottom card.
        auto cardsAt = [&](const std::vector<int>& positions) {
            std::vector<int> cards;
            for (int pos : positions) cards.push_back(stock[size_t(pos - 1)]);
            return cards;
        };
        EXPECT_EQ(pileOf(WASTE), cardsAt(k.waste));
        EXPECT_EQ(pileOf(WASTE_2), cardsAt(k.waste2));
        EXPECT_EQ(pileOf(WASTE_3), cardsAt(k.waste3));
        const int drawn = std::min(3, k.stockLeft);
        EXPECT_EQ(moveCount, drawn);
        EXPECT_EQ(countSounds(Sound::turn), drawn);
        // The waste's top pile is the highest of the three that the draw filled.
        EXPECT_EQ(wasteTopPile(), drawn == 3 ? WASTE_3 : drawn == 2 ? WASTE_2 : WASTE);
        for (int p = WASTE; p <= WASTE_3; ++p)
            for (int c : pileOf(p)) EXPECT_EQ(cardTable[c].faceDown, 0);
        expectActionEnded();
        expectConsistentTable();
    }
}

TEST_F(GameTest, DrawThreeGathersThePreviousDrawIntoTheWasteInOrder) {
    drawOne = 0;
    // A new draw first gathers WASTE_2 and WASTE_3 onto WASTE, keeping their order, and then
    // draws. The first new card lands on WASTE above the 3S, and the next two refill WASTE_2 and
    // WASTE_3.
    lay({{WASTE, {card(1, S)}}, {WASTE_2, {card(2, S)}}, {WASTE_3, {card(3, S)}}});
    const int top = topCard(STOCK);
    press(top);
    const std::vector<int> waste = pileOf(WASTE);
    ASSERT_EQ(waste.size(), 4u);
    EXPECT_EQ(waste[0], card(1, S));
    EXPECT_EQ(waste[1], card(2, S));
    EXPECT_EQ(waste[2], card(3, S));
    EXPECT_EQ(waste[3], top);
    EXPECT_EQ(cardTable[card(2, S)].pile, WASTE);
    EXPECT_EQ(cardTable[card(3, S)].pile, WASTE);
    EXPECT_EQ(pileCount[WASTE_2], 1);
    EXPECT_EQ(pileCount[WASTE_3], 1);
    expectConsistentTable();
}

TEST_F(GameTest, TurningTheWasteBackKeepsTheDrawOrder) {
    for (uint8_t one : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(one ? "Draw One" : "Draw Three");
        restart();
        drawOne = one;
        animation = 0;  // many draws; the order is what counts here
        std::vector<int> columns;
        for (int c = 1; c <= 44; ++c) columns.push_back(c);
        // 44 column cards leave a stock of 8: Draw One takes eight presses, Draw Three takes 3, 3
        // and 2.
        lay({{COLUMN_7, columns}});  // a stock of 8: the last Draw Three draw leaves WASTE_2 filled
        const std::vector<int> stock = pileOf(STOCK);

        std::vector<int> firstPass;
        while (pileCount[STOCK] > 0) {
            press(topCard(STOCK));
            // moveCards[1..moveCount] are the cards drawn, in draw order, so the pass logs every
            // card in the order it came up.
            for (int i = 1; i <= moveCount; ++i) firstPass.push_back(moveCards[i]);
        }
        clearSoundRequests();
        // Turning back rebuilds the stock exactly as it was, face down, and empties all three
        // waste piles. It also counts one recycle, clears the undo and plays one click.
        recycle();
        EXPECT_EQ(pileOf(STOCK), stock);
        for (int c : stock) EXPECT_EQ(cardTable[c].faceDown, 1);
        EXPECT_EQ(pileCount[WASTE] + pileCount[WASTE_2] + pileCount[WASTE_3], 0);
        EXPECT_EQ(recycleCount, 1);
        EXPECT_EQ(undoAvailable, 0);
        EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::click_card});
        expectActionEnded();
        expectConsistentTable();

        std::vector<int> secondPass;
        while (pileCount[STOCK] > 0) {
            press(topCard(STOCK));
            for (int i = 1; i <= moveCount; ++i) secondPass.push_back(moveCards[i]);
        }
        // The second pass must draw the same cards in the same order as the first.
        EXPECT_EQ(secondPass, firstPass);
        recycle();
        EXPECT_EQ(recycleCount, 2);
    }
}

TEST_F(GameTest, TurningBackAnEmptyWastePlaysErrOnly) {
    std::vector<int> all;
    for (int c = 1; c <= 52; ++c) all.push_back(c);
    // All 52 cards on one column leave the stock and waste empty. Turning back then only plays err
    // and counts nothing.
    lay({{COLUMN_1, all}});
    recycle();
    EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::err});
    EXPECT_EQ(recycleCount, 0);
    EXPECT_EQ(pileCount[STOCK], 0);
    expectActionEnded();
}

TEST_F(GameTest, OnlyTheStockTopIsDrawn) {
    lay({});
    // Pile slots count from 1, so slot pileCount − 1 holds the card just under the top.
    const int under = piles[STOCK][pileCount[STOCK] - 1];
    press(under);
    EXPECT_EQ(pileCount[STOCK], 52);
    EXPECT_EQ(pileCount[WASTE], 0);
    EXPECT_TRUE(soundRequests().empty());
    expectActionEnded();
}

// ---------------------------------------------------------------------------------------------
// Pressing column and waste cards

TEST_F(GameTest, KlondikeFaceDownColumnCards) {
    const int a = card(9, S), b = card(4, D), top = card(7, H);
    // The a and b cards lie face down under a face-up 7H. COLUMN_4 is all face down, its 3C on
    // top.
    lay({{COLUMN_3, {a, b, top}, 2}, {COLUMN_4, {card(2, C), card(3, C)}, 2}});
    undoAvailable = 1;
    autoplay = 0;  // the press alone, no turn-ups after it

    press(a);  // under another face-down card: ignored
    EXPECT_EQ(cardTable[a].faceDown, 1);
    EXPECT_TRUE(soundRequests().empty());
    expectActionEnded();

    press(card(3, C));  // a face-down column top turns up
    EXPECT_EQ(cardTable[card(3, C)].faceDown, 0);
    EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::turn});
    // Turning a card up clears the undo but leaves the column's count unchanged.
    EXPECT_EQ(undoAvailable, 0);
    EXPECT_EQ(pileCount[COLUMN_4], 2);
    expectActionEnded();
}

TEST_F(GameTest, LeftPressPicksUpTheRunAboveTheCard) {
    const int k = card(13, S), q = card(12, H), j = card(11, C);
    // COLUMN_2 holds the 5D face down under a face-up K, Q, J. Pressing the queen lifts the queen
    // and jack only.
    lay({{COLUMN_2, {card(5, D), k, q, j}, 1}});
    press(q);
    EXPECT_EQ(dragging, 1);
    EXPECT_EQ(moveFrom, COLUMN_2);
    EXPECT_EQ(moveCount, 2);
    EXPECT_EQ(moveCards[1], q);
    EXPECT_EQ(moveCards[2], j);
    EXPECT_EQ(pileCount[COLUMN_2], 2);  // the run is off the count while dragged
    EXPECT_EQ(cardTable[q].pile, COLUMN_2);
    EXPECT_EQ(cardTable[j].pile, COLUMN_2);
    EXPECT_TRUE(soundRequests().empty());  // the pick-up sound is the press handler's
}

TEST_F(GameTest, OnlyTheTopOfTheWasteMoves) {
    drawOne = 0;
    // w1 lies under w2 on WASTE, and d2 and d3 are the second and third cards of a Draw Three
    // draw.
    const int w1 = card(4, C), w2 = card(9, H), d2 = card(10, S), d3 = card(5, D);
    struct Case {
        const char* name;
        std::vector<int> waste2, waste3;
        int pressed;
        bool picked;
    };
    // Only the top of the highest filled waste pile responds. A card under it, or lower on WASTE,
    // ends the action untouched.
    const Case cases[] = {
        {"third card", {d2}, {d3}, d3, true},
        {"second card under the third", {d2}, {d3}, d2, false},
        {"waste under the draw", {d2}, {d3}, w2, false},
        {"second card once the third is played", {d2}, {}, d2, true},
        {"waste under the second card", {d2}, {}, w2, false},
        {"waste top once the draw is played", {}, {}, w2, true},
        {"waste below its top", {}, {}, w1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        lay({{WASTE, {w1, w2}}, {WASTE_2, k.waste2}, {WASTE_3, k.waste3}});
        const int countBefore = pileCount[cardTable[k.pressed].pile];
        press(k.pressed);
        EXPECT_EQ(dragging, k.picked ? 1 : 0);
        if (k.picked) {
            EXPECT_EQ(moveCount, 1);
            EXPECT_EQ(moveCards[1], k.pressed);
            // A lifted card is taken off its pile's count while it is dragged.
            EXPECT_EQ(pileCount[moveFrom], countBefore - 1);
        } else {
            expectActionEnded();
            EXPECT_EQ(pileCount[cardTable[k.pressed].pile], countBefore);
        }
    }
}

TEST_F(GameTest, ThoughtfulTakesOnlyValidRuns) {
    thoughtful = 1;
    const int blackNine = card(9, S), redEight = card(8, H), redSeven = card(7, D);
    const int blackSeven = card(7, C);
    struct Case {
        const char* name;
        std::vector<int> column;
        int pressed;
        bool picked;
    };
    // In Thoughtful the run from the pressed card to the top must alternate colour and fall by one
    // rank. From the 9S, 9S 8H 7C lifts, but 9S 8H 7D does not.
    const Case cases[] = {
        {"two reds in a row", {blackNine, redEight, redSeven}, blackNine, false},
        {"ranks not descending", {redSeven, blackNine}, redSeven, false},
        {"alternating run", {blackNine, redEight, blackSeven}, blackNine, true},
        {"top card of a broken column", {blackNine, redEight, redSeven}, redSeven, true},
        {"valid run above a break", {redSeven, blackNine, redEight}, blackNine, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        thoughtful = 1;
        lay({{COLUMN_5, k.column}});
        EXPECT_EQ(isValidRun(k.pressed), k.picked);
        press(k.pressed);
        EXPECT_EQ(dragging, k.picked ? 1 : 0);
        if (!k.picked) {
            expectActionEnded();
            EXPECT_EQ(pileCount[COLUMN_5], int(k.column.size()));
        }
    }
    restart();
    lay({{COLUMN_5, {blackNine, redEight}}});
    EXPECT_FALSE(isValidRun(blackNine));  // Klondike never asks
}

// canLiftRun is the one answer to "may this run be picked up": the keys ask it before a move, the
// left press obeys it. Runs of up to 16 cards lift; any face-up run in Klondike, a valid one in
// Thoughtful.
TEST_F(GameTest, CanLiftRunIsWhatALeftPressPicksUp) {
    std::vector<int> seventeen;
    // The seventeen cards are spades king to ace, then hearts 4 to ace. The run does not build; in
    // Klondike only its length and facing count. From seventeen[1] the run is 16 cards, from
    // seventeen[0] it is 17.
    for (int r = 13; r >= 1; --r) seventeen.push_back(card(r, S));
    for (int r = 4; r >= 1; --r) seventeen.push_back(card(r, H));
    const int blackNine = card(9, S), redEight = card(8, H), redSeven = card(7, D), blackSeven = card(7, C);
    struct Case {
        const char* name;
        uint8_t thoughtful;
        std::vector<int> column;
        int down;
        int pressed;
        bool lifts;
    };
    const Case cases[] = {
        {"Klondike: 16 cards", 0, seventeen, 0, seventeen[1], true},
        {"Klondike: 17 cards", 0, seventeen, 0, seventeen[0], false},
        {"Klondike: a run that does not build", 0, {blackNine, redEight, redSeven}, 0, blackNine, true},
        {"Klondike: a face-down card", 0, {blackNine, redEight}, 1, blackNine, false},
        {"Thoughtful: a valid run", 1, {blackNine, redEight, blackSeven}, 0, blackNine, true},
        {"Thoughtful: a run that is not valid", 1, {blackNine, redEight, redSeven}, 0, blackNine, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        thoughtful = k.thoughtful;
        autoplay = 0;
        lay({{COLUMN_4, k.column, k.down}});
        // n counts the cards from the pressed one up to the column top.
        const int n = int(k.column.end() - std::find(k.column.begin(), k.column.end(), k.pressed));
        EXPECT_EQ(canLiftRun(k.pressed, n), k.lifts);
        if (cardTable[k.pressed].faceDown) continue;  // a press on it turns cards, it lifts none
        press(k.pressed);
        EXPECT_EQ(dragging, k.lifts ? 1 : 0);
        // A lift takes exactly the n cards off the column's count; a refusal takes none.
        EXPECT_EQ(pileCount[COLUMN_4], int(k.column.size()) - (k.lifts ? n : 0));
        if (!k.lifts) expectActionEnded();
    }
}

TEST_F(GameTest, MiddleAndRightPressesThatDoNothingLeaveTheCardPicked) {
    const int onFoundation = card(1, H), under = card(8, S), top = card(7, D);
    lay({{FOUNDATION_1, {onFoundation}}, {COLUMN_1, {under, top}}});
    // The presses are a right press on a card that is not a top, a right press on a foundation
    // card, and a middle press on a column top. Each ends with nothing moved and no sound.
    for (auto [c, b] : {std::pair{under, MouseButton::Right}, std::pair{onFoundation, MouseButton::Right},
                        std::pair{top, MouseButton::Middle}}) {
        press(c, b);
        EXPECT_EQ(busy, 0);
        EXPECT_EQ(pickedLayer, cardTable[c].layer);  // the release clears it
        EXPECT_EQ(dragging, 0);
        EXPECT_EQ(pileCount[FOUNDATION_1], 1);
        EXPECT_EQ(pileCount[COLUMN_1], 2);
    }
    EXPECT_TRUE(soundRequests().empty());
}

// ---------------------------------------------------------------------------------------------
// Foundations

TEST_F(GameTest, ChooseFoundationMatchesBySuit) {
    struct Case {
        const char* name;
        std::vector<PileSpec> table;
        int c;
        int expected;
    };
    // An ace goes to its suit's own place: hearts 1, spades 2, diamonds 3, clubs 4. If that place
    // is taken it goes to the lowest empty foundation instead. Any other card needs a foundation
    // topped by its suit one rank lower, wherever that foundation is.
    const Case cases[] = {
        {"ace of hearts", {}, card(1, H), FOUNDATION_1},
        {"ace of spades", {}, card(1, S), FOUNDATION_2},
        {"ace of diamonds", {}, card(1, D), FOUNDATION_3},
        {"ace of clubs", {}, card(1, C), FOUNDATION_4},
        {"ace of clubs, its place taken", {{FOUNDATION_4, {card(1, H)}}}, card(1, C), FOUNDATION_1},
        {"ace of clubs, two places taken",
         {{FOUNDATION_4, {card(1, H)}}, {FOUNDATION_1, {card(1, S)}}},
         card(1, C),
         FOUNDATION_2},
        {"two of hearts on the diamonds' place", {{FOUNDATION_3, {card(1, H)}}}, card(2, H), FOUNDATION_3},
        {"two of hearts, no ace up", {{FOUNDATION_1, {card(1, D)}}}, card(2, H), NONE},
        {"three on a two of its suit", {{FOUNDATION_2, {card(1, C), card(2, C)}}}, card(3, C), FOUNDATION_2},
        {"three with a gap", {{FOUNDATION_2, {card(1, C)}}}, card(3, C), NONE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        lay(k.table);
        EXPECT_EQ(chooseFoundation(k.c), k.expected);
    }
}

TEST_F(GameTest, RightPressSendsATopCardToItsFoundation) {
    struct Case {
        const char* name;
        std::vector<PileSpec> table;
        int c;
        int from, to;
        std::vector<Sound> sounds;
    };
    const Case cases[] = {
        // Any other card: click_card first, then up as it moves.
        {"two of hearts onto the ace on foundation 6",
         {{FOUNDATION_3, {card(1, H)}}, {COLUMN_2, {card(9, S), card(2, H)}}},
         card(2, H), COLUMN_2, FOUNDATION_3, {Sound::click_card, Sound::up}},
        // An ace: up as it moves, click_card after it has landed.
        {"ace of clubs with hearts on its place",
         {{FOUNDATION_4, {card(1, H)}}, {WASTE, {card(1, C)}}},
         card(1, C), WASTE, FOUNDATION_1, {Sound::up, Sound::click_card}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        lay(k.table);
        clearSoundRequests();
        // The counts are taken before the press so the move can be checked as exactly one card off
        // one pile and onto the other.
        const int fromCount = pileCount[k.from], toCount = pileCount[k.to];
        press(k.c, MouseButton::Right);
        EXPECT_EQ(cardTable[k.c].pile, k.to);
        EXPECT_EQ(topCard(k.to), k.c);
        EXPECT_EQ(pileCount[k.to], toCount + 1);
        EXPECT_EQ(pileCount[k.from], fromCount - 1);
        // The sweep after the send goes over every pile and leaves the move record behind; the
        // undo record keeps the send.
        EXPECT_EQ(undoAvailable, 1);
        EXPECT_EQ(undoFrom, k.from);
        EXPECT_EQ(undoTo, k.to);
        EXPECT_EQ(soundRequests(), k.sounds);
        expectActionEnded();
        expectConsistentTable();
    }
}

TEST_F(GameTest, RightPressWithNoFittingFoundationMovesNothing) {
    lay({{COLUMN_1, {card(5, H)}}});
    // With no fitting foundation the move record keeps NONE as its target.
    press(card(5, H), MouseButton::Right);
    EXPECT_EQ(pileCount[COLUMN_1], 1);
    EXPECT_EQ(moveTo, NONE);
    EXPECT_TRUE(soundRequests().empty());
    expectActionEnded();
}

// ---------------------------------------------------------------------------------------------
// Dropping

TEST_F(GameTest, CanDropFollowsTheRules) {
    struct Case {
        const char* name;
        std::vector<PileSpec> table;
        int from;
        std::vector<int> run;
        int target;
        bool accepted;
    };
    // canDrop judges the move record set by hand below, as a lift would leave it. A column needs a
    // king when empty, or else a face-up top one rank higher of the other colour. A foundation
    // takes only one card: an ace when empty, or the next rank of its suit.
    const int redSix = card(6, H), blackSeven = card(7, S), redSeven = card(7, D);
    const Case cases[] = {
        {"king on an empty column", {}, COLUMN_1, {card(13, S), card(12, H)}, COLUMN_2, true},
        {"queen on an empty column", {}, COLUMN_1, {card(12, H)}, COLUMN_2, false},
        {"red six on a black seven", {{COLUMN_2, {blackSeven}}}, WASTE, {redSix}, COLUMN_2, true},
        {"red six on a red seven", {{COLUMN_2, {redSeven}}}, WASTE, {redSix}, COLUMN_2, false},
        {"six on a face-down seven", {{COLUMN_2, {blackSeven}, 1}}, WASTE, {redSix}, COLUMN_2, false},
        {"six on an eight", {{COLUMN_2, {card(8, S)}}}, WASTE, {redSix}, COLUMN_2, false},
        {"ace from one foundation to an empty one", {}, FOUNDATION_1, {card(1, H)}, FOUNDATION_2, true},
        {"two on an empty foundation", {}, WASTE, {card(2, H)}, FOUNDATION_2, false},
        {"two on its ace", {{FOUNDATION_3, {card(1, C)}}}, COLUMN_1, {card(2, C)}, FOUNDATION_3, true},
        {"two on another suit's ace", {{FOUNDATION_3, {card(1, S)}}}, COLUMN_1, {card(2, C)}, FOUNDATION_3, false},
        {"a run onto a foundation",
         {{FOUNDATION_3, {card(1, C)}}}, COLUMN_1, {card(2, C), card(1, H)}, FOUNDATION_3, false},
        {"a foundation card back to a column", {{COLUMN_4, {blackSeven}}}, FOUNDATION_1, {redSix}, COLUMN_4, true},
        {"onto the stock", {}, COLUMN_1, {card(13, S)}, STOCK, false},
        {"onto the waste", {}, COLUMN_1, {card(1, S)}, WASTE_3, false},
        {"onto no pile", {}, COLUMN_1, {card(13, S)}, NONE, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        lay(k.table);
        moveFrom = uint8_t(k.from);
        moveCount = uint8_t(k.run.size());
        for (size_t i = 0; i < k.run.size(); ++i) moveCards[i + 1] = uint8_t(k.run[i]);
        EXPECT_EQ(canDrop(k.target), k.accepted);
    }
}

TEST_F(GameTest, CompletingADropPutsTheRunOnItsPileOrBack) {
    // Pressing the king lifts the king and queen off COLUMN_2, leaving the face-down 3D.
    const int k = card(13, S), q = card(12, H);
    for (int target : {int(COLUMN_6), NONE}) {
        SCOPED_TRACE(target == NONE ? "no pile" : "empty column");
        restart();
        lay({{COLUMN_2, {card(3, D), k, q}, 1}});
        press(k);
        ASSERT_EQ(dragging, 1);
        dragging = 0;  // the release handler's part
        busy = 1;
        completeDrop(target);
        // A drop onto NONE puts the run back on COLUMN_2, restoring its three cards; a drop on
        // COLUMN_6 leaves one.
        const int on = target == NONE ? COLUMN_2 : target;
        EXPECT_EQ(moveTo, on);
        EXPECT_EQ(topCard(on), q);
        // The run keeps its order on the pile it lands on, the king under the queen.
        EXPECT_EQ(piles[on][pileCount[on] - 1], k);
        EXPECT_EQ(pileCount[COLUMN_2], target == NONE ? 3 : 1);
        expectActionEnded();
        expectConsistentTable();
    }
}

TEST_F(GameTest, RecordedMovesCarryCardsFaceUpInOrder) {
    lay({{COLUMN_1, {card(9, D), card(8, S), card(7, H)}, 1}, {COLUMN_2, {card(10, C)}}});
    moveFrom = COLUMN_1;
    moveTo = COLUMN_2;
    moveCount = 0;
    // A record of zero cards carries nothing and plays no sound.
    performRecordedRun();  // nothing to carry
    EXPECT_TRUE(soundRequests().empty());
    EXPECT_EQ(pileCount[COLUMN_1], 3);

    moveCount = 3;
    moveCards[1] = card(9, D);
    moveCards[2] = card(8, S);
    moveCards[3] = card(7, H);
    // The run moves bottom first and turns the face-down 9D up. Only one up sound plays for the
    // whole run.
    performRecordedRun();
    EXPECT_EQ(pileOf(COLUMN_2), (std::vector<int>{card(10, C), card(9, D), card(8, S), card(7, H)}));
    EXPECT_EQ(cardTable[card(9, D)].faceDown, 0);
    EXPECT_EQ(pileCount[COLUMN_1], 0);
    EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::up});
    expectConsistentTable();

    clearSoundRequests();
    moveFrom = COLUMN_2;
    moveTo = FOUNDATION_1;
    moveCount = 1;
    moveCards[1] = card(7, H);
    // performRecordedMove carries the record's single card, here the 7H, from the run's new top
    // onto the foundation.
    performRecordedMove();
    EXPECT_EQ(pileOf(FOUNDATION_1), std::vector<int>{card(7, H)});
    EXPECT_EQ(pileCount[COLUMN_2], 3);
    EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::up});
}

TEST_F(GameTest, DropScoreEventsByPileKinds) {
    struct Case {
        int from, to;
        ScoreEvent e;
    };
    // A drop from any waste pile or column onto a foundation is DropOnFoundation. Foundation to
    // column and waste to column have their own events. Everything else, column to column and
    // foundation to foundation included, is OtherDrop.
    const Case cases[] = {
        {WASTE, FOUNDATION_1, ScoreEvent::DropOnFoundation},  {WASTE_3, FOUNDATION_4, ScoreEvent::DropOnFoundation},
        {COLUMN_3, FOUNDATION_2, ScoreEvent::DropOnFoundation}, {FOUNDATION_2, COLUMN_1, ScoreEvent::FoundationToColumn},
        {WASTE_2, COLUMN_7, ScoreEvent::WasteToColumn},       {COLUMN_1, COLUMN_2, ScoreEvent::OtherDrop},
        {FOUNDATION_1, FOUNDATION_3, ScoreEvent::OtherDrop},
    };
    for (const Case& k : cases) EXPECT_EQ(dropScoreEvent(k.from, k.to), k.e) << k.from << " -> " << k.to;
}

// The game asks for thousands of clips in a long session; the log the tests read must not grow then.
TEST_F(GameTest, PlayedClipsAreLoggedOnlyWhileATestRecordsThem) {
    // With recording off, 5000 played clips leave the log empty. Once it is back on, the next clip
    // is logged.
    recordSoundRequests(false);
    for (int i = 0; i < 5000; ++i) playSound(Sound::turn);
    EXPECT_TRUE(soundRequests().empty());
    recordSoundRequests(true);
    playSound(Sound::err);
    EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::err});
}
