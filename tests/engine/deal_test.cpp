// SPDX-License-Identifier: GPL-3.0-or-later
// Shuffle and deal: the model side of starting a game.
#include "tests/common/deal_helpers.h"
#include "tests/common/game_fixture.h"

using namespace gametest;
using namespace dealtest;

// ---------------------------------------------------------------------------------------------
// Shuffle

TEST_F(GameTest, ShuffleRotatesOneToFiftyOneTimesAndExchangesBetween1713And2712Times) {
    struct Case {
        int rotationDraw, exchangeDraw;
    };
    // Each case pairs a rotation draw with an exchange draw. Together they cover the lowest draws,
    // the highest draws (50 and 999) and a middle point.
    for (Case k : {Case{0, 0}, Case{50, 999}, Case{12, 500}}) {
        resetCardTable();
        std::vector<int> asked;
        int exchangeDraws = 0;
        // The seam logs every range shuffleDeck asks for, so the test checks the order of the
        // draws as well as the final deck. A range of 51 gets rotationDraw, a range of 1000 gets
        // exchangeDraw, and every other request gets a 0 or 1 from the counter below.
        setRandomSeam([&](int n) {
            asked.push_back(n);
            if (n == 51) return k.rotationDraw;
            if (n == 1000) return k.exchangeDraw;
            // The first exchange swaps card numbers 1 and 2; every other one is a = b, a no-op.
            ++exchangeDraws;
            return exchangeDraws == 2 ? 1 : 0;
        });
        shuffleDeck();
        setRandomSeam(nullptr);

        // The counts are the draws plus an offset. A rotation draw of 0 gives 1 rotation and 50
        // gives 51. An exchange draw of 0 gives 1713 exchanges and 999 gives 2712, the bounds in
        // the test's name.
        const int rotations = k.rotationDraw + 1;
        const int exchanges = k.exchangeDraw + 1713;
        ASSERT_GE(asked.size(), 2u);
        EXPECT_EQ(asked[0], 51);
        EXPECT_EQ(asked[1], 1000);
        // Each exchange asks for two card numbers, so after the two count draws the log holds 2 ×
        // exchanges entries. For the case {12, 500} that is 2 × 2213 = 4426.
        EXPECT_EQ(int(asked.size()) - 2, 2 * exchanges);
        for (size_t i = 2; i < asked.size(); ++i) EXPECT_EQ(asked[i], 52);

        // After r rotations card number c holds the record of face c + r (wrapping), then 1 and 2
        // exchanged whole records.
        std::vector<int> expected(53);
        // Example with the draw 12, so 13 rotations: card 1 holds face (0 + 13) % 52 + 1 = 14, and
        // card 40 holds (39 + 13) % 52 + 1 = 1, where the count wraps.
        for (int c = 1; c <= 52; ++c) expected[size_t(c)] = (c - 1 + rotations) % 52 + 1;
        std::swap(expected[1], expected[2]);
        for (int c = 1; c <= 52; ++c) {
            const Card& r = cardTable[c];
            EXPECT_EQ(r.face, expected[size_t(c)]) << "card " << c << " rotations " << rotations;
            // Whole records move: each keeps the layer of its face, so sprites still match.
            EXPECT_EQ(r.layer, r.face - 1);
            // Rank and suit follow from the face in blocks of 13. Face 14 gives rank 1 and suit 1;
            // face 52 gives rank 13 and suit 3.
            EXPECT_EQ(r.rank, (r.face - 1) % 13 + 1);
            EXPECT_EQ(r.suit, (r.face - 1) / 13);
        }
    }
}

TEST_F(GameTest, ShuffleWithTheGeneratorKeepsAWholePackAndMixesIt) {
    resetCardTable();
    // No seam is set here, so shuffleDeck draws from the real generator.
    shuffleDeck();
    expectConsistentTable();
    int inPlace = 0;
    for (int c = 1; c <= 52; ++c) {
        EXPECT_EQ(cardTable[c].layer, cardTable[c].face - 1);
        inPlace += cardTable[c].face == c;
    }
    // Fewer than 10 cards left on their own number counts as mixed. A table that is only reset has
    // all 52 in place.
    EXPECT_LT(inPlace, 10);
}

TEST_F(GameTest, RandomStaysInRangeAndReachesEveryValue) {
    // Sizes 1 and 52 are the edges of the ranges the shuffle uses; 51 and 52 are the ranges it
    // asks for.
    for (int n : {1, 2, 51, 52}) {
        std::vector<int> hits(size_t(n), 0);
        // Each size gets 200 draws per value, so a value that is never drawn points to the
        // generator rather than to chance.
        for (int i = 0; i < 200 * n; ++i) {
            const int v = Random(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
            ++hits[size_t(v)];
        }
        for (int v = 0; v < n; ++v) EXPECT_GT(hits[size_t(v)], 0) << "n " << n << " value " << v;
    }
    // A size of 0 yields 0 instead of failing, even though [0, 0) holds no values.
    EXPECT_EQ(Random(0), 0);
}

TEST_F(GameTest, RandomizeSeedsDifferentlyFromAFixedSeed) {
    randomSeed(7);
    std::vector<int> fixed;
    for (int i = 0; i < 8; ++i) fixed.push_back(Random(1000));
    // Reseeding with the same seed must replay the same eight values.
    randomSeed(7);
    std::vector<int> again;
    for (int i = 0; i < 8; ++i) again.push_back(Random(1000));
    EXPECT_EQ(fixed, again);
    randomize();
    std::vector<int> clocked;
    for (int i = 0; i < 8; ++i) clocked.push_back(Random(1000));
    // Eight values in 0..999 matching the fixed seed's by chance is negligible, so a match means
    // randomize did not reseed.
    EXPECT_NE(fixed, clocked);
}

// ---------------------------------------------------------------------------------------------
// Deal

TEST_F(GameTest, DealTableauFillsStockAndColumnsInBothVariants) {
    // The variant is written into thoughtful: 0 deals Klondike, 1 deals Thoughtful. restart runs
    // first so the two passes start from the same table.
    for (uint8_t variant : {uint8_t(0), uint8_t(1)}) {
        restart();
        thoughtful = variant;
        dealTableau();
        ASSERT_EQ(pileCount[STOCK], 24);
        for (int i = 1; i <= 24; ++i) {
            // The stock takes cards 1 to 24 in order. The deal lays cards by their number and does
            // not shuffle them itself.
            EXPECT_EQ(piles[STOCK][i], i);
            EXPECT_EQ(cardTable[i].faceDown, 1);
        }
        for (int p = WASTE; p <= FOUNDATION_4; ++p) EXPECT_EQ(pileCount[p], 0);
        // The columns take the remaining cards, 25 onward. Column k holds k cards, 1 + 2 + … + 7 =
        // 28, so cards 25 to 52 fill them exactly.
        int next = 25;
        for (int k = 1; k <= 7; ++k) {
            const int col = COLUMN_1 + k - 1;
            ASSERT_EQ(pileCount[col], k);
            for (int i = 1; i <= k; ++i, ++next) {
                const int c = piles[col][i];
                EXPECT_EQ(c, next);
                // In Klondike every column card except the top lies face down; in Thoughtful every
                // card lies face up.
                const int expectDown = (!variant && i < k) ? 1 : 0;
                EXPECT_EQ(cardTable[c].faceDown, expectDown) << "variant " << int(variant) << " column " << k;
            }
        }
        expectConsistentTable();
    }
}
