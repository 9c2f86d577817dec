// SPDX-License-Identifier: GPL-3.0-or-later
// One celebration step of the real game code (four aces moved, one repaint) on a won table at the
// normal and an enlarged size, for each style. Prints medians and the 99th percentile; it never
// passes or fails. The CPU use of the running game during a celebration: bench/celebration_cpu.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/card_table.h"
#include "engine/random.h"
#include "platform/clock.h"
#include "platform/layered_image.h"
#include "shell/reset.h"
#include "view/celebration.h"
#include "view/table_view.h"

namespace {

// Every card on its foundation, laid out on the table as the game shows a won game.
void layWonTable() {
    resetAllModules();
    for (int p = 0; p < PILE_COUNT; ++p) pileCount[p] = 0;
    for (int c = 1; c <= 52; ++c) {
        pushCard(c, FOUNDATION_1 + (c - 1) / 13);
        cardTable[c].faceDown = 0;
    }
    spreadPilePositions(tableImage->width());
    buildTable();
    layoutTable();
}

void measure(int w, int h, int style) {
    plat::LayeredImage image;
    image.setSize(w, h);
    tableImage = &image;
    layWonTable();
    image.composeAll();
    resetCelebrationState();
    setRandomSeam([style, first = true](int n) mutable {
        if (first) {
            first = false;
            return style;
        }
        return n / 2;
    });
    startCelebration();
    setRandomSeam(nullptr);
    randomSeed(99);
    for (int i = 0; i < 50; ++i) celebrationTick();  // past the first leg of the drift
    std::vector<double> ms;
    for (int i = 0; i < 2000; ++i) {
        const auto start = std::chrono::steady_clock::now();
        celebrationTick();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    static const char* NAMES[3] = {"drift", "circle", "pulse"};
    std::printf("celebration step, %-6s %4d x %4d: median %.3f ms, p99 %.3f ms\n", NAMES[style], w, h,
                ms[ms.size() / 2], ms[ms.size() * 99 / 100]);
    stopCelebration(0);
    tableImage = nullptr;
}

}  // namespace

int main() {
    plat::clock::useVirtual(true);  // stopCelebration's pause costs nothing
    loadPictureList(TARVO_TEST_ASSET_DIR);
    for (auto [w, h] : {std::pair{1024, 698}, std::pair{1920, 1130}})
        for (int style = 0; style < 3; ++style) measure(w, h, style);
    return 0;
}
