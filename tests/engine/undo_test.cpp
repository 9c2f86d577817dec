// SPDX-License-Identifier: GPL-3.0-or-later
// Undo: the snapshot, the command's refusals, each kind of move put back, the score and the bonus.
#include "engine/autoplay.h"
#include "engine/undo.h"
#include "tests/common/game_fixture.h"
#include "tests/common/table_actions.h"

using namespace gametest;
using tableactions::dropRun;
using tableactions::press;

namespace {

// The piles' cards and face-down flags, to compare a table before and after.
struct TableShot {
    std::vector<std::vector<int>> cards;
    std::vector<int> faceDown;
    static TableShot take() {
        TableShot t;
        // Pile p's cards sit at piles[p][1] through piles[p][pileCount[p]]; index 0 is not part of
        // the pile.
        for (int p = 0; p < PILE_COUNT; ++p) t.cards.push_back({piles[p] + 1, piles[p] + 1 + pileCount[p]});
        // Cards are numbered 1 to 52, so the flags line up with card numbers minus one.
        for (int c = 1; c <= 52; ++c) t.faceDown.push_back(cardTable[c].faceDown);
        return t;
    }
    // The defaulted comparison checks both vectors whole, so one card on another pile or one flag
    // turned fails it.
    bool operator==(const TableShot&) const = default;
};

}  // namespace

TEST_F(GameTest, UndoIsRefusedSilentlyWhenAnythingElseHoldsTheTable) {
    // The shared command refusals plus two of undo's own: no undo available and a zero-length
    // record.
    std::vector<tableactions::Refusal> cases = tableactions::commandRefusals();
    cases.push_back({"nothing to undo", [] { undoAvailable = 0; }});
    cases.push_back({"an empty record", [] { undoCount = 0; }});
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        autoplay = 0;
        lay({{COLUMN_1, {card(9, H), card(8, S)}, 1}, {COLUMN_2, {card(9, D)}}});
        // A real move first, so without the refusal the undo would have something to put back.
        ASSERT_TRUE(dropRun(card(8, S), COLUMN_2));
        score() = 40;
        const TableShot before = TableShot::take();
        clearSoundRequests();
        // Some refusals change busy or dragging; both are restored at the end of each case.
        const uint8_t wasBusy = busy, wasDragging = dragging;
        k.set();
        // Read after the refusal is set, so the check is that undo leaves busy as the refusal left
        // it rather than clearing it.
        const uint8_t busyNow = busy;
        undoLastMove();
        EXPECT_EQ(TableShot::take(), before);
        EXPECT_EQ(score(), 40);
        EXPECT_EQ(winBonus, START_WIN_BONUS);
        EXPECT_TRUE(soundRequests().empty());
        EXPECT_EQ(busy, busyNow);
        busy = wasBusy;
        dragging = wasDragging;
    }
}

TEST_F(GameTest, UndoOfADrawOneDrawPutsTheCardBackOnTheStock) {
    drawOne = 1;
    autoplay = 0;
    lay({{WASTE, {card(5, C)}}});
    const int top = topCard(STOCK);
    const int stockCount = pileCount[STOCK];
    press(top);
    ASSERT_EQ(topCard(WASTE), top);
    clearSoundRequests();
    undoLastMove();
    EXPECT_EQ(topCard(STOCK), top);
    EXPECT_EQ(pileCount[STOCK], stockCount);
    EXPECT_EQ(cardTable[top].faceDown, 1);
    EXPECT_EQ(cardTable[top].pile, STOCK);
    EXPECT_EQ(pileOf(WASTE), std::vector<int>{card(5, C)});
    EXPECT_TRUE(soundRequests().empty());
    // One undo uses the record up: undoAvailable and undoCount both fall to zero.
    EXPECT_EQ(undoAvailable, 0);
    EXPECT_EQ(undoCount, 0);
    EXPECT_EQ(busy, 0);
    expectConsistentTable();
}

