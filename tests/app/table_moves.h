// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table's moves made two ways from one laid-out table, for comparing them: hand-made tables,
// what a move changes (piles, faces, sprites, score, undo record, sounds), and the pointer's clicks
// and drags through the window's real event path.
#include <algorithm>
#include <string>
#include <vector>

#include "app_harness.h"
#include "engine/game_clock.h"
#include "engine/scoring.h"
#include "engine/undo.h"
#include "tests/common/hand_position.h"
#include "view/pointer.h"

namespace tablemoves {

using handpos::C;
using handpos::card;
using handpos::D;
using handpos::H;
using handpos::PileSpec;
using handpos::S;
using plat::MouseButton;

// Nothing moves by itself here (auto-play is off unless a case says so).
//   waste: 4C 9H         foundation 1: AD 2D
//   1: [7C] 3D           2: [4S] 10S 9D 8C      3: [5C] JH      4: empty
//   5: [6D] KD QS        6: [5H] [6S]           7: [2H] 10C     ([ ] face down)
inline std::vector<PileSpec> table() {
    return {
        {WASTE, {card(4, C), card(9, H)}},
        {FOUNDATION_1, {card(1, D), card(2, D)}},
        {COLUMN_1, {card(7, C), card(3, D)}, 1},
        {COLUMN_2, {card(4, S), card(10, S), card(9, D), card(8, C)}, 1},
        {COLUMN_3, {card(5, C), card(11, H)}, 1},
        {COLUMN_5, {card(6, D), card(13, D), card(12, S)}, 1},
        {COLUMN_6, {card(5, H), card(6, S)}, 2},
        {COLUMN_7, {card(2, H), card(10, C)}, 1},
    };
}

// The table with another playable waste card.
inline std::vector<PileSpec> withWaste(std::vector<int> waste) {
    std::vector<PileSpec> layout = table();
    layout[0].cards = std::move(waste);
    return layout;
}

// The table with an empty stock: every card not listed lies face down in column 6.
inline std::vector<PileSpec> emptyStock(std::vector<int> waste) {
    std::vector<PileSpec> layout = withWaste(std::move(waste));
    std::vector<bool> listed(53, false);
    for (const PileSpec& p : layout)
        for (int c : p.cards) listed[size_t(c)] = true;
    PileSpec& six = layout[6];
    std::vector<int> under;
    for (int c = 1; c <= 52; ++c)
        if (!listed[size_t(c)]) under.push_back(c);
    six.cards.insert(six.cards.begin(), under.begin(), under.end());
    six.down = int(six.cards.size());
    return layout;
}

// The table with column 1 as given.
inline std::vector<PileSpec> withColumn1(PileSpec one) {
    std::vector<PileSpec> layout = table();
    layout[2] = std::move(one);
    return layout;
}

// Thoughtful: every card face up; column 2 holds 5H under the valid run 9S 8D 7C, column 3 a 10H,
// column 5 a 6S (which would take the 5H if the run from it were valid).
inline std::vector<PileSpec> thoughtfulTable() {
    return {
        {WASTE, {card(4, C)}},
        {COLUMN_2, {card(5, H), card(9, S), card(8, D), card(7, C)}},
        {COLUMN_3, {card(10, H)}},
        {COLUMN_5, {card(6, S)}},
    };
}

// A pointer action: a drag of the run from `card` onto pile `pile`, a left click on `card`, a click
// on the stock's top card or on its empty spot, or nothing (for typed moves that change nothing).
enum class By { Drag, Click, Stock, StockSpot, Nothing };

struct Case {
    const char* name;
    std::vector<PileSpec> layout;
    const char* keys;
    By by;
    int card = 0, pile = 0;  // Drag/Click: the card pressed, and the pile a drag ends on
    uint8_t drawOne = 1, thoughtful = 0, autoplay = 0;
    std::vector<Sound> sounds = {};  // Nothing: the sounds the keys give
};

// Everything a move may change, as the engine and the table's sprites hold it.
struct Outcome {
    std::vector<std::vector<int>> piles;
    std::vector<int> faceDown;
    std::vector<plat::RectF> sprites;  // every card's sprite, by card
    int32_t score = 0, recycles = 0, lastScore = 0;
    uint8_t undoOn = 0, undoN = 0, undoFrom = 0, undoTo = 0;
    std::vector<int> undoRun;
    std::vector<Sound> sounds;
};

inline Outcome outcome() {
    Outcome o;
    for (int p = 0; p < PILE_COUNT; ++p) o.piles.emplace_back(piles[p] + 1, piles[p] + 1 + pileCount[p]);
    for (int c = 1; c <= 52; ++c) {
        o.faceDown.push_back(cardTable[c].faceDown);
        o.sprites.push_back(tableImage->sprite(cardTable[c].layer).rect);
    }
    o.score = gameScore[currentMode()];
    o.recycles = recycleCount;
    o.lastScore = lastMoveScore;
    o.undoOn = undoAvailable;
    o.undoN = undoCount;
    o.undoFrom = undoFrom;
    o.undoTo = undoTo;
    o.undoRun.assign(undoCards + 1, undoCards + 1 + std::min<int>(undoCount, 16));
    o.sounds = soundRequests();
    return o;
}

inline bool sameRects(const std::vector<plat::RectF>& a, const std::vector<plat::RectF>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right || a[i].bottom != b[i].bottom)
            return false;
    return true;
}

