// SPDX-License-Identifier: GPL-3.0-or-later
// Moves typed on the keyboard, two keys each (where from, where to; D draws), through the window's
// real character path. Each typed move is checked against the same move made with the pointer
// through the real pointer path from the same table: the same piles, faces, sprites, score, undo
// record and sounds.
#include <functional>

#include "controls/panels.h"
#include "controls/toolbar.h"
#include "table_moves.h"
#include "view/celebration.h"
#include "view/deal_animation.h"

namespace {

using namespace tablemoves;

class TypedMovesTest : public TableMovesTest {};

TEST_F(TypedMovesTest, EachTypedMoveDoesWhatThePointerDoes) {
    using Sd = Sound;
    const std::vector<Sd> err = {Sd::err}, silent = {};
    const Case cases[] = {
        // Column to column: the largest run the destination takes.
        {"a top card onto a column", table(), "35", By::Drag, card(11, H), COLUMN_5},
        {"a whole run onto a column", table(), "23", By::Drag, card(10, S), COLUMN_3},
        {"the part of a run the destination takes", table(), "27", By::Drag, card(9, D), COLUMN_7},
        {"a king run to the empty column", table(), "54", By::Drag, card(13, D), COLUMN_4},
        {"a king run to the empty column, auto-play turns the card it leaves", table(), "54", By::Drag,
         card(13, D), COLUMN_4, 1, 0, 1},
        {"Thoughtful: the valid run above a card that does not build", thoughtfulTable(), "23", By::Drag,
         card(9, S), COLUMN_3, 1, 1},
        // The waste.
        {"the waste card onto a column", table(), "w7", By::Drag, card(9, H), COLUMN_7},
        {"W in capitals", table(), "W7", By::Drag, card(9, H), COLUMN_7},
        {"Draw Three: the third waste card is the playable one",
         {{WASTE, {card(4, C)}}, {WASTE_2, {card(9, C)}}, {WASTE_3, {card(9, H)}}, {COLUMN_7, {card(10, C)}}},
         "w7", By::Drag, card(9, H), COLUMN_7, 0},
        // Foundations: the top card, to the foundation that takes it.
        {"a column top to its foundation", table(), "1f", By::Drag, card(3, D), FOUNDATION_1},
        {"an ace from the waste to its own place", withWaste({card(4, C), card(1, S)}), "wF", By::Drag,
         card(1, S), FOUNDATION_2},
        // The stock.
        {"D draws one", table(), "d", By::Stock},
        {"D draws three", table(), "D", By::Stock, 0, 0, 0},
        {"D on the empty stock turns the waste back", emptyStock({card(4, C), card(9, H)}), "d", By::StockSpot},
        {"D with nothing to turn back", emptyStock({}), "d", By::StockSpot},
        // A face-down top: its column's key twice turns it up.
        {"a face-down top turned up", table(), "66", By::Click, card(6, S), 0},
        // Refused: err, and the table as it was.
        {"a card the destination does not take", table(), "13", By::Nothing, 0, 0, 1, 0, 0, err},
        {"the waste card onto a column that does not take it", table(), "w3", By::Nothing, 0, 0, 1, 0, 0, err},
        {"the card under the top to its foundation", withColumn1({COLUMN_1, {card(7, C), card(3, D), card(2, C)}, 1}),
         "1f", By::Nothing, 0, 0, 1, 0, 0, err},
        {"a card no foundation takes", table(), "3f", By::Nothing, 0, 0, 1, 0, 0, err},
        {"from an empty column", table(), "4", By::Nothing, 0, 0, 1, 0, 0, err},
        {"from an empty waste", withWaste({}), "w", By::Nothing, 0, 0, 1, 0, 0, err},
        {"from the foundations", table(), "f", By::Nothing, 0, 0, 1, 0, 0, err},
        {"onto the waste", table(), "3w", By::Nothing, 0, 0, 1, 0, 0, err},
        {"a face-down top to another column", table(), "63", By::Nothing, 0, 0, 1, 0, 0, err},
        {"Thoughtful: a run that is not valid does not move", thoughtfulTable(), "25",
         By::Nothing, 0, 0, 1, 1, 0, err},
        // Given up: no sound, and the table as it was.
        {"the same key again", table(), "33", By::Nothing, 0, 0, 1, 0, 0, silent},
        {"the same W again", table(), "ww", By::Nothing, 0, 0, 1, 0, 0, silent},
        {"a key that is no move key", table(), "3q", By::Nothing, 0, 0, 1, 0, 0, silent},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        lay(k);
        const Outcome start = outcome();

        typeAll(k.keys);
        const Outcome typed = outcome();
        EXPECT_FALSE(keyGlowShown());
        EXPECT_FALSE(highlightShown);
        EXPECT_EQ(infoText.rfind("From ", 0), std::string::npos) << infoText;
        EXPECT_EQ(busy, 0);
        EXPECT_EQ(dragging, 0);
        EXPECT_EQ(pickedLayer, -1);

        if (k.by == By::Nothing) {
            expectSame(typed, start, false);
            EXPECT_EQ(typed.sounds, k.sounds);
            continue;
        }
        if (typed.sounds != std::vector<Sound>{Sound::err}) {
            EXPECT_TRUE(typed.piles != start.piles || typed.faceDown != start.faceDown) << "nothing moved";
        }
        if (k.by == By::Drag) {
            EXPECT_EQ(cardTable[k.card].pile, k.pile);
        }

        lay(k);
        byPointer(k);
        expectSame(typed, outcome());
    }
}

// A refused move says why on the info line, in the words the first key's text uses, and plays err;
// with the sound off the line alone tells a refused move from a lost key. A cancel says nothing.
TEST_F(TypedMovesTest, ARefusedMoveSaysWhyOnTheInfoLine) {
    const std::vector<Sound> err = {Sound::err}, silent = {};
    const struct {
        const char* name;
        std::vector<PileSpec> layout;
        uint8_t thoughtful;
        const char* keys;
        const char* info;
        std::vector<Sound> sounds;  // with the sound on
    } cases[] = {
        // The destination does not take the card.
        {"a column top onto a column", table(), 0, "13", "Column 3 cannot take the card", err},
        {"the waste card onto a column", table(), 0, "w3", "Column 3 cannot take the card", err},
        {"a face-down top onto a column", table(), 0, "63", "Column 3 cannot take the card", err},
        {"Thoughtful: a run that is not valid", thoughtfulTable(), 1, "25", "Column 5 cannot take the card", err},
        {"onto the waste", table(), 0, "3w", "The waste cannot take the card", err},
        {"a card no foundation takes", table(), 0, "3f", "The foundations cannot take the card", err},
        {"a face-down top to the foundations", table(), 0, "6f", "The foundations cannot take the card", err},
        // The source has no card.
        {"an empty column", table(), 0, "4", "Column 4 has no card", err},
        {"an empty waste", withWaste({}), 0, "w", "The waste has no card", err},
        // F with nothing chosen.
        {"F first", table(), 0, "f", "No card chosen for the foundations", err},
        {"F after a cancelled move", table(), 0, "33f", "No card chosen for the foundations", err},
        // A cancel: the line is cleared, silently.
        {"the same column key again", table(), 0, "33", "", silent},
        {"the same W again", table(), 0, "ww", "", silent},
        // After a refusal a move starts as always.
        {"a first key after a refusal", table(), 0, "135", "From column 5", err},
    };
    for (const uint8_t sound : {1, 0}) {
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (sound ? "" : ", sound off"));
            lay(k.layout, 1, k.thoughtful);
            soundfx = sound;
            clearInfoLine();
            const Outcome start = outcome();

            typeAll(k.keys);
            EXPECT_EQ(infoText, k.info);
            EXPECT_EQ(aaLabel1->text(), k.info);
            EXPECT_EQ(soundRequests(), sound ? k.sounds : silent);
            if (std::string(k.info).rfind("From ", 0) != 0) {
                expectSame(outcome(), start, false);  // the table as it was
            }
            type('q');  // a move left started would take the next case's first key as its second
            soundfx = 1;
        }
    }
}

