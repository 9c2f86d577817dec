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

// Counts the moments after which an endgame verdict on its way to the UI thread is out of date:
// a new search start, or nmm hidden for a new game, a replay, a win or the option switched off.
// The verdict carries the count of its search's start and is dropped if the count has moved on.
uint32_t verdictEpoch;

bool holdAtStart;  // holdNextSearch

void showNoMoreMoves(bool visible) {
    if (noMoreMovesHook) noMoreMovesHook(visible);
}

void endgameSearch(plat::Worker& worker, uint32_t epoch) {
    const int r = runSearch(SearchGoal::Endgame, ENDGAME_LIMIT, &worker);
    if (!worker.terminated())
        plat::postToUi([r, epoch] {
            if (epoch == verdictEpoch && noMoreMoves) showNoMoreMoves(r == 1);
        });
    solverRunning = false;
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

// A worker clears solverRunning as the last thing it does, so when a new search finds the flag
// clear the previous body may still be returning; its thread is joined, which takes no time. Should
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

void launch(plat::Worker& worker, std::function<void(plat::Worker&)> body) {
    solverRunning = true;
    worker.start(std::move(body), holdAtStart);
    holdAtStart = false;
}

}  // namespace

plat::Worker BMDThread1;
plat::Worker BMDThread2;

int runSearch(SearchGoal goal, double limitSeconds, plat::Worker* worker) {
    return stateStore.run(searchCopy, goal, limitSeconds, worker);
}

const SearchStats& lastSearchStats() { return stateStore.stats(); }

size_t storedStateCount() { return stateStore.storedStates(); }

void buildCycleList() {
    if (!noMoreMoves) return;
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
    if (!gameInProgress || !noMoreMoves || solverRunning) return;
    endFinishedWorkers();
    ++verdictEpoch;
    searchCopy = copyOfTable();
    if (pileCount[STOCK] == 0 && pileCount[WASTE] == 0 && pileCount[WASTE_2] == 0 && pileCount[WASTE_3] == 0) {
        const uint32_t epoch = verdictEpoch;
        launch(BMDThread1, [epoch](plat::Worker& w) { endgameSearch(w, epoch); });
        return;
    }
    if (searchResultReady) {
        showNoMoreMoves(recordSearchResult(searchCard, searchResult));
        searchResultReady = 0;
    }
    const int p = wasteTopPile();
    searchCard = uint8_t(p == NONE ? 0 : topCard(p));
    if (searchCard != 0) launch(BMDThread2, wasteCardSearch);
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
    ++verdictEpoch;
    showNoMoreMoves(false);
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
    std::memset(cycleList, 0, sizeof cycleList);
    stateStore.clear();
}

void holdNextSearch() { holdAtStart = true; }

void joinSearchWorkers() {
    for (plat::Worker* w : workers) w->join();
}