inline void expectSame(const Outcome& got, const Outcome& want, bool withSounds = true) {
    EXPECT_EQ(got.piles, want.piles);
    EXPECT_EQ(got.faceDown, want.faceDown);
    EXPECT_TRUE(sameRects(got.sprites, want.sprites)) << "the cards' sprites lie elsewhere";
    EXPECT_EQ(got.score, want.score);
    EXPECT_EQ(got.recycles, want.recycles);
    EXPECT_EQ(got.lastScore, want.lastScore);
    EXPECT_EQ(got.undoOn, want.undoOn);
    EXPECT_EQ(got.undoN, want.undoN);
    EXPECT_EQ(got.undoFrom, want.undoFrom);
    EXPECT_EQ(got.undoTo, want.undoTo);
    EXPECT_EQ(got.undoRun, want.undoRun);
    if (withSounds) {
        EXPECT_EQ(got.sounds, want.sounds);
    }
}

// Window point of pile p's spot, where a card dragged there lands.
inline Point spotOf(int p) {
    const int k = isColumn(p) ? faceUpCount(p) : 0;
    return {pileX[p] + 61, pileY[p] + k * fanOffset[p] + 30 + TOOLBAR_HEIGHT};
}

// A bare spot of the table, where the pointer highlights nothing.
inline constexpr Point REST = {500, TOOLBAR_HEIGHT + 650};

class TableMovesTest : public PlayingAppTest {
protected:
    void SetUp() override {
        PlayingAppTest::SetUp();
        noMoreMoves = nextNoMoreMoves = 0;  // no search threads
        type(13);
    }
    void type(int ch) {
        TForm1->injectChar(ch);
        settle();
    }
    void typeAll(const char* keys) {
        for (const char* k = keys; *k; ++k) type(*k);
    }
    void rest() {
        TForm1->injectMouseMove(REST.x, REST.y);
        run(20);
    }
    // The layout in a game in progress, in the given mode, with the score, undo record and clock
    // at the same start, the pointer resting on bare table and no sound asked for yet.
    void lay(const std::vector<PileSpec>& layout, uint8_t one = 1, uint8_t thought = 0, uint8_t autoPlay = 0) {
        rest();
        run(600);  // no press of the last case counts towards a double-click
        drawOne = one;
        thoughtful = thought;
        autoplay = autoPlay;
        resetCardTable();  // card numbers are faces again, as the layout names them
        handpos::layPiles(layout);
        gameInProgress = 1;
        layoutTable();
        resetUndoState();
        recycleCount = 0;
        lastMoveScore = 0;
        gameScore[currentMode()] = 100;
        gameSeconds[currentMode()] = 0;
        startGameClock();
        run(20);
        clearSoundRequests();
    }
    void lay(const Case& k) { lay(k.layout, k.drawOne, k.thoughtful, k.autoplay); }
    void click(MouseButton b, Point p) {
        TForm1->injectMouseMove(p.x, p.y);
        TForm1->injectMouseDown(b, p.x, p.y);
        run(20);
        TForm1->injectMouseUp(b, p.x, p.y);
        settle();
    }
    void drag(Point from, Point to) {
        TForm1->injectMouseMove(from.x, from.y);
        TForm1->injectMouseDown(MouseButton::Left, from.x, from.y);
        run(30);
        for (int i = 1; i <= 8; ++i) {
            TForm1->injectMouseMove(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
            run(16);
        }
        TForm1->injectMouseUp(MouseButton::Left, to.x, to.y);
        settle();
    }
    void byPointer(const Case& k) {
        switch (k.by) {
        case By::Drag: drag(centreOf(k.card), spotOf(k.pile)); break;
        case By::Click: click(MouseButton::Left, centreOf(k.card)); break;
        case By::Stock: click(MouseButton::Left, centreOf(topCard(STOCK))); break;
        case By::StockSpot: click(MouseButton::Left, {pileX[STOCK] + 61, pileY[STOCK] + 80 + TOOLBAR_HEIGHT}); break;
        case By::Nothing: break;
        }
        rest();  // the pointer's glow goes, as no key puts one there
    }
};

}  // namespace tablemoves
