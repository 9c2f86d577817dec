// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/search_fixture.h"

#include <chrono>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/solver.h"
#include "platform/clock.h"
#include "platform/ui_queue.h"

const std::vector<PileLayout> TWO_ACES = {{WASTE, "5H"}, {COLUMN_1, "AH"}, {COLUMN_2, "AS"}};
const std::vector<PileLayout> ACE_UNDER_FIVE = {
    {FOUNDATION_1, "AH-KH"}, {FOUNDATION_2, "AC-KC"},       {FOUNDATION_3, "AD-2D"},
    {COLUMN_1, "AS 5D"},     {COLUMN_2, "2S 3D 4D 6D KS"}, {COLUMN_3, "3S 7D QS"},
    {COLUMN_4, "4S 8D 9D JS"}, {COLUMN_5, "5S TD TS"},     {COLUMN_6, "6S JD 9S"},
    {COLUMN_7, "7S QD KD 8S"},
};

// Card numbers run by suit in the order D C H S, thirteen per suit, with the rank's place plus
// one: "AD" is 1, "AH" is 2 * 13 + 0 + 1 = 27 and "KS" is 3 * 13 + 12 + 1 = 52. A text with a
// length other than two, or a letter outside the two lists (lowercase included), throws.
int cardOf(const std::string& text) {
    static const std::string ranks = "A23456789TJQK", suits = "DCHS";
    if (text.size() != 2 || ranks.find(text[0]) == std::string::npos || suits.find(text[1]) == std::string::npos)
        throw std::invalid_argument("not a card: " + text);
    return int(suits.find(text[1]) * 13 + ranks.find(text[0]) + 1);
}

void layOutTable(const std::vector<PileLayout>& layout, bool thoughtfulGame, bool drawOneGame, bool restToStock) {
    resetModelState();
    for (int p = 0; p < PILE_COUNT; ++p) {
        // Every slot of every pile is zeroed, not just the counts, so no card number from an
        // earlier layout stays behind above a pile's top.
        std::memset(piles[p], 0, sizeof piles[p]);
        pileCount[p] = 0;
    }
    // Indexed by card number 1..52. A card named twice, even once inside a run, throws.
    bool placed[53] = {};
    auto place = [&](int c, int p, bool down) {
        if (placed[c]) throw std::invalid_argument("card laid out twice");
        placed[c] = true;
        pushCard(c, p);
        // A card on the stock is face down even without "#".
        cardTable[c].faceDown = uint8_t(down || p == STOCK);
    };
    for (const PileLayout& pl : layout) {
        std::istringstream in(pl.cards);
        std::string token;
        while (in >> token) {
            const bool down = token[0] == '#';
            if (down) token.erase(0, 1);
            // A run is exactly five characters with "-" in the middle. Cards of one suit have
            // consecutive numbers, so "AH-KH" walks 27..39 upward. "KH-AH" or "AH-2S" is refused
            // by the order and suit check, which reads the suits from cardTable.
            if (token.size() == 5 && token[2] == '-') {
                const int from = cardOf(token.substr(0, 2)), to = cardOf(token.substr(3, 2));
                if (to < from || cardTable[from].suit != cardTable[to].suit)
                    throw std::invalid_argument("not a run of one suit: " + token);
                for (int c = from; c <= to; ++c) place(c, pl.pile, down);
            } else {
                place(cardOf(token), pl.pile, down);
            }
        }
    }
    // The cards left over go onto the stock in ascending card number.
    if (restToStock)
        for (int c = 1; c <= 52; ++c)
            if (!placed[c]) place(c, STOCK, true);
    thoughtful = nextThoughtful = uint8_t(thoughtfulGame);
    drawOne = nextDrawOne = uint8_t(drawOneGame);
    gameInProgress = 1;
}

void loadTable(const SearchCopy& copy, bool drawOneGame) {
    resetModelState();
    // The copy's arrays are taken byte for byte with the sizes of the live arrays.
    std::memcpy(piles, copy.piles, sizeof piles);
    std::memcpy(pileCount, copy.pileCount, sizeof pileCount);
    for (int c = 1; c <= 52; ++c) {
        cardTable[c].rank = copy.rank[c];
        cardTable[c].suit = copy.suit[c];
        // The face is worked out again from suit and rank, not taken from the copy.
        cardTable[c].face = uint8_t(copy.suit[c] * 13 + copy.rank[c]);
        cardTable[c].faceDown = copy.faceDown[c];
    }
    // A card's pile is not in the copy, so it is found again by walking each pile from slot 1 to
    // its count.
    for (int p = 0; p < PILE_COUNT; ++p)
        for (int i = 1; i <= pileCount[p]; ++i) cardTable[piles[p][i]].pile = uint8_t(p);
    thoughtful = nextThoughtful = copy.thoughtful;
    drawOne = nextDrawOne = uint8_t(drawOneGame);
    gameInProgress = 1;
}

// The deadline is checked only after a failed poll, so a condition that holds just at the deadline
// still counts. The polls run on the real steady clock with 1 ms sleeps, whatever the game's clock
// is set to.
bool waitUntilImpl(bool (*poll)(void*), void* ctx, double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!poll(ctx)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Posted tasks run inside every poll, so work the workers post while the search runs is served.
// The second run after the join catches anything posted between the last poll and the workers'
// end.
bool waitForSearch(double timeoutSeconds) {
    const bool ended = waitUntil(
        [] {
            plat::runPostedUiTasks();
            return !solverRunning;
        },
        timeoutSeconds);
    if (!ended) return false;
    joinSearchWorkers();
    plat::runPostedUiTasks();
    return true;
}

// Built once, on the first call. If no position matches, the throw leaves the static
// uninitialised, so the next call searches again. The StateSearch's size argument is kept small,
// so very large searches stop before they count. The position must end in result 1 after at least
// 15000 stored states.
const CorpusPosition& mediumStuckSearch() {
    static const CorpusPosition found = [] {
        CorpusOptions options;
        options.deals = 24;
        StateSearch search(size_t(4) << 20);  // stops the large ones early
        for (const CorpusPosition& p : buildSearchCorpus(options))
            if (p.goal == SearchGoal::WasteCard && p.copy.pileCount[STOCK] > 0 && search.run(p.copy, p.goal, 1e9) == 1 &&
                search.stats().statesStored >= 15000)
                return p;
        throw std::logic_error("the corpus has no medium stuck search");
    }();
    return found;
}

// The clock is set to real and the queue drained before the hook is installed, so `shown` records
// only what this case causes.
void SearchTest::SetUp() {
    plat::clock::useVirtual(false);
    resetSolverState();
    resetModelState();
    plat::runPostedUiTasks();
    setNoMoreMovesHook([this](bool visible) { shown.push_back(visible); });
}

// Posted tasks run before the hook is removed, so whatever the stopped search posts is still
// recorded in `shown`.
void SearchTest::TearDown() {
    stopSearch();
    joinSearchWorkers();
    plat::runPostedUiTasks();
    setNoMoreMovesHook(nullptr);
    plat::clock::useVirtual(false);
}

// The hold is asked for before the start so that it applies to this search. When no search
// started, solverRunning is false and the wait is skipped.
bool SearchTest::startHeld() {
    holdNextSearch();
    startSearch();
    return solverRunning && waitUntil([] { return BMDThread1.held() || BMDThread2.held(); });
}

// Unlike waitForSearch, this runs no posted tasks; TearDown runs them.
bool SearchTest::stopAndWait() {
    stopSearch();
    if (!waitUntil([] { return !solverRunning; })) return false;
    joinSearchWorkers();
    return true;
}
