// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/solver.h"

#include <cstring>

#include "platform/ui_queue.h"

CycleEntry cycleList[53];
uint8_t searchCard;
std::atomic<uint8_t> searchResult{0};
std::atomic<uint8_t> searchResultReady{0};
SearchCopy searchCopy;

namespace {

// Defined before the workers so that, at exit, a worker is joined before the store it uses goes.
StateSearch stateStore;

std::function<void(bool)> noMoreMovesHook;

// What a verdict was computed for, counted on the user-interface thread. A search notes the counts
// when it starts; its verdict is used only if the counts that concern it have not moved on since.
struct VerdictCounts {
    uint32_t moves = 0;  // calls of startSearch: each follows a move or a new position
    uint32_t lists = 0;  // rebuilds of the cycle list
    uint32_t hides = 0;  // nmm hidden for a new game, a replay, a win, the option off, or an undo
};
VerdictCounts counts;
// The counts when the last waste-card search started; its verdict belongs to that cycle list.
VerdictCounts wasteSearchCounts;

bool holdAtStart;  // holdNextSearch

void showNoMoreMoves(bool visible) {
    if (noMoreMovesHook) noMoreMovesHook(visible);
}

// The endgame verdict on the user-interface thread. It is about the table its search copied, so it
// shows nothing once a later move or a hide has come; after a move the table gets a search of its
// own, unless an action is under way (its end starts one).
void deliverEndgameVerdict(int verdict, VerdictCounts at) {
    if (at.hides != counts.hides || !noMoreMoves) return;
    if (at.moves != counts.moves) {
        if (!solverRunning && !busy && !dragging) startSearch();
        return;
    }
    showNoMoreMoves(verdict == 1);
}

void endgameSearch(plat::Worker& worker, VerdictCounts at) {
    const int r = runSearch(SearchGoal::Endgame, ENDGAME_LIMIT, &worker);
    const bool deliver = !worker.terminated();
    // Cleared before the verdict is posted, so that a verdict found out of date can start the next
    // search at once.
    solverRunning = false;
    if (!deliver) return;
    try {
        plat::postToUi([r, at] { deliverEndgameVerdict(r, at); });
    } catch (const std::exception&) {
        // No memory to post with: the verdict is lost, as if the search had not finished.
    }
}

void wasteCardSearch(plat::Worker& worker) {
    const int r = runSearch(SearchGoal::WasteCard, WASTE_CARD_LIMIT, &worker);
    if (!worker.terminated()) {
        searchResult = uint8_t(r);
        searchResultReady = 1;
    }
    solverRunning = false;
}

plat::Worker* const workers[] = {&BMDThread1, &BMDThread2};

// A worker clears solverRunning at its very end (the endgame worker then only posts its verdict),
// so when a new search finds the flag clear the previous body may still be returning; its thread
// is joined, which takes no time. Should
// the flag have been cleared under a body that still searches, that body is told to end first, so
// that two searches never share the copy and the store.
void endFinishedWorkers() {
    for (plat::Worker* w : workers)
        if (w->running()) {
            w->terminate();  // first, so that the resumed body ends at once
            w->resume();
            w->join();
        }
}

template <class Body>
void launch(plat::Worker& worker, Body body) {
    solverRunning = true;
    bool started = false;
    try {
        started = worker.start(std::move(body), holdAtStart);
    } catch (const std::exception&) {
        // No thread or no memory for one: no search this time, and nothing waits for one.
    }
    if (!started) solverRunning = false;
    holdAtStart = false;
}

}  // namespace

plat::Worker BMDThread1;
plat::Worker BMDThread2;

int runSearch(SearchGoal goal, double limitSeconds, plat::Worker* worker) {
    const int r = stateStore.run(searchCopy, goal, limitSeconds, worker);
    // The verdict is all that is needed: the states go, and their memory with them.
    stateStore.clear(worker);
    return r;
}

size_t searchStoreBytes() { return stateStore.heldBytes(); }

const SearchStats& lastSearchStats() { return stateStore.stats(); }

size_t storedStateCount() { return stateStore.storedStates(); }