// Draw Three: the cards go back first drawn on top; the previous draw's cards, which the draw
// gathered into WASTE, stay there, so the playable card is the one it was before.
TEST_F(GameTest, UndoOfADrawThreeDraw) {
    // Stocks of 5 and 3 draw three cards, 2 and 1 draw fewer, so the record holds min(3,
    // stockLeft) cards.
    for (int stockLeft : {5, 3, 2, 1}) {
        SCOPED_TRACE("stock of " + std::to_string(stockLeft));
        restart();
        drawOne = 0;
        autoplay = 0;
        std::vector<int> rest;
        // With a stock of 5, cards 1 to 44 fill COLUMN_7, 45, 46 and 47 go one to each waste pile,
        // and 48 to 52 are left for the stock.
        for (int c = 1; c <= 52 - stockLeft - 3; ++c) rest.push_back(c);
        const int w = 52 - stockLeft - 2, w2 = w + 1, w3 = w + 2;
        lay({{COLUMN_7, rest}, {WASTE, {w}}, {WASTE_2, {w2}}, {WASTE_3, {w3}}});
        const std::vector<int> stock = pileOf(STOCK);
        press(topCard(STOCK));
        ASSERT_EQ(undoCount, std::min(3, stockLeft));
        undoLastMove();
        EXPECT_EQ(pileOf(STOCK), stock);
        for (int c : stock) EXPECT_EQ(cardTable[c].faceDown, 1);
        EXPECT_EQ(pileOf(WASTE), (std::vector<int>{w, w2, w3}));
        EXPECT_EQ(pileCount[WASTE_2] + pileCount[WASTE_3], 0);
        EXPECT_EQ(topCard(wasteTopPile()), w3);
        expectConsistentTable();
    }
}

TEST_F(GameTest, UndoPutsAWasteCardBackOnItsOwnWastePile) {
    struct Case {
        const char* name;
        int from;
        int target;
    };
    const Case cases[] = {
        {"from WASTE onto a column", WASTE, COLUMN_3},
        {"from WASTE_3 onto a column", WASTE_3, COLUMN_3},
        {"from WASTE_2 onto a foundation", WASTE_2, FOUNDATION_2},
    };
    const int moved = card(8, D);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        drawOne = 0;
        autoplay = 0;
        std::vector<PileSpec> table = {{COLUMN_3, {card(9, S)}},
                                       {FOUNDATION_2, {card(1, D), card(2, D), card(3, D), card(4, D),
                                                       card(5, D), card(6, D), card(7, D)}},
                                       {WASTE, {card(2, C)}}};
        // From WASTE the moved card lies on the two of clubs already there; otherwise it sits
        // alone on its own waste pile.
        if (k.from == WASTE)
            table[2].cards.push_back(moved);
        else
            table.push_back({k.from, {moved}});
        // When the source is WASTE_3, WASTE_2 holds a card too, so the undo must put the eight
        // back on the last of three filled waste piles.
        if (k.from == WASTE_3) table.push_back({WASTE_2, {card(3, C)}});
        lay(table);
        const TableShot before = TableShot::take();
        // The eight of diamonds goes onto the nine of spades on COLUMN_3 or onto the seven on
        // FOUNDATION_2.
        ASSERT_TRUE(dropRun(moved, k.target));
        ASSERT_EQ(topCard(k.target), moved);
        clearSoundRequests();
        undoLastMove();
        EXPECT_EQ(TableShot::take(), before);
        EXPECT_EQ(cardTable[moved].pile, k.from);
        EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::turn});
        expectConsistentTable();
    }
}

// A run comes back card by card, one turn sound each, onto the face-down card it had uncovered.
TEST_F(GameTest, UndoBringsARunBackCardByCard) {
    autoplay = 0;
    const std::vector<int> run = {card(9, H), card(8, S), card(7, H), card(6, S)};
    std::vector<int> column = {card(2, C)};
    column.insert(column.end(), run.begin(), run.end());
    // The trailing 1 leaves the two of clubs face down under the run; moving the run uncovers it
    // without turning it.
    lay({{COLUMN_1, column, 1}, {COLUMN_4, {card(10, C)}}});
    const TableShot before = TableShot::take();
    ASSERT_TRUE(dropRun(card(9, H), COLUMN_4));
    ASSERT_EQ(pileCount[COLUMN_4], 5);
    clearSoundRequests();
    undoLastMove();
    EXPECT_EQ(TableShot::take(), before);
    // Four cards back, one turn sound each.
    EXPECT_EQ(soundRequests(), std::vector<Sound>(4, Sound::turn));
    EXPECT_EQ(cardTable[card(2, C)].faceDown, 1);
    expectConsistentTable();
}

TEST_F(GameTest, UndoAfterTheUncoveredCardTurnedUpDoesNothing) {
    autoplay = 1;
    lay({{COLUMN_1, {card(2, C), card(9, H)}, 1}, {COLUMN_4, {card(10, C)}}});
    ASSERT_TRUE(dropRun(card(9, H), COLUMN_4));
    // Turning up the uncovered card ends the undo record, so the undo below must change nothing.
    ASSERT_EQ(cardTable[card(2, C)].faceDown, 0);  // auto-play turned it up
    EXPECT_EQ(undoAvailable, 0);
    const TableShot before = TableShot::take();
    undoLastMove();
    EXPECT_EQ(TableShot::take(), before);
}

