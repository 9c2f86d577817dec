// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rules.h"

#include "engine/autoplay.h"
#include "engine/card_table.h"
#include "engine/scoring.h"
#include "engine/solver.h"
#include "engine/table_show.h"
#include "engine/undo.h"

namespace {

// Position of card c in pile p, searching from the top; 0 when it is not there.
int positionInPile(int c, int p) {
    for (int i = pileCount[p]; i >= 1; --i)
        if (piles[p][i] == c) return i;
    return 0;
}

bool alternateColours(int a, int b) { return (cardTable[a].suit + cardTable[b].suit) % 2 == 1; }

// b may lie on a: one rank lower and of the other colour.
bool buildsDownOn(int b, int a) { return cardTable[a].rank == cardTable[b].rank + 1 && alternateColours(a, b); }

void endAction() {
    pickedLayer = -1;
    busy = 0;
}

// Takes the top card of the stock and turns it onto waste pile p, as one card of a draw.
void drawCardTo(int p) {
    tableShow().playSound(Sound::turn);
    const int c = topCard(STOCK);
    moveCards[++moveCount] = uint8_t(c);
    --pileCount[STOCK];
    pushCard(c, p);
    cardTable[c].faceDown = 0;
    tableShow().flipToPile(PileNo(p), CardNo(c));
    tableShow().layoutStock();
    if (p == WASTE)
        tableShow().layoutWaste();
    else
        tableShow().placeWasteCard(p);
}

// The end of a draw: the search goes on with the same stock and waste order.
void finishDraw() {
    startSearch();
    lastMoveScore = 0;
    takeUndoSnapshot();
    endAction();
    followUps();
}

void drawOneCard() {
    moveCount = 0;
    moveFrom = STOCK;
    moveTo = WASTE;
    drawCardTo(WASTE);
    finishDraw();
}

void drawThreeCards() {
    moveCount = 0;
    // The previous draw's second and third cards join the waste, in their order.
    for (int p : {WASTE_2, WASTE_3}) {
        if (pileCount[p] > 0) {
            pushCard(piles[p][1], WASTE);
            pileCount[p] = 0;
        }
    }
    if (animation) tableShow().layoutWaste();  // the gathering shows before the new cards fly
    moveFrom = STOCK;
    moveTo = WASTE;
    drawCardTo(WASTE);
    if (pileCount[STOCK] > 0) drawCardTo(WASTE_2);
    if (pileCount[STOCK] > 0) drawCardTo(WASTE_3);
    finishDraw();
}

// Right button on a top card that is not on a foundation.
void sendTopCardUp(int c) {
    moveCount = 1;
    moveCards[1] = uint8_t(c);
    moveTo = uint8_t(chooseFoundation(c));
    if (cardTable[c].rank == 1) {
        performRecordedMove();
        pickedLayer = -1;
        lastMoveScore = scoreEvent(ScoreEvent::SentToFoundation);
        takeUndoSnapshot();
        restartSearch();
        sweepToFoundations();
        busy = 0;
        tableShow().playSound(Sound::click_card);
    } else if (moveTo != NONE) {
        // The sweep rewrites the move record, so the search restart keeps this move's own source.
        const int from = moveFrom;
        tableShow().playSound(Sound::click_card);
        performRecordedMove();
        takeUndoSnapshot();
        lastMoveScore = scoreEvent(ScoreEvent::SentToFoundation);
        sweepToFoundations();
        restartSearch(from);
        endAction();
    } else {
        endAction();
    }
    followUps();
}

void pressFaceDown(int c) {
    const int p = cardTable[c].pile;
    if (isColumn(p)) {
        if (pileCount[p] > 0 && topCard(p) == c) turnUpColumnTop(c, 0);
        endAction();
        followUps();
        return;
    }
    if (p != STOCK || pileCount[STOCK] == 0 || topCard(STOCK) != c) {
        endAction();
        return;
    }
    if (drawOne)
        drawOneCard();
    else
        drawThreeCards();
}

void pressFaceUp(int c, plat::MouseButton button) {
    moveFrom = cardTable[c].pile;
    const int pos = positionInPile(c, moveFrom);
    if (pileCount[moveFrom] == 0 || pos == 0 || (thoughtful && !isValidRun(c))) {
        endAction();
        return;
    }
    const bool isTop = pos == pileCount[moveFrom];
    if (moveFrom >= WASTE && moveFrom <= FOUNDATION_4) {
        // Only the top of the waste and the top of a foundation move.
        const bool covered = (moveFrom == WASTE && pileCount[WASTE_2] > 0) ||
                             (moveFrom == WASTE_2 && pileCount[WASTE_3] > 0);
        if (!isTop || covered) {
            endAction();
            return;
        }
    }
    switch (button) {
        case plat::MouseButton::Right:
            if (isTop && !isFoundation(moveFrom))
                sendTopCardUp(c);
            else
                busy = 0;
            return;
        case plat::MouseButton::Left: {
            const int n = pileCount[moveFrom] - pos + 1;
            if (!canLiftRun(c, n)) {
                endAction();
                return;
            }
            moveCount = uint8_t(n);
            for (int i = 1; i <= n; ++i) moveCards[i] = piles[moveFrom][pos + i - 1];
            pileCount[moveFrom] = uint8_t(pileCount[moveFrom] - n);
            dragging = 1;
            return;
        }
        default:
            busy = 0;
            return;
    }
}

}  // namespace

