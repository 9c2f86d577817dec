// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "No More Moves": the background search that decides whether the game is stuck, and the picture
// `nmm` that says so. While the stock or the waste holds cards, the waste-card search (BMDThread2)
// asks whether the playable waste card can be made playable or a face-down card uncovered; the
// verdicts are collected per card in the cycle list, and when every card the stock can still bring
// up is stuck, the game is. With the stock and waste empty, the endgame search (BMDThread1) asks
// whether the game can be won or a face-down card uncovered. At most one search runs at a time
// (`solverRunning`); each works on its own copy of the table, and only the user-interface thread
// shows or hides `nmm`.
#include <atomic>
#include <cstdint>
#include <functional>

#include "engine/card_table.h"
#include "engine/solver_search.h"
#include "platform/worker.h"

// One card of the stock-and-waste cycle and what the waste-card search found for it.
struct CycleEntry {
    uint8_t card;      // card number, 0 = empty entry
    uint8_t examined;  // 1: a waste-card search has finished for this card
    uint8_t stuck;     // 1: that search found the card stuck
};
// Entries 1..n are used, with no gaps; the order in which the stock would bring the cards up.
extern CycleEntry cycleList[53];

extern uint8_t searchCard;                     // the waste card the last waste-card search examined
extern std::atomic<uint8_t> searchResult;      // its verdict: 1 stuck, 0 not stuck or timed out
extern std::atomic<uint8_t> searchResultReady; // a verdict has come in and is not yet recorded
extern SearchCopy searchCopy;                  // taken by startSearch; the running worker's alone

extern plat::Worker BMDThread1;  // the endgame search
extern plat::Worker BMDThread2;  // the waste-card search

constexpr double WASTE_CARD_LIMIT = 6.88;  // seconds
constexpr double ENDGAME_LIMIT = 6.77;

// The search on `searchCopy` with the module's state store: 1 stuck, 0 goal reached, limit
// passed, memory bound reached or refused, or the worker told to end. The worker, if given, is
// paused and stopped at its checkpoint before each state is expanded, every few thousand keys
// while the table grows and after each chunk of keys the store gives back. Once it has its
// verdict the store gives all its memory back, also after a stuck verdict.
int runSearch(SearchGoal goal, double limitSeconds, plat::Worker* worker = nullptr);
// What the last runSearch did (levels, states, end); read it when no search runs.
const SearchStats& lastSearchStats();
// States held in the store and the memory it holds now (both 0 when no search runs).
size_t storedStateCount();
size_t searchStoreBytes();

void buildCycleList();                  // does nothing when noMoreMoves is clear
void startSearch();                     // UI thread; returns at once when a search runs
bool recordSearchResult(int card, int stuck);
void pauseSearch();                     // both do nothing unless solverRunning
void resumeSearch();
void stopSearch();                      // shutdown: resume if suspended and tell the running worker to end; no wait
void clearSearchResult();               // searchResultReady = 0, searchResult = 0
void hideNoMoreMoves();                 // hides nmm (New game, replay, win, option off)
// Undo: the table went back to where verdicts found since may not hold. Hides nmm and drops the
// verdicts not yet recorded: one waiting in searchResultReady and one a running search will bring.
// Starts no search.
void invalidateSearchVerdict();
// The UI installs this; it shows (true) or hides (false) the nmm picture. Always called on the UI
// thread: startSearch calls it directly; the endgame worker's verdict goes through plat::postToUi.
void setNoMoreMovesHook(std::function<void(bool visible)> hook);
// Start-up values: solverRunning, searchResultReady, searchResult, searchCard 0; lists empty.
// A worker still running is stopped and waited for first.
void resetSolverState();
// Waits until both workers have ended (tests; the game itself never waits on a thread).
void joinSearchWorkers();
// Tests: the next search started waits at its first checkpoint, as if paused at once, until
// resumeSearch; so a test can hold a search before it has done anything.
void holdNextSearch();
