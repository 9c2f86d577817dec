// SPDX-License-Identifier: GPL-3.0-or-later
// The generated pictures: every numbered picture and every piece of window art at its size, with
// the transparency the table and the controls count on, and art that tells its kinds apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "picture.h"

namespace {

Picture load(const std::string& file) { return loadPng(generatedAsset("pictures") / file); }

std::string numbered(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.png", n);
    return name;
}

bool isEmptyEntry(int n) { return n == 63 || n == 65 || n == 66 || (n >= 69 && n <= 71); }

struct Size {
    int w, h;
};
Size expectedSize(int n) {
    if (n == 0) return {1024, 698};
    if (n == 64 || n == 68 || n == 72) return {132, 174};
    if (n == 67) return {728, 543};
    return {122, 164};
}

std::vector<int> cardPictures() {
    std::vector<int> list;
    for (int n = 1; n <= 189; ++n)
        if (expectedSize(n).w == 122 && !isEmptyEntry(n) && n != 73 && !(n >= 74 && n <= 77)) list.push_back(n);
    return list;
}

TEST(Pictures, EveryNumberedPictureHasItsSizeAndTheEmptyEntriesHaveNone) {
    ASSERT_NE(std::getenv("TARVO_TEST_ASSET_DIR"), nullptr) << "TARVO_TEST_ASSET_DIR names the generated assets";
    for (int n = 0; n < 190; ++n) {
        SCOPED_TRACE("picture " + std::to_string(n));
        if (isEmptyEntry(n)) {
            EXPECT_FALSE(std::filesystem::exists(generatedAsset("pictures") / numbered(n)));
            continue;
        }
        Picture p = load(numbered(n));
        ASSERT_FALSE(p.px.empty()) << "missing or unreadable";
        EXPECT_EQ(p.w, expectedSize(n).w);
        EXPECT_EQ(p.h, expectedSize(n).h);
    }
}

TEST(Pictures, WindowArtHasItsSize) {
    struct Case {
        std::string file;
        int w, h;
    };
    std::vector<Case> cases = {{"splash.png", 600, 400}, {"titlebar.png", 1024, 70}, {"version.png", 23, 23},
                               {"nmm.png", 225, 16},     {"panel.png", 696, 511},   {"sel.png", 22, 22},
                               {"notsel.png", 22, 22},   {"action_post.png", 22, 22}, {"action_reset.png", 22, 22},
                               {"icon.png", 64, 64}};
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 16, 17, 18}) {
        int s = n >= 16 ? 26 : 45;
        cases.push_back({"button_" + std::to_string(n) + ".png", s, s});
        cases.push_back({"button_" + std::to_string(n) + "_lit.png", s, s});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Picture p = load(c.file);
        ASSERT_FALSE(p.px.empty()) << "missing or unreadable";
        EXPECT_EQ(p.w, c.w);
        EXPECT_EQ(p.h, c.h);
    }
}

// The table, its wide-screen tiles and the recoloured backgrounds are plain copies of these.
TEST(Pictures, FeltAndPlaceholdersAreOpaqueAndSafeForTheColourTables) {
    for (int n : {0, 73, 74, 75, 76, 77}) {
        SCOPED_TRACE("picture " + std::to_string(n));
        Picture p = load(numbered(n));
        ASSERT_FALSE(p.px.empty());
        int transparent = 0, unsafe = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                transparent += p.alpha(x, y) != 255;
                // Blue doubles (mod 256) and red grows by 1.7 (mod 256) in the blue and brown tables.
                unsafe += p.blue(x, y) >= 128 || p.red(x, y) > 150;
            }
        EXPECT_EQ(transparent, 0);
        EXPECT_EQ(unsafe, 0);
    }
}