void buildCycleList() {
    if (!noMoreMoves) return;
    ++counts.lists;  // a verdict still to come belongs to the list that was
    std::memset(cycleList, 0, sizeof cycleList);
    if (pileCount[STOCK] == 0 && pileCount[WASTE] == 0 && pileCount[WASTE_2] == 0 && pileCount[WASTE_3] == 0)
        return;
    int n = 0;
    auto append = [&n](int card) { cycleList[++n] = CycleEntry{uint8_t(card), 0, 0}; };
    for (int i = 1; i <= pileCount[STOCK]; ++i) append(piles[STOCK][i]);
    if (pileCount[WASTE_3]) append(topCard(WASTE_3));
    if (pileCount[WASTE_2]) append(topCard(WASTE_2));
    for (int i = pileCount[WASTE]; i >= 1; --i) append(piles[WASTE][i]);
}

bool recordSearchResult(int card, int stuck) {
    int n = 0;
    while (n < 52 && cycleList[n + 1].card != 0) ++n;
    if (n == 0) return false;
    int found = 0;
    for (int i = 1; i <= n && !found; ++i)
        if (cycleList[i].card == card) found = i;
    if (!found) return false;
    cycleList[found].examined = 1;
    cycleList[found].stuck = uint8_t(stuck);
    if (!stuck) return false;
    for (int p = 1; p <= n; ++p) {
        // Draw Three brings up only the first entry and every third one counted from the end.
        const bool reachable = drawOne || p == 1 || (n - p + 1) % 3 == 0;
        if (reachable && !(cycleList[p].examined && cycleList[p].stuck)) return false;
    }
    return true;
}

void startSearch() {
    ++counts.moves;
    if (!gameInProgress || !noMoreMoves || solverRunning) return;
    endFinishedWorkers();
    searchCopy = copyOfTable();
    if (pileCount[STOCK] == 0 && pileCount[WASTE] == 0 && pileCount[WASTE_2] == 0 && pileCount[WASTE_3] == 0) {
        const VerdictCounts at = counts;
        launch(BMDThread1, [at](plat::Worker& w) { endgameSearch(w, at); });
        return;
    }
    if (searchResultReady) {
        // A verdict computed for an older cycle list (or before a hide) says nothing about this
        // one: recorded there, a card that now fits could count as stuck.
        const bool current = wasteSearchCounts.lists == counts.lists && wasteSearchCounts.hides == counts.hides;
        showNoMoreMoves(current && recordSearchResult(searchCard, searchResult));
        searchResultReady = 0;
    }
    const int p = wasteTopPile();
    searchCard = uint8_t(p == NONE ? 0 : topCard(p));
    if (searchCard != 0) {
        wasteSearchCounts = counts;
        launch(BMDThread2, wasteCardSearch);
    }
}

void pauseSearch() {
    if (!solverRunning) return;
    for (plat::Worker* w : workers)
        if (w->running()) w->suspend();
}

void resumeSearch() {
    if (!solverRunning) return;
    for (plat::Worker* w : workers) w->resume();
}

void stopSearch() {
    if (!solverRunning) return;
    for (plat::Worker* w : workers)
        if (w->running()) {
            w->terminate();  // first, so that a resumed body ends at once
            if (w->suspended()) w->resume();
        }
}

void clearSearchResult() {
    searchResultReady = 0;
    searchResult = 0;
}

void hideNoMoreMoves() {
    ++counts.hides;
    showNoMoreMoves(false);
}

void invalidateSearchVerdict() {
    hideNoMoreMoves();
    searchResultReady = 0;
}

void setNoMoreMovesHook(std::function<void(bool visible)> hook) { noMoreMovesHook = std::move(hook); }

void resetSolverState() {
    for (plat::Worker* w : workers) {
        if (!w->running()) continue;
        w->terminate();
        w->resume();
        w->join();
    }
    solverRunning = false;
    searchResultReady = 0;
    searchResult = 0;
    searchCard = 0;
    holdAtStart = false;
    counts = VerdictCounts{};
    wasteSearchCounts = VerdictCounts{};
    std::memset(cycleList, 0, sizeof cycleList);
    stateStore.clear();
}

void holdNextSearch() { holdAtStart = true; }

void joinSearchWorkers() {
    for (plat::Worker* w : workers) w->join();
}
