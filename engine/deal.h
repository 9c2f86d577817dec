// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The model side of starting a game: the shuffle and the deal into the stock and the seven columns.

void shuffleDeck();
// The pack as it lies in cardTable: cards 1..24 face down on the stock, cards 25..52 into the columns
// (column k takes k cards, all face up in Thoughtful, only the top one in Klondike).
void dealTableau();