// After the first key the source card wears the hover glow (5 pixels on every side) and the info
// line says where the move starts.
TEST_F(TypedMovesTest, TheFirstKeyGlowsTheCardThatWouldMoveAndNamesItsPile) {
    const struct {
        const char* keys;
        std::vector<PileSpec> layout;
        uint8_t thoughtful;
        int glowing;
        const char* info;
    } cases[] = {
        {"3", table(), 0, card(11, H), "From column 3"},
        {"2", table(), 0, card(10, S), "From column 2"},  // the bottom of the run
        {"6", table(), 0, card(6, S), "From column 6"},   // a face-down top, which 6 again turns
        {"w", table(), 0, card(9, H), "From the waste"},
        {"2", thoughtfulTable(), 1, card(9, S), "From column 2"},  // the bottom of the valid run
        {"5", thoughtfulTable(), 1, card(6, S), "From column 5"},
        // A key that starts again: the first move is given up and the new one starts.
        {"3q5", table(), 0, card(13, D), "From column 5"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.keys);
        lay(k.layout, 1, k.thoughtful);
        typeAll(k.keys);
        const int layer = cardTable[k.glowing].layer;
        EXPECT_TRUE(keyGlowShown());
        EXPECT_EQ(highlightLayer, layer);
        const plat::RectF r = tableImage->sprite(layer).rect;
        EXPECT_DOUBLE_EQ(r.width(), cardWidth + 10);
        EXPECT_EQ(aaLabel1->text(), k.info);
        EXPECT_TRUE(soundRequests().empty());
        type('q');  // given up: the glow goes with it
        EXPECT_FALSE(highlightShown);
        EXPECT_DOUBLE_EQ(tableImage->sprite(layer).rect.width(), cardWidth);
        EXPECT_EQ(aaLabel1->text(), "");
    }
}

