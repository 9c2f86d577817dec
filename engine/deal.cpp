// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/deal.h"

#include <utility>

#include "engine/card_table.h"
#include "engine/random.h"

// Whole card records move, not only their faces. A rotation shifts each record down one slot, so
// card 1's record goes to slot 52. This is repeated 1 to 51 times, then random pairs of slots are
// swapped 1713 or more times.
void shuffleDeck() {
    const int rotations = Random(51) + 1;
    for (int r = 0; r < rotations; ++r) {
        const Card first = cardTable[1];
        for (int c = 1; c < 52; ++c) cardTable[c] = cardTable[c + 1];
        cardTable[52] = first;
    }
    const int exchanges = Random(1000) + 1713;
    for (int i = 0; i < exchanges; ++i) {
        const int a = Random(52) + 1;
        const int b = Random(52) + 1;
        std::swap(cardTable[a], cardTable[b]);
    }
}

// Column 1 takes card 25, column 2 cards 26..27, and so on until column 7 takes 46..52. Card 24
// ends on top of the stock.
void dealTableau() {
    for (int i = 1; i <= 24; ++i) {
        piles[STOCK][i] = uint8_t(i);
        cardTable[i].faceDown = 1;
        cardTable[i].pile = STOCK;
    }
    pileCount[STOCK] = 24;
    // Only the counts of the waste and foundation piles are zeroed; their old entries stay in
    // place.
    for (int p = WASTE; p <= FOUNDATION_4; ++p) pileCount[p] = 0;
    int c = 25;
    for (int k = 1; k <= 7; ++k) {
        const int col = COLUMN_1 + k - 1;
        for (int i = 1; i <= k; ++i, ++c) {
            piles[col][i] = uint8_t(c);
            cardTable[c].pile = uint8_t(col);
            cardTable[c].faceDown = (!thoughtful && i < k) ? 1 : 0;
        }
        pileCount[col] = uint8_t(k);
    }
}
