// SPDX-License-Identifier: GPL-3.0-or-later
// Hint's decision on the positions of the search corpus: how long findHintMove takes to find and make
// its move (animation off, no table picture, the clock virtual so its short waits take no time).
// Figures only; nothing passes or fails.
//
//   hint_bench [deals]        (default 40 deals)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/card_table.h"
#include "engine/hints.h"
#include "engine/scoring.h"
#include "engine/solver.h"
#include "engine/undo.h"
#include "platform/clock.h"
#include "tests/support/percentile.h"
#include "tests/support/search_corpus.h"
#include "view/table_view.h"

namespace {

constexpr int REPEATS = 5;

// The live table set to a corpus position.
void loadPosition(const CorpusPosition& p) {
    for (int c = 1; c <= 52; ++c) {
        Card& k = cardTable[c];
        k.rank = p.copy.rank[c];
        k.suit = p.copy.suit[c];
        k.face = uint8_t(k.suit * 13 + k.rank);
        k.faceDown = p.copy.faceDown[c];
        k.layer = uint8_t(c - 1);
    }
    for (int q = 0; q < PILE_COUNT; ++q) {
        pileCount[q] = p.copy.pileCount[q];
        for (int i = 1; i <= pileCount[q]; ++i) {
            piles[q][i] = p.copy.piles[q][i];
            cardTable[piles[q][i]].pile = uint8_t(q);
        }
    }
    drawOne = p.drawOne;
    thoughtful = p.thoughtful;
}

void print(const char* what, const std::vector<double>& t) {
    std::printf("  %-28s median %8.4f ms   90th %8.4f ms   99th %8.4f ms   max %8.4f ms   (%zu)\n", what,
                percentile(t, 0.5), percentile(t, 0.9), percentile(t, 0.99), percentile(t, 1.0), t.size());
}

}  // namespace

int main(int argc, char** argv) {
    CorpusOptions options;
    options.deals = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const std::vector<CorpusPosition> corpus = buildSearchCorpus(options);

    plat::clock::useVirtual(true);
    tableImage = nullptr;
    resetModelState();
    resetTableViewState();
    resetUndoState();
    resetScoringState();
    animation = 0;
    soundfx = 0;
    noMoreMoves = 0;  // the search is measured on its own
    gameInProgress = 1;

    std::vector<double> all, moved, none;
    for (const CorpusPosition& p : corpus) {
        double best = 1e9;
        bool made = false;
        for (int r = 0; r < REPEATS; ++r) {
            loadPosition(p);
            const auto t0 = std::chrono::steady_clock::now();
            made = findHintMove();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            best = std::min(best, ms);
        }
        all.push_back(best);
        (made ? moved : none).push_back(best);
    }
    std::printf("findHintMove on %zu search corpus positions (%d deals, best of %d runs each)\n", corpus.size(),
                options.deals, REPEATS);
    print("all positions", all);
    print("a move was made", moved);
    print("nothing to move", none);
    return 0;
}
