// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table with real sprites for the view's tests: a TABLE_WIDTH x TABLE_HEIGHT layered image with the generated
// pictures, built as at start-up, every module's state at its start value, the virtual clock on and
// no background search.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/card_table.h"
#include "engine/scoring.h"
#include "platform/clock.h"
#include "platform/layered_image.h"
#include "shell/reset.h"
#include "tests/common/hand_position.h"
#include "view/celebration.h"
#include "view/pointer.h"
#include "view/sounds.h"
#include "view/table_view.h"

namespace viewtest {

using namespace handpos;

inline std::string assetDir() {
    const char* dir = std::getenv("TARVO_TEST_ASSET_DIR");
    return dir ? dir : "";
}

class ViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool loaded = false;
        if (!loaded) {
            loadPictureList(assetDir());
            loaded = true;
        }
    }

    void SetUp() override {
        plat::clock::useVirtual(true);
        resetAllModules();
        recordSoundRequests(true);
        noMoreMoves = nextNoMoreMoves = 0;  // no search threads: the view's tests look at the table
        image.setSize(TABLE_WIDTH, TABLE_HEIGHT);
        tableImage = &image;
        buildTable();
        for (int i = 0; i < 52; ++i) spriteFace[image.sprite(i).id] = cardTable[i + 1].face;
    }

    void TearDown() override {
        resetAllModules();  // stops and waits for a search a test may have started
        tableImage = nullptr;
    }

    // Deals a position by hand: the listed piles get their cards (face up above `down`), every other
    // card lies face down on the stock in card-number order; then the table is laid out.
    void deal(const std::vector<PileSpec>& layout) {
        handpos::layPiles(layout);
        layoutTable();
        // The layout renumbers the sprites in pile order: each card's sprite is the one at its layer.
        spriteFace.clear();
        for (int c = 1; c <= 52; ++c) spriteFace[image.sprite(cardTable[c].layer).id] = cardTable[c].face;
    }

    plat::RectF rectOf(int c) const { return image.sprite(cardTable[c].layer).rect; }

    // Every card's sprite is the one that belongs to it: layer == sprite index for all 52. A sprite
    // belongs to a face (the shuffle exchanges whole records, layers included, between card numbers)
    // from buildTable or the last deal() on; resetCardTable followed by stackPack, and layoutTable,
    // hand the sprites out afresh, after which expectSpritesShowTheirCards is the check.
    void expectSpritesFollowLayers() const {
        for (int c = 1; c <= 52; ++c) {
            const auto it = spriteFace.find(image.sprite(cardTable[c].layer).id);
            ASSERT_NE(it, spriteFace.end());
            EXPECT_EQ(it->second, cardTable[c].face) << "card " << c << " at layer " << int(cardTable[c].layer);
        }
    }

    // The sprite at each card's layer shows that card's picture (faces are unique, backs are not).
    void expectSpritesShowTheirCards() const {
        for (int c = 1; c <= 52; ++c)
            EXPECT_EQ(image.sprite(cardTable[c].layer).picture, pictureList(cardPicture(c)))
                << "card " << c << " at layer " << int(cardTable[c].layer);
    }

    std::vector<Sound> sounds() const { return soundRequests(); }

    plat::LayeredImage image;
    std::map<int, int> spriteFace;  // sprite id -> the face it shows
};

}  // namespace viewtest