// Wide tables repeat the square from (0, 598) to (100, 698) and centre the picture over it.
TEST(Pictures, FeltTileRepeatsWithoutSeamsAndThePictureEdgesMatchIt) {
    Picture felt = load(numbered(0));
    ASSERT_EQ(felt.w, 1024);
    ASSERT_EQ(felt.h, 698);
    const int top = 598;
    auto columnStep = [&](int xa, int xb) {
        double d = 0;
        for (int y = 0; y < 100; ++y) d += std::abs(felt.luminance(xa, top + y) - felt.luminance(xb, top + y));
        return d / 100;
    };
    auto rowStep = [&](int ya, int yb) {
        double d = 0;
        for (int x = 0; x < 100; ++x) d += std::abs(felt.luminance(x, top + ya) - felt.luminance(x, top + yb));
        return d / 100;
    };
    double inside = 0;
    for (int k = 1; k < 99; ++k) inside += (columnStep(k - 1, k) + rowStep(k - 1, k)) / 2;
    inside /= 98;
    // Across the tile's wrap-around the cloth changes no more than between neighbours inside it.
    EXPECT_LT(columnStep(99, 0), inside * 1.6 + 0.5);
    EXPECT_LT(rowStep(99, 0), inside * 1.6 + 0.5);

    double tileMean = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) tileMean += felt.luminance(x, top + y);
    tileMean /= 100 * 100;
    auto meanOf = [&](int x0, int y0, int w, int h) {
        double m = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) m += felt.luminance(x, y);
        return m / (w * h);
    };
    // The picture's edges, where the tiles meet it, are as bright as the tile.
    EXPECT_NEAR(meanOf(0, 0, 4, 698), tileMean, 1.0);
    EXPECT_NEAR(meanOf(1020, 0, 4, 698), tileMean, 1.0);
    EXPECT_NEAR(meanOf(0, 0, 1024, 4), tileMean, 1.0);
    EXPECT_NEAR(meanOf(0, 694, 1024, 4), tileMean, 1.0);
}

TEST(Pictures, DragShadowLiesOnlyBesideAndBelowTheCard) {
    Picture p = load(numbered(72));
    ASSERT_EQ(p.w, 132);
    ASSERT_EQ(p.h, 174);
    int covered = 0;
    for (int y = 0; y < 164; ++y)
        for (int x = 0; x < 122; ++x) covered += p.alpha(x, y) != 0;
    EXPECT_EQ(covered, 0) << "the card's own area must stay fully transparent";
    // Longer runs repeat rows 20..119 between the top and bottom pieces, so those rows must agree.
    for (int y = 20; y <= 153; ++y)
        for (int x = 122; x < 132; ++x) ASSERT_NEAR(p.alpha(x, y), p.alpha(x, 87), 2) << "row " << y << " column " << x;
}

// The shadow must read on the felt: close to the card it darkens the felt by more than half, it
// fades out before the picture's edge (no cut line), and light from the top left leaves the top of
// the right strip and the left of the bottom strip lighter than their middles.
TEST(Pictures, DragShadowReadsAsAShadowOnTheFelt) {
    Picture p = load(numbered(72));
    Picture felt = load(numbered(0));
    ASSERT_EQ(p.w, 132);
    ASSERT_FALSE(felt.px.empty());
    const double feltLum = felt.meanLuminance();
    struct Point {
        const char* where;
        int x, y;
    };
    for (const Point& at : {Point{"beside the card", 123, 87}, Point{"below the card", 61, 165}}) {
        SCOPED_TRACE(at.where);
        const double shaded = feltLum * (1 - p.alpha(at.x, at.y) / 255.0);
        EXPECT_LT(shaded, feltLum * 0.5);
    }
    for (const Point& at : {Point{"right edge", 131, 87}, Point{"bottom edge", 61, 173}}) {
        SCOPED_TRACE(at.where);
        EXPECT_LE(p.alpha(at.x, at.y), 25);
    }
    EXPECT_LT(p.alpha(123, 3), p.alpha(123, 87) / 2);
    EXPECT_LT(p.alpha(2, 165), p.alpha(61, 165) / 2);
}

TEST(Pictures, HoverHighlightIsAWhiteCardInAYellowGlow) {
    Picture p = load(numbered(64));
    ASSERT_EQ(p.w, 132);
    EXPECT_EQ(p.alpha(66, 87), 255);
    EXPECT_GE(p.red(66, 87), 250);
    EXPECT_GE(p.blue(66, 87), 250);
    // Glow within the five pixels around the card, yellow, fading outwards.
    for (int x : {1, 3}) {
        SCOPED_TRACE("column " + std::to_string(x));
        EXPECT_GT(p.alpha(x, 87), 0);
        EXPECT_GT(p.red(x, 87), p.blue(x, 87) + 100);
        EXPECT_GT(p.green(x, 87), p.blue(x, 87) + 80);
    }
    EXPECT_LT(p.alpha(1, 87), p.alpha(3, 87));
}

