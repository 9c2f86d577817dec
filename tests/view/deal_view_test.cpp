// SPDX-License-Identifier: GPL-3.0-or-later
// The deal on a real table: every card's sprite (the one at its layer) ends on the card's spot.
#include <unistd.h>

#include <filesystem>

#include "controls/commands.h"
#include "files/program.h"
#include "view/deal_animation.h"
#include "shell/startup.h"
#include "view_fixture.h"
#include "view/geometry.h"

using namespace viewtest;

// The run is repeated for all four pairings of animation on or off with Klondike or Thoughtful.
// The data folder points at a folder named after the process id, so parallel runs never share it,
// and the old folder is put back at the end.
TEST_F(ViewTest, DealPutsEverySpriteOnItsCardsSpot) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarvo-deal-view-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string previousFolder = dataFolder;
    dataFolder = folder.string() + "/";
    for (uint8_t anim : {uint8_t(1), uint8_t(0)}) {
        for (uint8_t variant : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE(testing::Message() << "animation " << int(anim) << " thoughtful " << int(variant));
            noMoreMoves = 0;
            animation = anim;
            nextThoughtful = variant;
            Image37MouseUp();
            // Image37MouseUp is pressed to deal, then the platform loop runs in 20 ms slices, at
            // most 2000 of them (40 s), until no deal is running.
            for (int i = 0; i < 2000 && dealRunning(); ++i) plat::runFor(20);
            ASSERT_FALSE(dealRunning());
            EXPECT_FALSE(image.held());
            for (int col = COLUMN_1; col <= COLUMN_7; ++col) {
                const int n = pileCount[col];
                for (int i = 1; i <= n; ++i) {
                    const plat::RectF r = rectOf(piles[col][i]);
                    // Klondike keeps the deal's one-pixel stack; Thoughtful fans every card out.
                    EXPECT_EQ(r.left, variant ? pileX[col] : pileX[col] + n - i) << "column " << col << " card " << i;
                    // In Klondike, card i of n sits n - i pixels up and right; for n = 3, the
                    // bottom card is at pileY - 2. In Thoughtful the cards fan down by fanOffset.
                    EXPECT_EQ(r.top, variant ? pileY[col] + (i - 1) * fanOffset[col] : pileY[col] - (n - i))
                        << "column " << col << " card " << i;
                    EXPECT_EQ(r.width(), CARD_WIDTH);
                }
            }
            const int n = pileCount[STOCK];
            for (int i = 1; i <= n; ++i) {
                const plat::RectF r = rectOf(piles[STOCK][i]);
                EXPECT_EQ(r.left, pileX[STOCK] + n - i);
                // Only the top eight stock cards stay on the spot. With 24 cards, card 17 is at
                // pileY - 7 and card 16 is parked at -200.
                EXPECT_EQ(r.top, i > n - 8 ? pileY[STOCK] - (n - i) : -200);
            }
        }
    }
    dataFolder = previousFolder;
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing.
    std::filesystem::remove_all(folder, ec);
}