TEST_F(GameTest, NothingToUndoAfterTurningTheWasteBackOrASecondUndo) {
    autoplay = 0;
    drawOne = 1;
    std::vector<int> rest;
    for (int c = 1; c <= 50; ++c) rest.push_back(c);
    lay({{COLUMN_7, rest}});
    press(topCard(STOCK));
    press(topCard(STOCK));
    ASSERT_EQ(undoAvailable, 1);
    busy = 1;
    // Recycling turns the two drawn cards back into the stock and leaves nothing to undo.
    recycleWaste();
    EXPECT_EQ(undoAvailable, 0);
    undoLastMove();
    // The stock began with 2 cards, both drawn and then recycled; the refused undo leaves all 2
    // there.
    EXPECT_EQ(pileCount[STOCK], 2);

    press(topCard(STOCK));
    undoLastMove();
    const TableShot afterOne = TableShot::take();
    undoLastMove();
    // The first undo took back the new draw; the second finds no record and changes nothing.
    EXPECT_EQ(TableShot::take(), afterOne);
}

TEST_F(GameTest, UndoTakesTheMovesPointsBackNeverBelowZero) {
    struct Case {
        const char* name;
        int32_t start, afterMove, afterUndo;
    };
    // Right press: +10; a foundation card dropped on a column: -15 with the floor at 0.
    const Case cases[] = {
        {"a send at 5", 5, 15, 5},
        {"a send at 0", 0, 10, 0},
        {"foundation to column at 40", 40, 25, 40},
        {"foundation to column at 10", 10, 0, 15},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        autoplay = 0;
        lay({{FOUNDATION_1, {card(1, H), card(2, H)}}, {COLUMN_2, {card(3, H)}}, {COLUMN_5, {card(3, S)}}});
        score() = k.start;
        // The move is chosen by the case: a rising score means a right-press send, a falling one
        // the two of hearts dropped on the three of spades.
        if (k.afterMove > k.start)
            press(card(3, H), plat::MouseButton::Right);
        else
            ASSERT_TRUE(dropRun(card(2, H), COLUMN_5));
        EXPECT_EQ(score(), k.afterMove);
        undoLastMove();
        EXPECT_EQ(score(), k.afterUndo);
        // Whatever the move scored is forgotten once undone.
        EXPECT_EQ(lastMoveScore, 0);
    }
}

TEST_F(GameTest, UndoChargesTheBonusWhileItHoldsTheCharge) {
    const struct {
        int32_t before, after;
    } cases[] = {{START_WIN_BONUS, START_WIN_BONUS - 75}, {76, 1}, {75, 0}, {74, 74}, {60, 60}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.before);
        restart();
        autoplay = 0;
        lay({{COLUMN_1, {card(9, H)}}, {COLUMN_2, {card(10, S)}}});
        ASSERT_TRUE(dropRun(card(9, H), COLUMN_2));
        // Set after the move, so only the undo acts on the chosen value.
        winBonus = k.before;
        undoLastMove();
        EXPECT_EQ(winBonus, k.after);
    }
}

// After a cascade of sends, undo takes back the last card sent only.
TEST_F(GameTest, UndoAfterACascadeTakesBackTheLastSendOnly) {
    autoplay = 1;
    lay({{WASTE, {card(2, S)}}, {COLUMN_2, {card(8, D), card(1, S)}}, {COLUMN_3, {card(3, S)}}});
    // Auto-play sends the ace of spades from COLUMN_2, the two from WASTE and the three from
    // COLUMN_3, leaving three cards on FOUNDATION_2.
    autoPlay();
    ASSERT_EQ(pileCount[FOUNDATION_2], 3);
    undoLastMove();
    EXPECT_EQ(pileOf(FOUNDATION_2), (std::vector<int>{card(1, S), card(2, S)}));
    EXPECT_EQ(pileOf(COLUMN_3), std::vector<int>{card(3, S)});
    // The record held only the last send, so a second undo leaves the two of spades in place.
    undoLastMove();
    EXPECT_EQ(pileCount[FOUNDATION_2], 2);
}

// The search's verdict was found on the table before the undo: it is dropped and the picture hidden.
TEST_F(GameTest, UndoDropsTheSearchVerdictAndHidesNoMoreMoves) {
    autoplay = 0;
    lay({{COLUMN_1, {card(9, H)}}, {COLUMN_2, {card(10, S)}}});
    ASSERT_TRUE(dropRun(card(9, H), COLUMN_2));
    bool shown = true;
    // The hook records whether the no-more-moves picture is shown; it starts true so the undo must
    // actively hide it.
    setNoMoreMovesHook([&shown](bool visible) { shown = visible; });
    searchResultReady = 1;
    searchResult = 1;
    undoLastMove();
    EXPECT_FALSE(shown);
    EXPECT_EQ(searchResultReady, 0);
    // Cleared so no later test calls into this test's local variable.
    setNoMoreMovesHook(nullptr);
}