TEST(Pictures, CardsHaveRoundTransparentCornersAndOpaqueFaces) {
    for (int n : cardPictures()) {
        SCOPED_TRACE("picture " + std::to_string(n));
        Picture p = load(numbered(n));
        ASSERT_EQ(p.w, 122);
        for (auto [x, y] : {std::pair{0, 0}, {121, 0}, {0, 163}, {121, 163}}) EXPECT_EQ(p.alpha(x, y), 0);
        for (auto [x, y] : {std::pair{61, 0}, {0, 82}, {61, 82}, {121, 82}, {61, 163}}) EXPECT_EQ(p.alpha(x, y), 255);
    }
}

// Per-card differences below these mean two pictures that a player could mistake for one another.
TEST(Pictures, EveryCardDiffersFromEveryOtherInItsDeckAndAcrossDesigns) {
    const int first[3] = {11, 86, 138};
    std::vector<Picture> decks[3];
    for (int d = 0; d < 3; ++d)
        for (int f = 0; f < 52; ++f) decks[d].push_back(load(numbered(first[d] + f)));
    for (int d = 0; d < 3; ++d)
        for (int a = 0; a < 52; ++a)
            for (int b = a + 1; b < 52; ++b)
                ASSERT_GT(difference(decks[d][a], decks[d][b]), 1.0)
                    << "pictures " << first[d] + a << " and " << first[d] + b << " look alike";
    for (int f = 0; f < 52; ++f)
        for (int d = 0; d < 3; ++d)
            for (int e = d + 1; e < 3; ++e)
                EXPECT_GT(difference(decks[d][f], decks[e][f]), 4.0)
                    << "face " << f + 1 << " looks alike in designs " << d + 1 << " and " << e + 1;
}

// Deck Two's index (rank over suit) lies wholly in the top 46 pixels a fanned column leaves
// showing, and nothing else along the top can be taken for one more pip beside it.
TEST(Pictures, DeckTwoIndexFitsTheFanAndStandsAlone) {
    auto inkIn = [](const Picture& p, int x0, int y0, int x1, int y1) {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ink += p.luminance(x, y) < 200;
        return ink;
    };
    for (int face = 1; face <= 52; ++face) {
        const int rank = (face - 1) % 13 + 1;
        SCOPED_TRACE("picture " + std::to_string(85 + face));
        Picture p = load(numbered(85 + face));
        ASSERT_EQ(p.w, 122);
        EXPECT_GT(inkIn(p, 4, 4, 30, 27), 20) << "rank";
        EXPECT_GT(inkIn(p, 4, 29, 30, 46), 20) << "suit of the index";
        EXPECT_EQ(inkIn(p, 3, 47, 30, 58), 0) << "index below the fan step";
        if (rank <= 10) {
            EXPECT_EQ(inkIn(p, 92, 3, 119, 50), 0) << "mark at the top right";
        }
    }
}

TEST(Pictures, SixteenDistinctBacks) {
    std::vector<int> numbers;
    for (int n = 1; n <= 8; ++n) numbers.push_back(n);
    for (int n = 78; n <= 85; ++n) numbers.push_back(n);
    std::vector<Picture> backs;
    for (int n : numbers) backs.push_back(load(numbered(n)));
    for (size_t a = 0; a < backs.size(); ++a)
        for (size_t b = a + 1; b < backs.size(); ++b)
            EXPECT_GT(difference(backs[a], backs[b]), 8.0) << "backs " << numbers[a] << " and " << numbers[b];
}

TEST(Pictures, PreviewFrameIsThePanelBehindThePreview) {
    Picture frame = load(numbered(68)), panel = load("panel.png");
    ASSERT_EQ(frame.w, 132);
    ASSERT_EQ(panel.w, 696);
    for (int y = 0; y < 174; ++y)
        for (int x = 0; x < 132; ++x) ASSERT_EQ(frame.px[size_t(y) * 132 + x], panel.px[size_t(y + 142) * 696 + x + 460]);
}

