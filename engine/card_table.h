// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole state of a game: the card table, the fifteen piles, the move record, the shared flags
// and the options. Every part of the game reads and writes it directly; it is owned by the
// user-interface thread (the search works on its own copy, only its result flags cross threads).
// Arrays indexed from 1 are one larger and leave index 0 unused.
#include <atomic>
#include <cstdint>
#include <string>

struct Card {
    uint8_t face;      // 1..52: suit * 13 + rank
    uint8_t rank;      // 1 ace .. 13 king
    uint8_t suit;      // 0 diamonds, 1 clubs, 2 hearts, 3 spades; odd = black
    uint8_t faceDown;  // 1: the back is shown
    uint8_t layer;     // index of the card's sprite, also its place in the drawing order
    uint8_t pile;      // 0..14
};

enum Pile : uint8_t {
    STOCK = 0,
    WASTE = 1,
    WASTE_2 = 2,
    WASTE_3 = 3,
    FOUNDATION_1 = 4,
    FOUNDATION_2 = 5,
    FOUNDATION_3 = 6,
    FOUNDATION_4 = 7,
    COLUMN_1 = 8,
    COLUMN_2 = 9,
    COLUMN_3 = 10,
    COLUMN_4 = 11,
    COLUMN_5 = 12,
    COLUMN_6 = 13,
    COLUMN_7 = 14,
};
constexpr int PILE_COUNT = 15;

// A card number (1..52) and a pile number (0..14) where a call takes both: distinct types, so that
// swapping the two arguments does not compile. Made explicitly, CardNo(c) and PileNo(p) (a Pile name
// converts by itself); each reads back as its int.
struct CardNo {
    constexpr explicit CardNo(int n) : value(n) {}
    constexpr operator int() const { return value; }
    int value;
};
struct PileNo {
    constexpr explicit PileNo(int n) : value(n) {}
    constexpr PileNo(Pile p) : value(p) {}
    constexpr operator int() const { return value; }
    int value;
};
constexpr int NONE = 99;  // no card, no pile

inline bool isWastePile(int p) { return p >= WASTE && p <= WASTE_3; }
inline bool isFoundation(int p) { return p >= FOUNDATION_1 && p <= FOUNDATION_4; }
inline bool isColumn(int p) { return p >= COLUMN_1 && p <= COLUMN_7; }

// Card table, indexed by card number 1..52.
extern Card cardTable[53];
// Piles of card numbers, positions 1..pileCount[p] (1 = bottom).
extern uint8_t piles[PILE_COUNT][53];
extern uint8_t pileCount[PILE_COUNT];

// The move record.
extern uint8_t moveFrom;
extern uint8_t moveTo;
extern uint8_t moveCount;
extern uint8_t moveCards[17];

// Shared counters.
extern int32_t recycleCount;
extern int32_t scoreDelta;
extern int32_t lastMoveScore;

// Game-state flags.
extern uint8_t gameInProgress;
extern uint8_t busy;
extern uint8_t panelOpen;
extern uint8_t dragging;
extern int32_t pickedLayer;
extern int32_t dragX;
extern int32_t dragY;
extern uint8_t undoAvailable;
extern uint8_t replayAvailable;
extern std::atomic<bool> solverRunning;

// Variant and drawing mode: of the game on the table, chosen for the next game, shown in statistics.
extern uint8_t drawOne, nextDrawOne, statsDrawOne;
extern uint8_t thoughtful, nextThoughtful, statsThoughtful;

// Options.
extern uint8_t animation;
extern uint8_t autoplay;
extern uint8_t soundfx;
extern uint8_t shadow;
extern uint8_t deck, nextDeck;
extern uint8_t cardBack;
extern uint8_t showInfo;
extern uint8_t showTime;
extern uint8_t showScore;
extern uint8_t noMoreMoves, nextNoMoreMoves;

// Gives every value above its start value (start-up; tests start every case from it).
void resetModelState();

void resetCardTable();
void gatherToStock();
void raiseToTop(int c);
int cardOfLayer(int layer);
int topCard(int p);
int faceUpCount(int p);
// Pushes card c onto pile p: count + 1, the entry, and the card's pile.
void pushCard(int c, int p);
// The pile holding the one playable waste card (WASTE_3, else WASTE_2, else WASTE); NONE when all
// three are empty.
int wasteTopPile();

// What is wrong with the model of the table, or empty: every count at most 52, moveCount at most 16,
// every card in exactly one pile and named there by its record (the run being dragged counts in the
// pile it came from), the layers a permutation of 0..51.
std::string tableModelFault();
