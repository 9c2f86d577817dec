// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Winnable deals only": with the option on, New game deals the next shuffle of the program's own
// sequence that the solver has won in the mode of that game (every face-down card known to the
// solver: a player who could see every card can win it). A worker keeps that shuffle ready while
// the player plays, so the deal comes as fast as any other; it looks ahead on a copy of the game's
// generator and hands its find to the user-interface thread, which alone touches the table.
#include <cstdint>

extern uint8_t winnableOnly;      // the option in force
extern uint8_t nextWinnableOnly;  // the settings panel's choice, taken over by Apply

// UI thread. With the option on, makes sure the next winnable shuffle for the mode the next New
// game deals (nextThoughtful, nextDrawOne) is ready or being found; a search for another mode is
// ended first. Does nothing with the option off.
void prepareWinnableDeal();
// New game with the option on: shuffles the pack (reset by the caller) as shuffleDeck does, from the
// generator's state that gives the kept shuffle, so the game's generator ends past it. When none is
// ready for the mode, one is found now. False when none was found (the caller shuffles as usual).
bool takeWinnableShuffle();
// A shuffle is ready for the mode the next New game deals.
bool winnableDealReady();
// Ends a running search and drops what was found (the option switched off; shutdown).
void stopWinnableSearch();
// Tests: waits until a running search has ended; what it found is handed over at the event loop's
// next turn.
void finishWinnableSearch();
// Start values: option off, nothing ready, no search (a running one is ended and waited for).
void resetWinnableDealsState();
