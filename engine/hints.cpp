// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hints.h"

#include "engine/autoplay.h"
#include "engine/card_table.h"
#include "engine/rules.h"
#include "engine/scoring.h"
#include "engine/solver.h"
#include "engine/table_show.h"
#include "engine/undo.h"

namespace {

constexpr int KING = 13;
constexpr int WASTE_KING_PAUSE_MS = 150;
constexpr int MOVE_PAUSE_MS = 50;
constexpr int NOTHING_PAUSE_MS = 50;

bool isKing(int c) { return cardTable[c].rank == KING; }

// c fits on the column: its top card is face up, one rank higher and of the other colour.
bool fitsOn(int c, int col) {
    if (pileCount[col] == 0) return false;
    const Card& top = cardTable[topCard(col)];
    return !top.faceDown && top.rank == cardTable[c].rank + 1 && (top.suit + cardTable[c].suit) % 2 == 1;
}

// The last column, left to right, other than `except`, that takes c: empty for a king (kings go
// only to empty columns), fitting otherwise. NONE when there is none.
int highestColumnFor(int c, int except) {
    int found = NONE;
    for (int col = COLUMN_1; col <= COLUMN_7; ++col) {
        if (col == except) continue;
        if (isKing(c) ? pileCount[col] == 0 : fitsOn(c, col)) found = col;
    }
    return found;
}

int lowestEmptyColumn() {
    for (int col = COLUMN_1; col <= COLUMN_7; ++col)
        if (pileCount[col] == 0) return col;
    return NONE;
}

// The move record holds one card c from moveFrom.
void recordCard(int c) {
    moveCount = 1;
    moveCards[1] = uint8_t(c);
}

// The move record holds the k cards of column s from position `from` up.
void recordRun(int s, int from, int k) {
    moveCount = uint8_t(k);
    for (int i = 1; i <= k; ++i) moveCards[i] = piles[s][from + i - 1];
}

// Carries out the recorded move onto `to` as a hint's move.
bool makeMove(int to, int pauseMs) {
    moveTo = uint8_t(to);
    tableShow().delay(pauseMs);
    if (moveCount == 1)
        performRecordedMove();
    else
        performRecordedRun();
    takeUndoSnapshot();
    lastMoveScore = scoreEvent(ScoreEvent::HintMove);
    return true;
}

// Position of the lowest face-up card of column s and how many there are from it up (0 when the
// top card is face down or the column is empty).
int faceUpRun(int s, int& from) {
    const int count = pileCount[s];
    if (count == 0 || cardTable[topCard(s)].faceDown) return 0;
    const int n = faceUpCount(s);
    from = count - n + 1;
    return n;
}

// A run of more cards than the move record holds can be no legal run.
constexpr int LONGEST_RUN = 16;

}  // namespace

bool tryWasteToColumn(int p) {
    moveFrom = uint8_t(p);
    if (pileCount[p] == 0) return false;
    if ((p == WASTE && pileCount[WASTE_2] > 0) || (p == WASTE_2 && pileCount[WASTE_3] > 0)) return false;
    const int c = topCard(p);
    recordCard(c);
    if (isKing(c)) {
        const int to = lowestEmptyColumn();
        return to != NONE && makeMove(to, WASTE_KING_PAUSE_MS);
    }
    if (cardTable[c].rank == 1) return false;  // aces go up with the sweep
    const int to = highestColumnFor(c, NONE);
    return to != NONE && makeMove(to, MOVE_PAUSE_MS);
}

bool tryTopCardMove(int s) {
    moveFrom = uint8_t(s);
    if (pileCount[s] == 0) return false;
    const int x = topCard(s);
    if (cardTable[x].faceDown) return false;
    recordCard(x);
    if (isKing(x) && pileCount[s] == 1) return false;
    // Also when x already lies on a card that fits: repeated hints may send it back and forth.
    const int to = highestColumnFor(x, s);
    return to != NONE && makeMove(to, MOVE_PAUSE_MS);
}

bool tryWholeRunMove(int s) {
    moveFrom = uint8_t(s);
    int from = 0;
    const int n = faceUpRun(s, from);
    if (n <= 1) return false;
    const int b = piles[s][from];
    if (isKing(b) && n == pileCount[s]) return false;  // the king already lies at the bottom
    if (thoughtful && !isValidRun(b)) return false;
    if (n > LONGEST_RUN) return false;
    recordRun(s, from, n);
    const int to = highestColumnFor(b, s);
    return to != NONE && makeMove(to, MOVE_PAUSE_MS);
}

bool tryPartialRunMove(int s) {
    moveFrom = uint8_t(s);
    int from = 0;
    const int n = faceUpRun(s, from);
    if (n <= 2) return false;
    const int count = pileCount[s];
    for (int k = n - 1; k >= 2; --k) {
        const int at = count - k + 1;
        const int b = piles[s][at];
        if (k > LONGEST_RUN || (thoughtful && !isValidRun(b))) continue;
        recordRun(s, at, k);
        const int to = highestColumnFor(b, s);
        if (to != NONE) return makeMove(to, MOVE_PAUSE_MS);
    }
    return false;
}

bool tryFoundationToColumn(int f) {
    moveFrom = uint8_t(f);
    if (pileCount[f] == 0) return false;
    const int c = topCard(f);
    recordCard(c);
    if (cardTable[c].rank == 1) return false;
    const int to = highestColumnFor(c, NONE);
    return to != NONE && makeMove(to, MOVE_PAUSE_MS);
}

bool findHintMove() {
    bool moved = false;
    for (int p = WASTE; p <= WASTE_3 && !moved; ++p)
        if (tryWasteToColumn(p)) {
            buildCycleList();
            moved = true;
        }
    // Klondike prefers the moves that uncover a face-down card.
    auto uncoversByTopCard = [](int s) {
        return pileCount[s] >= 2 && cardTable[piles[s][pileCount[s] - 1]].faceDown;
    };
    auto uncoversByWholeRun = [](int s) { return pileCount[s] >= 3 && cardTable[piles[s][1]].faceDown; };
    for (int s = COLUMN_1; s <= COLUMN_7 && !moved && !thoughtful; ++s)
        moved = uncoversByTopCard(s) && tryTopCardMove(s);
    for (int s = COLUMN_1; s <= COLUMN_7 && !moved; ++s) moved = tryTopCardMove(s);
    for (int s = COLUMN_1; s <= COLUMN_7 && !moved && !thoughtful; ++s)
        moved = uncoversByWholeRun(s) && tryWholeRunMove(s);
    for (int s = COLUMN_1; s <= COLUMN_7 && !moved; ++s) moved = tryWholeRunMove(s);
    for (int s = COLUMN_1; s <= COLUMN_7 && !moved; ++s) moved = tryPartialRunMove(s);
    for (int f = FOUNDATION_1; f <= FOUNDATION_4 && !moved; ++f) moved = tryFoundationToColumn(f);
    if (moved) startSearch();
    return moved;
}

void giveHint() {
    if (panelOpen || busy || dragging || !gameInProgress || tableShow().dealRunning()) return;
    busy = 1;
    tableShow().removeHighlight();
    if (turnUpColumns()) {
        busy = 0;
        tableShow().refreshHover();
        return;
    }
    if (sweepToFoundations() || findHintMove()) {
        busy = 0;
        autoPlay();
        tableShow().refreshHover();
        return;
    }
    tableShow().delay(NOTHING_PAUSE_MS);
    tableShow().playSound(Sound::err);
    busy = 0;
}
