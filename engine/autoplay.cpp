// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/autoplay.h"

#include "engine/card_table.h"
#include "engine/rules.h"
#include "engine/scoring.h"
#include "engine/table_show.h"
#include "engine/undo.h"

namespace {

// The pauses in milliseconds: between rounds of a cascade, after each column top is turned up,
// before an ace goes up, and before any other card goes up.
constexpr int CASCADE_PAUSE_MS = 100;
constexpr int TURN_PAUSE_MS = 100;
constexpr int ACE_PAUSE_MS = 150;
constexpr int CARD_PAUSE_MS = 50;

}  // namespace

// The turn-ups come before each sweep so that a newly turned card can go up in the same round. The
// loop ends when a sweep sends nothing. The option is read again after each pause, so a cascade
// stops once it is off.
void autoPlay() {
    if (!autoplay) return;
    busy = 1;
    // A card sent up may uncover a face-down card, and a card turned up may fit a foundation.
    while (true) {
        turnUpColumns();
        if (!sweepToFoundations()) break;
        tableShow().delay(CASCADE_PAUSE_MS);
        if (!autoplay) break;
    }
    busy = 0;
}

// Only the top card of each non-empty column is looked at, so each column turns up at most one
// card per call.
bool turnUpColumns() {
    bool turned = false;
    for (int col = COLUMN_1; col <= COLUMN_7; ++col) {
        if (pileCount[col] == 0) continue;
        const int c = topCard(col);
        if (!cardTable[c].faceDown) continue;
        turnUpColumnTop(c, TURN_PAUSE_MS);
        turned = true;
    }
    return turned;
}

// The waste piles come first, lowest to highest. If WASTE_3 sends its card, WASTE_2 was already
// passed over in this pass, so its card is sent in the next pass that sweepToFoundations runs.
bool sweepPass() {
    static constexpr int ORDER[] = {WASTE, WASTE_2, WASTE_3, COLUMN_1, COLUMN_2, COLUMN_3,
                                    COLUMN_4, COLUMN_5, COLUMN_6, COLUMN_7};
    bool sent = false;
    for (int p : ORDER) {
        moveFrom = uint8_t(p);
        if (sendToFoundation(p)) {
            restartSearch(p);
            sent = true;
        }
    }
    return sent;
}

bool sweepToFoundations() {
    bool sent = false;
    while (sweepPass()) sent = true;
    return sent;
}

// The move record (from, one card, the card itself) is filled in before a foundation is chosen.
// When no foundation takes the card, false is returned and the record stays filled.
bool sendToFoundation(int p) {
    if (pileCount[p] == 0) return false;
    const int c = topCard(p);
    if (cardTable[c].faceDown) return false;
    // Only the top of the waste may move.
    if ((p == WASTE && pileCount[WASTE_2] > 0) || (p == WASTE_2 && pileCount[WASTE_3] > 0)) return false;
    moveFrom = uint8_t(p);
    moveCount = 1;
    moveCards[1] = uint8_t(c);
    const int f = chooseFoundation(c);
    if (f == NONE) return false;
    moveTo = uint8_t(f);
    const bool ace = cardTable[c].rank == 1;
    // The pause comes before the move, so an ace waits 150 ms and any other card 50 ms. After the
    // move the undo snapshot is taken, and then the score is recorded.
    tableShow().delay(ace ? ACE_PAUSE_MS : CARD_PAUSE_MS);
    performRecordedMove();
    takeUndoSnapshot();
    lastMoveScore = scoreEvent(ScoreEvent::AutoToFoundation);
    return true;
}