// The pointer may wander while a move waits for its second key: the glow stays. A press on the
// table gives the typed move up; the next digit starts a new one.
TEST_F(TypedMovesTest, ThePointerHoveringLeavesTheMoveAPressGivesItUp) {
    lay(table());
    type('2');
    for (Point p : {centreOf(card(11, H)), centreOf(card(13, D)), REST}) {
        TForm1->injectMouseMove(p.x, p.y);
        run(20);
        EXPECT_TRUE(keyGlowShown());
        EXPECT_EQ(highlightLayer, cardTable[card(10, S)].layer);
    }
    TForm1->injectPointerLeave();
    run(20);
    EXPECT_TRUE(keyGlowShown());
    type('3');
    EXPECT_EQ(cardTable[card(10, S)].pile, COLUMN_3);

    type('5');
    click(MouseButton::Left, centreOf(card(9, H)));  // picked up and settled back
    type('3');  // column 3 is a new first key now, not the move 5 -> 3
    EXPECT_EQ(cardTable[card(13, D)].pile, COLUMN_5);
    EXPECT_TRUE(keyGlowShown());
    EXPECT_EQ(aaLabel1->text(), "From column 3");
}

// A command key given between the two keys runs as always and gives the move up.
TEST_F(TypedMovesTest, ACommandKeyBetweenTheTwoKeysRunsAndGivesTheMoveUp) {
    lay(table());
    type('3');
    type('h');  // the hint plays a move of its own
    EXPECT_EQ(aaLabel1->text(), "Hint");
    ASSERT_FALSE(soundRequests().empty());
    EXPECT_EQ(soundRequests().front(), Sound::Buton);
    EXPECT_FALSE(keyGlowShown());
    const auto before = outcome();
    clearSoundRequests();
    type('5');  // a first key again
    EXPECT_TRUE(keyGlowShown());
    EXPECT_EQ(outcome().piles, before.piles);
}

// Whatever shuts the pointer out of the table shuts the keys out too: err, and nothing moves.
TEST_F(TypedMovesTest, TheKeysAreRefusedWhereThePointerIs) {
    struct State {
        const char* name;
        std::function<void(TypedMovesTest&)> enter;
        std::function<void(TypedMovesTest&)> leave;
    };
    const State states[] = {
        {"busy", [](TypedMovesTest&) { busy = 1; }, [](TypedMovesTest&) { busy = 0; }},
        {"a panel open",
         [](TypedMovesTest&) {
             panelOpen = 1;
             openPanel = SETTINGS_PANEL;
             Panel2->setVisible(true);
         },
         [](TypedMovesTest&) {
             hidePanel(Panel2);
             panelOpen = 0;
         }},
        {"a drag on",
         [](TypedMovesTest& t) {
             const Point p = centreOf(card(11, H));
             TForm1->injectMouseMove(p.x, p.y);
             TForm1->injectMouseDown(MouseButton::Left, p.x, p.y);
             t.run(20);
             TForm1->injectMouseMove(p.x + 40, p.y + 40);
             t.run(20);
             clearSoundRequests();
         },
         [](TypedMovesTest& t) {
             const Point p = centreOf(card(11, H));
             TForm1->injectMouseUp(MouseButton::Left, p.x, p.y);
             t.settle();
         }},
        {"no game", [](TypedMovesTest&) { gameInProgress = 0; }, [](TypedMovesTest&) { gameInProgress = 1; }},
        {"the celebration", [](TypedMovesTest&) { startCelebration(); clearSoundRequests(); },
         [](TypedMovesTest&) { stopCelebration(0); }},
    };
    for (const State& s : states) {
        for (const char* keys : {"d", "5", "54"}) {
            SCOPED_TRACE(std::string(s.name) + ", keys " + keys);
            lay(table());
            // A move started before the table was shut out is refused at its second key.
            const bool started = std::string(keys).size() == 2;
            if (started) type(keys[0]);
            std::vector<std::vector<int>> before;
            for (int p = 0; p < PILE_COUNT; ++p) before.emplace_back(piles[p] + 1, piles[p] + 1 + pileCount[p]);
            s.enter(*this);
            clearSoundRequests();
            TForm1->injectChar(keys[started ? 1 : 0]);
            run(20);
            EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::err});
            EXPECT_FALSE(keyGlowShown());
            s.leave(*this);
            settle();
            std::vector<std::vector<int>> after;
            for (int p = 0; p < PILE_COUNT; ++p) after.emplace_back(piles[p] + 1, piles[p] + 1 + pileCount[p]);
            EXPECT_EQ(after, before);
        }
    }
}

// During the deal the keys are refused as the pointer is; the deal goes on unharmed.
TEST_F(TypedMovesTest, TheKeysAreRefusedDuringTheDeal) {
    animation = 1;
    TForm1->injectChar(13);
    run(600);  // past the shuffle's pauses
    ASSERT_TRUE(dealRunning());
    clearSoundRequests();
    for (int key : {'d', '7', 'f'}) {
        TForm1->injectChar(key);
        run(20);
    }
    EXPECT_EQ(std::count(soundRequests().begin(), soundRequests().end(), Sound::err), 3);
    EXPECT_FALSE(keyGlowShown());
    settle();
    EXPECT_EQ(pileCount[STOCK], 24);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(pileCount[COLUMN_1 + k - 1], k);
}

}  // namespace
