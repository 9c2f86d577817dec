// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/winnable_deals.h"

#include <atomic>
#include <memory>

#include "engine/card_table.h"
#include "engine/deal.h"
#include "engine/deal_solver.h"
#include "engine/random.h"
#include "platform/ui_queue.h"
#include "platform/worker.h"

uint8_t winnableOnly = 0;
uint8_t nextWinnableOnly = 0;

namespace {

// A deal the solver cannot decide in this time is passed over: only a won shuffle is kept.
constexpr double SECONDS_PER_SHUFFLE = 1.0;
// Beyond this many shuffles in a row without a win something is wrong; New game then shuffles as
// usual rather than keep the player waiting.
constexpr int MAX_SHUFFLES = 200;

struct Mode {
    bool thoughtful = false, drawOne = false;
    bool operator==(const Mode&) const = default;
};

Mode nextMode() { return {nextThoughtful != 0, nextDrawOne != 0}; }

plat::Worker worker;
std::atomic<bool> stopFlag{false};
// UI thread only.
int generation = 0;  // a find posted for an earlier search finds another generation
bool searching = false;
Mode searchMode;
std::shared_ptr<const WinnableDeal> ready;
Mode readyMode;

WinnableDeal find(ShuffleGenerator from, Mode mode) {
    SolveLimits limits;
    limits.seconds = SECONDS_PER_SHUFFLE;
    limits.stop = &stopFlag;
    return nextWinnableDeal(from, mode.thoughtful, mode.drawOne, limits, MAX_SHUFFLES);
}

void endSearch() {
    stopFlag = true;
    worker.terminate();
    worker.join();
    stopFlag = false;
    ++generation;
    searching = false;
}

}  // namespace

void prepareWinnableDeal() {
    if (!winnableOnly) return;
    const Mode mode = nextMode();
    if ((ready && readyMode == mode) || (searching && searchMode == mode)) return;
    endSearch();
    ready.reset();
    const int gen = generation;
    searching = true;
    searchMode = mode;
    // It looks ahead from where the game's generator is now; whatever draws from it meanwhile (a
    // celebration) only means that the kept shuffle comes from a little further back in its sequence.
    worker.start([from = randomState(), mode, gen](plat::Worker&) {
        auto found = std::make_shared<const WinnableDeal>(find(from, mode));
        plat::postToUi([found, mode, gen] {
            if (gen != generation) return;
            searching = false;
            if (found->found) {
                ready = found;
                readyMode = mode;
            }
        });
    });
}

bool takeWinnableShuffle() {
    const Mode mode = nextMode();
    std::shared_ptr<const WinnableDeal> deal = ready && readyMode == mode ? ready : nullptr;
    ready.reset();
    if (!deal) {
        // Nothing ready for this mode (the option or the mode has just changed): found now.
        endSearch();
        auto now = std::make_shared<const WinnableDeal>(find(randomState(), mode));
        if (!now->found) return false;
        deal = now;
    }
    setRandomState(deal->generatorBefore);
    shuffleDeck();
    return true;
}

bool winnableDealReady() { return ready && readyMode == nextMode(); }

void stopWinnableSearch() {
    endSearch();
    ready.reset();
}

void finishWinnableSearch() { worker.join(); }

void resetWinnableDealsState() {
    stopWinnableSearch();
    winnableOnly = nextWinnableOnly = 0;
}