TEST(Pictures, PanelAndItsShadowFrameTheDarkPanel) {
    Picture panel = load("panel.png"), shadow = load(numbered(67));
    ASSERT_FALSE(panel.px.empty());
    ASSERT_FALSE(shadow.px.empty());
    for (uint32_t v : panel.px) ASSERT_EQ(v >> 24, 255u);
    // Light grey captions (#C8CACC, #A5A8AB) must stand out.
    EXPECT_LT(panel.meanLuminance(), 70);
    // The shadow shows beyond the panel (12 px at left and top, 20 at right and bottom) and fades
    // out towards the picture's edges.
    EXPECT_GT(shadow.alpha(716, 271), 40);
    EXPECT_GT(shadow.alpha(364, 531), 40);
    EXPECT_GT(shadow.alpha(6, 271), 0);
    EXPECT_LT(shadow.alpha(0, 0), shadow.alpha(20, 20));
    EXPECT_LT(shadow.alpha(727, 271), shadow.alpha(712, 271));
}

// The title-bar picture is stretched sideways to the window's width: it must not change abruptly
// along x, and it must be dark enough for the grey labels drawn on it.
TEST(Pictures, TitleBarStretchesCleanlyAndIsDark) {
    Picture bar = load("titlebar.png");
    ASSERT_EQ(bar.w, 1024);
    int jumps = 0;
    for (int y = 0; y < bar.h; ++y)
        for (int x = 1; x < bar.w; ++x) jumps += std::abs(bar.luminance(x, y) - bar.luminance(x - 1, y)) > 2.5;
    EXPECT_EQ(jumps, 0);
    for (uint32_t v : bar.px) ASSERT_EQ(v >> 24, 255u);
    // Under the name (#8C9193, top row of labels) and the info, score and time (#716C66, lower row).
    auto lum = [](int rgb) { return 0.299 * (rgb >> 16) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF); };
    for (int x : {400, 512, 620, 940}) {
        for (int y : {12, 20, 27}) EXPECT_LT(bar.luminance(x, y), lum(0x8C9193) - 45) << x << "," << y;
        for (int y : {42, 50, 57}) EXPECT_LT(bar.luminance(x, y), lum(0x716C66) - 45) << x << "," << y;
    }
}

TEST(Pictures, LitButtonsAreBrighter) {
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 16, 17, 18}) {
        SCOPED_TRACE("button " + std::to_string(n));
        Picture normal = load("button_" + std::to_string(n) + ".png");
        Picture lit = load("button_" + std::to_string(n) + "_lit.png");
        ASSERT_FALSE(normal.px.empty());
        ASSERT_FALSE(lit.px.empty());
        EXPECT_GT(lit.meanLuminance(), normal.meanLuminance() + 10);
        // Transparent around the rounded key.
        EXPECT_EQ(normal.alpha(0, 0), 0);
        EXPECT_EQ(normal.alpha(normal.w / 2, normal.h / 2), 255);
    }
}

TEST(Pictures, OverlaysAreTransparentAroundTheirMarks) {
    Picture nmm = load("nmm.png");
    ASSERT_EQ(nmm.w, 225);
    int ink = 0;
    for (int y = 0; y < nmm.h; ++y)
        for (int x = 0; x < nmm.w; ++x) ink += nmm.alpha(x, y) > 200;
    EXPECT_EQ(nmm.alpha(0, 0), 0);
    EXPECT_EQ(nmm.alpha(224, 15), 0);
    EXPECT_GT(ink, 150) << "the words must be there";
    Picture sel = load("sel.png"), notsel = load("notsel.png");
    ASSERT_EQ(sel.w, 22);
    ASSERT_EQ(notsel.w, 22);
    EXPECT_GT(difference(sel, notsel), 5.0);
    Picture post = load("action_post.png"), reset = load("action_reset.png");
    ASSERT_EQ(post.w, 22);
    ASSERT_EQ(reset.w, 22);
    EXPECT_GT(difference(post, reset), 5.0);
}

}  // namespace
