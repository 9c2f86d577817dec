// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/undo.h"

#include <cstring>

#include "engine/card_table.h"
#include "engine/scoring.h"
#include "engine/solver.h"
#include "engine/table_show.h"

uint8_t undoCount;
uint8_t undoFrom;
uint8_t undoTo;
uint8_t undoCards[17];

namespace {

// Points one undo takes off the win bonus; a bonus below 75 is left untouched rather than going
// negative.
constexpr int32_t UNDO_CHARGE = 75;

// Card c goes back on top of the stock, face down, its back shown on the stock's spot.
void returnToStock(int c) {
    pushCard(c, STOCK);
    cardTable[c].faceDown = 1;
    tableShow().putOnStock(c);
}

void undoDraw() {
    if (drawOne) {
        --pileCount[WASTE];
        returnToStock(undoCards[1]);
        tableShow().layoutStock();
        tableShow().layoutWaste();
        return;
    }
    // The cards a draw gathered from WASTE_2 and WASTE_3 into WASTE stay there.
    for (int n = undoCount; n >= 1; --n) {
        // Card n of a draw lies on the nth waste spot; for a three-card draw, card 3 leaves
        // WASTE_3 first and card 1 last, so the first card drawn ends back on top of the stock.
        const int p = n == 3 ? WASTE_3 : n == 2 ? WASTE_2 : WASTE;
        --pileCount[p];
        returnToStock(undoCards[n]);
        if (p == WASTE)
            tableShow().layoutWaste();
        else
            tableShow().placeWasteCard(p);
    }
    tableShow().layoutStock();
}

// The card goes back face up onto the waste spot it left, the target pile is refitted and laid
// out, and then buildCycleList and startSearch run on the restored table.
void undoWasteCard() {
    tableShow().playSound(Sound::turn);
    const int c = undoCards[1];
    --pileCount[undoTo];
    pushCard(c, undoFrom);
    cardTable[c].faceDown = 0;
    tableShow().glideFaceUp(PileNo(undoFrom), CardNo(c));
    if (undoFrom == WASTE)
        tableShow().layoutWaste();
    else
        tableShow().placeWasteCard(undoFrom);
    tableShow().fitColumn(undoTo);
    tableShow().layoutPile(undoTo);
    buildCycleList();
    startSearch();
}

// Card by card, bottom card first, each with its own sound and glide.
void undoBetweenPiles() {
    // Bottom card first: each push lands on top of undoFrom, so the run comes back in its original
    // order.
    for (int i = 1; i <= undoCount; ++i) {
        tableShow().playSound(Sound::turn);
        const int c = undoCards[i];
        --pileCount[undoTo];
        pushCard(c, undoFrom);
        cardTable[c].faceDown = 0;
        tableShow().glideToPile(CardNo(c), PileNo(undoFrom));
    }
    tableShow().fitColumn(undoFrom);
    tableShow().fitColumn(undoTo);
    tableShow().layoutPile(undoTo);
    tableShow().layoutPile(undoFrom);
}

}  // namespace

void takeUndoSnapshot() {
    undoAvailable = 1;
    undoCount = moveCount;
    undoFrom = moveFrom;
    undoTo = moveTo;
    // Entries 1..16 at most; entry 0 of undoCards is never used.
    for (int i = 1; i <= moveCount && i <= 16; ++i) undoCards[i] = moveCards[i];
}

void undoLastMove() {
    // busy stays set while the cards go back, so a second Undo arriving meanwhile is refused here.
    if (panelOpen || busy || dragging || !gameInProgress || !undoAvailable || undoCount == 0) return;
    busy = 1;
    if (winBonus >= UNDO_CHARGE) winBonus -= UNDO_CHARGE;
    tableShow().removeHighlight();
    invalidateSearchVerdict();  // the search judged the table before the move came back
    const bool toTable = isFoundation(undoTo) || isColumn(undoTo);
    if (undoFrom == STOCK && undoTo == WASTE)
        undoDraw();
    else if (isWastePile(undoFrom) && toTable)
        undoWasteCard();
    else if ((isFoundation(undoFrom) || isColumn(undoFrom)) && toTable)
        undoBetweenPiles();
    // The record serves once: another Undo is refused until takeUndoSnapshot arms it again.
    undoAvailable = 0;
    undoCount = 0;
    scoreEvent(ScoreEvent::Undo);
    lastMoveScore = 0;
    busy = 0;
    tableShow().refreshHover();
}

void resetUndoState() {
    undoCount = undoFrom = undoTo = 0;
    std::memset(undoCards, 0, sizeof undoCards);
}
