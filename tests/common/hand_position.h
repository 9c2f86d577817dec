// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Positions laid out by hand for the engine's and the view's tests: the model part only.
#include <vector>

#include "engine/card_table.h"

namespace handpos {

enum Suit { D = 0, C = 1, H = 2, S = 3 };
// Card number of a card in pack order (after resetCardTable card number = face).
constexpr int card(int rank, Suit suit) { return suit * 13 + rank; }

// One pile of a hand-made position: its cards bottom first, the lowest `down` of them face down.
struct PileSpec {
    int pile;
    std::vector<int> cards;
    int down = 0;
};

// The listed piles get their cards, every other card lies face down on the stock in card-number
// order. Card records keep their faces; only piles, counts, `pile` and `faceDown` change.
inline void layPiles(const std::vector<PileSpec>& layout) {
    std::vector<bool> placed(53, false);
    for (int p = 0; p < PILE_COUNT; ++p) pileCount[p] = 0;
    for (const PileSpec& s : layout)
        for (int c : s.cards) placed[size_t(c)] = true;
    for (int c = 1; c <= 52; ++c)
        if (!placed[size_t(c)]) {
            pushCard(c, STOCK);
            cardTable[c].faceDown = 1;
        }
    for (const PileSpec& s : layout)
        for (size_t i = 0; i < s.cards.size(); ++i) {
            pushCard(s.cards[i], s.pile);
            cardTable[s.cards[i]].faceDown = int(i) < s.down ? 1 : 0;
        }
}

}  // namespace handpos
