// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the search's tests: laying out the live table from short card texts, loading a
// search copy into the live table, and waiting for the search workers the way the game's
// user-interface thread does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/solver_search.h"
#include "tests/support/search_corpus.h"

// Card number of a face written like "AH", "TD", "9C", "KS" (rank A 2..9 T J Q K, suit D C H S).
// On a table fresh from resetCardTable, card number and face are the same.
int cardOf(const std::string& text);

struct PileLayout {
    int pile;
    std::string cards;  // bottom first, separated by spaces
};

// Lays out the live table for a game in progress: every pile emptied, then the cards given;
// "#" before a card lays it face down, "AH-QH" lays the ace to the queen of hearts in that order.
// The cards not named go to the stock face down when restToStock, else they lie nowhere (the
// search only reads the piles). Stock cards are face down, all others face up unless marked.
void layOutTable(const std::vector<PileLayout>& layout, bool thoughtfulGame, bool drawOneGame,
                 bool restToStock = true);

// Puts a search copy on the live table as a game in progress (the other fields of the cards keep
// their reset values).
void loadTable(const SearchCopy& copy, bool drawOneGame);

// The user-interface thread's wait: runs posted tasks and sleeps until no search runs; then waits
// for the worker threads to be gone and runs what they posted. False if the search was still
// running after timeoutSeconds.
bool waitForSearch(double timeoutSeconds = 120);

// A waste-card search of the corpus that ends stuck after storing over fifteen thousand states:
// long enough to be paused in the middle, short enough for the sanitizer builds.
const CorpusPosition& mediumStuckSearch();

// Waits until cond() holds, polling; false after timeoutSeconds.
template <class Cond>
bool waitUntil(Cond cond, double timeoutSeconds = 60);

bool waitUntilImpl(bool (*poll)(void*), void* ctx, double timeoutSeconds);
template <class Cond>
bool waitUntil(Cond cond, double timeoutSeconds) {
    return waitUntilImpl([](void* c) { return (*static_cast<Cond*>(c))(); }, &cond, timeoutSeconds);
}

// Two layouts the search's tests share. TWO_ACES: the aces of hearts and spades alone on two columns,
// four empty foundations, and the five of hearts on the waste that nothing can help (the rest in the
// stock). ACE_UNDER_FIVE: a Thoughtful endgame where the ace of spades lies under the five of
// diamonds, which no column and no foundation accepts, and nothing else can move.
extern const std::vector<PileLayout> TWO_ACES;
extern const std::vector<PileLayout> ACE_UNDER_FIVE;

// Starts every case from the start-up state with the nmm picture recorded in `shown`, and leaves no
// search behind.
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the search that fits the live table, held at its first checkpoint; false if it was not
    // held within a minute.
    bool startHeld();
    // Stops the running search (as shutdown does) and waits until its worker has gone.
    bool stopAndWait();

    std::vector<bool> shown;  // what the nmm hook was told, in order
};
