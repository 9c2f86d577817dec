// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/card_table.h"

#include <cstring>
#include <string>

// Each pile holds up to 52 entries at positions 1..52. moveCards has room for 16 cards, the limit
// that tableModelFault checks.
Card cardTable[53];
uint8_t piles[PILE_COUNT][53];
uint8_t pileCount[PILE_COUNT];

uint8_t moveFrom;
uint8_t moveTo;
uint8_t moveCount;
uint8_t moveCards[17];

int32_t recycleCount;
int32_t scoreDelta;
int32_t lastMoveScore;

uint8_t gameInProgress;
uint8_t busy;
uint8_t panelOpen;
uint8_t dragging;
int32_t pickedLayer = -1;
int32_t dragX = -1;
int32_t dragY = -1;
uint8_t undoAvailable;
uint8_t replayAvailable;
std::atomic<bool> solverRunning{false};

uint8_t drawOne, nextDrawOne, statsDrawOne;
uint8_t thoughtful, nextThoughtful, statsThoughtful;

// These start values are set again in resetModelState, so a change here needs the same change
// there.
uint8_t animation = 1;
uint8_t autoplay = 1;
uint8_t soundfx = 1;
uint8_t shadow = 1;
uint8_t deck = 2, nextDeck = 2;
uint8_t cardBack = 1;
uint8_t showInfo = 1;
uint8_t showTime = 1;
uint8_t showScore = 1;
uint8_t noMoreMoves = 1, nextNoMoreMoves = 1;

// resetCardTable sets each card's pile to STOCK, and gatherToStock puts cards 1..52 on the stock.
// Together they leave the records and the piles in agreement.
void resetModelState() {
    resetCardTable();
    gatherToStock();
    moveFrom = moveTo = moveCount = 0;
    std::memset(moveCards, 0, sizeof moveCards);
    recycleCount = scoreDelta = lastMoveScore = 0;
    gameInProgress = busy = panelOpen = dragging = 0;
    pickedLayer = dragX = dragY = -1;
    undoAvailable = replayAvailable = 0;
    solverRunning = false;
    drawOne = nextDrawOne = statsDrawOne = 0;
    thoughtful = nextThoughtful = statsThoughtful = 0;
    animation = autoplay = soundfx = shadow = 1;
    deck = nextDeck = 2;
    cardBack = 1;
    showInfo = showTime = showScore = 1;
    noMoreMoves = nextNoMoreMoves = 1;
}

void resetCardTable() {
    for (int c = 1; c <= 52; ++c) {
        Card& k = cardTable[c];
        k.face = uint8_t(c);
        // Worked example: card 14 gets rank 1 and suit 1; card 52 gets rank 13 and suit 3. Layer c
        // - 1 makes the layers 0..51 a permutation.
        k.rank = uint8_t((c - 1) % 13 + 1);
        k.suit = uint8_t((c - 1) / 13);
        k.faceDown = 1;
        k.layer = uint8_t(c - 1);
        k.pile = STOCK;
    }
}

void gatherToStock() {
    for (int p = 0; p < PILE_COUNT; ++p) {
        std::memset(piles[p], 0, sizeof piles[p]);
        pileCount[p] = 0;
    }
    // Card 1 is at the bottom of the stock and card 52 on top.
    for (int c = 1; c <= 52; ++c) piles[STOCK][c] = uint8_t(c);
    pileCount[STOCK] = 52;
}

// Every card above c's old layer moves down one, closing the gap, and c takes 51, so the layers
// stay a permutation. Worked example: from layer 10, the cards on 11..51 become 10..50. A card
// already on 51 shifts nothing.
void raiseToTop(int c) {
    const int from = cardTable[c].layer;
    if (from <= 50)
        for (int k = 1; k <= 52; ++k)
            if (cardTable[k].layer > from) --cardTable[k].layer;
    cardTable[c].layer = 51;
}

// A linear scan; NONE when no card has that layer.
int cardOfLayer(int layer) {
    for (int c = 1; c <= 52; ++c)
        if (cardTable[c].layer == layer) return c;
    return NONE;
}

// Callers check pileCount first. On an empty pile this reads the unused entry at index 0.
int topCard(int p) { return piles[p][pileCount[p]]; }

// Counts the face-up cards anywhere in a column, not only the run at its top; a pile that is not a
// column gives 0.
int faceUpCount(int p) {
    if (!isColumn(p)) return 0;
    int n = 0;
    for (int i = 1; i <= pileCount[p]; ++i)
        if (cardTable[piles[p][i]].faceDown == 0) ++n;
    return n;
}

// Nothing is removed from the card's former pile, so callers lower that pile's count themselves.
void pushCard(int c, int p) {
    ++pileCount[p];
    piles[p][pileCount[p]] = uint8_t(c);
    cardTable[c].pile = uint8_t(p);
}

int wasteTopPile() {
    if (pileCount[WASTE_3] > 0) return WASTE_3;
    if (pileCount[WASTE_2] > 0) return WASTE_2;
    if (pileCount[WASTE] > 0) return WASTE;
    return NONE;
}

std::string tableModelFault() {
    using std::to_string;
    for (int p = 0; p < PILE_COUNT; ++p)
        if (pileCount[p] > 52) return "pile " + to_string(p) + " counts " + to_string(pileCount[p]) + " cards";
    // Checked before moveCards[1..moveCount] is read, so that loop stays inside the 17 entries.
    if (moveCount > 16) return "the move record holds " + to_string(moveCount) + " cards";
    // Where each card lies; a run being dragged is off its pile's count, in the move record.
    int seen[53] = {}, pileOf[53] = {};
    auto place = [&](int c, int p) -> std::string {
        // Card numbers outside 1..52 are rejected before they are used to index seen and pileOf.
        if (c < 1 || c > 52) return "pile " + to_string(p) + " holds card number " + to_string(c);
        ++seen[c];
        pileOf[c] = p;
        return "";
    };
    for (int p = 0; p < PILE_COUNT; ++p)
        for (int i = 1; i <= pileCount[p]; ++i)
            if (std::string f = place(piles[p][i], p); !f.empty()) return f;
    if (dragging)
        for (int i = 1; i <= moveCount; ++i)
            if (std::string f = place(moveCards[i], moveFrom); !f.empty()) return f;
    // The first fault found is returned: a card in two places, then a card in no pile, then a
    // record naming the wrong pile.
    for (int c = 1; c <= 52; ++c) {
        if (seen[c] > 1) return "card " + to_string(c) + " lies in two places";
        if (seen[c] == 0) return "card " + to_string(c) + " lies in no pile";
        if (cardTable[c].pile != pileOf[c])
            return "card " + to_string(c) + " lies in pile " + to_string(pileOf[c]) + " but its record names pile " +
                   to_string(cardTable[c].pile);
    }
    bool layerUsed[52] = {};
    for (int c = 1; c <= 52; ++c) {
        const int l = cardTable[c].layer;
        // The range test runs before layerUsed is indexed. With 52 cards and no repeated layer in
        // 0..51, every layer is used once.
        if (l > 51 || layerUsed[l])
            return "card " + to_string(c) + " has layer " + to_string(l) + ", taken or out of range";
        layerUsed[l] = true;
    }
    return "";
}
