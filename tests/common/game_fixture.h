// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine on the model alone: no table image (the view's calls only keep coordinates), the
// virtual clock, scripted message boxes, a temporary data folder, no background search, and every
// module's state at its start value.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/commands.h"
#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "engine/deal.h"
#include "engine/random.h"
#include "engine/scoring.h"
#include "engine/solver.h"
#include "engine/undo.h"
#include "files/program.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "platform/ui_queue.h"
#include "files/deal_file.h"
#include "shell/reset.h"
#include "shell/startup.h"
#include "tests/common/hand_position.h"
#include "view/deal_animation.h"
#include "view/celebration.h"
#include "view/pointer.h"
#include "view/sounds.h"
#include "view/table_view.h"

namespace gametest {

using namespace handpos;

// The score of the drawing mode in play.
inline int32_t& score() { return gameScore[currentMode()]; }

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::clock::useVirtual(true);
        plat::scriptMessageBoxes(true);
        tableImage = nullptr;
        folder = std::filesystem::temp_directory_path() /
                 ("tarvo-engine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
        dataFolder = folder.string() + "/";
        restart();
        randomSeed(20240601);
    }

    void TearDown() override {
        resetAllModules();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Runs the event loop until the deal animation has ended.
    static void finishDeal() {
        for (int i = 0; i < 2000 && dealRunning(); ++i) plat::runFor(20);
    }
    static void newGame() {
        Image37MouseUp();
        finishDeal();
    }
    static void replayGame() {
        Image40MouseUp();
        finishDeal();
    }

    // A position laid out by hand, in a game in progress.
    static void lay(const std::vector<PileSpec>& layout) {
        handpos::layPiles(layout);
        gameInProgress = 1;
    }

    // Start values again (also for the next case of a table of cases); the data folder stays.
    static void restart() {
        resetAllModules();
        recordSoundRequests(true);
        noMoreMoves = nextNoMoreMoves = 0;  // no search threads unless a test starts them
        plat::clearShownMessageBoxes();
    }

    static std::vector<int> pileOf(int p) { return {piles[p] + 1, piles[p] + 1 + pileCount[p]}; }
    // The faces lying on pile p, bottom first.
    static std::vector<int> facesOf(int p) {
        std::vector<int> faces;
        for (int c : pileOf(p)) faces.push_back(cardTable[c].face);
        return faces;
    }

    // Every card lies in exactly one pile, which its record names; the stock is face down; faces,
    // ranks and suits form a whole pack; layers are a permutation of 0..51.
    static void expectConsistentTable() {
        std::vector<int> inPiles(53, 0), faces(53, 0), layers(52, 0);
        for (int p = 0; p < PILE_COUNT; ++p)
            for (int i = 1; i <= pileCount[p]; ++i) {
                const int c = piles[p][i];
                ASSERT_GE(c, 1);
                ASSERT_LE(c, 52);
                ++inPiles[size_t(c)];
                EXPECT_EQ(cardTable[c].pile, p) << "card " << c;
                if (p == STOCK) {
                    EXPECT_EQ(cardTable[c].faceDown, 1) << "card " << c;
                }
            }
        for (int c = 1; c <= 52; ++c) {
            EXPECT_EQ(inPiles[size_t(c)], 1) << "card " << c;
            const Card& k = cardTable[c];
            ASSERT_GE(k.face, 1);
            ASSERT_LE(k.face, 52);
            ++faces[k.face];
            EXPECT_EQ(k.rank, (k.face - 1) % 13 + 1);
            EXPECT_EQ(k.suit, (k.face - 1) / 13);
            ASSERT_LE(k.layer, 51);
            ++layers[k.layer];
        }
        for (int f = 1; f <= 52; ++f) EXPECT_EQ(faces[size_t(f)], 1) << "face " << f;
        for (int l = 0; l < 52; ++l) EXPECT_EQ(layers[size_t(l)], 1) << "layer " << l;
    }

    static int countSounds(Sound s) {
        int n = 0;
        for (Sound r : soundRequests()) n += r == s;
        return n;
    }

    std::filesystem::path folder;
    static inline int counter = 0;
};

}  // namespace gametest