bool isValidRun(int c) {
    if (!thoughtful) return false;
    const int p = cardTable[c].pile;
    int pos = positionInPile(c, p);
    if (pos == 0) pos = 1;
    for (int i = pileCount[p]; i > pos; --i)
        if (!buildsDownOn(piles[p][i], piles[p][i - 1])) return false;
    return true;
}

bool canLiftRun(int c, int n) {
    // No legal run is longer than 16 cards, and the move record has room for no more.
    return !cardTable[c].faceDown && (!thoughtful || isValidRun(c)) && n <= 16;
}

bool canDrop(int t) { return canDropRun(moveCards[1], moveCount, t); }

bool canDropRun(int b, int count, int t) {
    if (count == 0 || b < 1 || b > 52 || !(isFoundation(t) || isColumn(t))) return false;
    const Card& card = cardTable[b];
    if (isFoundation(t)) {
        if (count != 1) return false;
        if (pileCount[t] == 0) return card.rank == 1;
        const Card& top = cardTable[topCard(t)];
        return top.suit == card.suit && top.rank + 1 == card.rank;
    }
    if (pileCount[t] == 0) return card.rank == 13;
    const int top = topCard(t);
    return cardTable[top].faceDown == 0 && buildsDownOn(b, top);
}

int chooseFoundation(int c) {
    const Card& card = cardTable[c];
    if (card.rank == 1) {
        // The placeholders show hearts, spades, diamonds, clubs from left to right.
        static constexpr int PREFERRED[4] = {FOUNDATION_3, FOUNDATION_4, FOUNDATION_1, FOUNDATION_2};
        const int preferred = PREFERRED[card.suit & 3];
        if (pileCount[preferred] == 0) return preferred;
        for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f)
            if (pileCount[f] == 0) return f;
        return NONE;
    }
    int found = NONE;
    for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f) {
        if (pileCount[f] == 0) continue;
        const Card& top = cardTable[topCard(f)];
        if (top.suit == card.suit && top.rank + 1 == card.rank) found = f;
    }
    return found;
}

void performRecordedMove() {
    tableShow().playSound(Sound::up);
    const int c = moveCards[1];
    --pileCount[moveFrom];
    pushCard(c, moveTo);
    cardTable[c].faceDown = 0;
    tableShow().glideToPile(CardNo(c), PileNo(moveTo));
    tableShow().relayoutMove();
}

void performRecordedRun() {
    if (moveCount == 0) return;
    tableShow().playSound(Sound::up);
    for (int i = 1; i <= moveCount; ++i) {
        const int c = moveCards[i];
        --pileCount[moveFrom];
        pushCard(c, moveTo);
        cardTable[c].faceDown = 0;
        tableShow().glideToPile(CardNo(c), PileNo(moveTo));
    }
    tableShow().relayoutMove();
}

void turnUpColumnTop(int c, int pauseMs) {
    cardTable[c].faceDown = 0;
    tableShow().playSound(Sound::turn);
    if (pauseMs > 0) tableShow().delay(pauseMs);
    tableShow().flipInPlace(c);
    undoAvailable = 0;
    scoreEvent(ScoreEvent::CardTurnedUp);
}

void pressCard(int c, plat::MouseButton button) {
    if (c < 1 || c > 52) {
        endAction();
        return;
    }
    if (cardTable[c].faceDown)
        pressFaceDown(c);
    else
        pressFaceUp(c, button);
}

void recycleWaste() {
    if (pileCount[WASTE] == 0 && pileCount[WASTE_2] == 0 && pileCount[WASTE_3] == 0) {
        tableShow().playSound(Sound::err);
        endAction();
        return;
    }
    tableShow().playSound(Sound::click_card);
    // The card drawn last goes to the bottom, so the next pass draws in the same order.
    pileCount[STOCK] = 0;
    auto toStock = [](int c) {
        pushCard(c, STOCK);
        cardTable[c].faceDown = 1;
    };
    if (pileCount[WASTE_3] > 0) toStock(piles[WASTE_3][1]);
    if (pileCount[WASTE_2] > 0) toStock(piles[WASTE_2][1]);
    for (int i = pileCount[WASTE]; i >= 1; --i) toStock(piles[WASTE][i]);
    pileCount[WASTE] = pileCount[WASTE_2] = pileCount[WASTE_3] = 0;
    tableShow().layoutStock();
    undoAvailable = 0;
    ++recycleCount;
    scoreEvent(ScoreEvent::WasteTurnedBack);
    refreshScore();
    endAction();
}

void completeDrop(int t) {
    if (t == NONE) {
        for (int i = 1; i <= moveCount; ++i) pushCard(moveCards[i], moveFrom);
        moveTo = moveFrom;
    } else {
        for (int i = 1; i <= moveCount; ++i) pushCard(moveCards[i], t);
        moveTo = uint8_t(t);
        tableShow().relayoutMove();
        takeUndoSnapshot();
        const int32_t points = scoreEvent(dropScoreEvent(moveFrom, t));
        refreshScore();
        lastMoveScore = points;
        restartSearch();
    }
    endAction();
    followUps();
}

void restartSearch() { restartSearch(moveFrom); }

void restartSearch(int from) {
    if (from < FOUNDATION_1) buildCycleList();
    startSearch();
}

void followUps() {
    autoPlay();
    tableShow().refreshHover();
}
