// SPDX-License-Identifier: GPL-3.0-or-later
// The art drawn at any scale through the run-time calls: at scale 1 the very pixels the game has
// always shown; at other scales the same pictures, larger, drawn from their vectors and not blown
// up from the 1x pixels; safe to call from several threads at once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "art/catalogue.h"
#include "art/render.h"
#include "picture.h"
#include "straight_png.h"

namespace {

struct Golden {
    const char* name;
    uint64_t fingerprint;
};
const Golden GOLDEN[] = {
#include "art_1x_fingerprints.inc"
};

uint64_t fingerprintOf(const art::Image& img) { return fingerprint(img.width, img.height, img.pixels); }

bool isNumber(const std::string& name) { return name.find_first_not_of("0123456789") == std::string::npos; }

// A golden entry's picture as the run-time calls draw it at `scale`.
art::Image render(const std::string& name, double scale) {
    if (isNumber(name)) return art::renderPicture(std::stoi(name), scale);
    if (name.rfind("icon_", 0) == 0) return art::renderAppIcon(std::stoi(name.substr(5)), scale);
    return art::renderWindowArt(name, scale);
}

// The size in points the catalogue gives a golden entry.
art::Size designedSize(const std::string& name) {
    if (isNumber(name)) return art::pictureSize(std::stoi(name));
    if (name.rfind("icon_", 0) == 0) return {std::stoi(name.substr(5)), std::stoi(name.substr(5))};
    for (const art::WindowArt& a : art::windowArtList())
        if (a.file == name + ".png") return a.size;
    ADD_FAILURE() << "no size for " << name;
    return {0, 0};
}

uint32_t at(const art::Image& img, int x, int y) { return img.pixels[size_t(y) * size_t(img.width) + size_t(x)]; }
double channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }
double luminance(uint32_t p) { return 0.299 * channel(p, 16) + 0.587 * channel(p, 8) + 0.114 * channel(p, 0); }

// The picture shrunk by a whole factor with a box filter over premultiplied pixels.
art::Image shrink(const art::Image& big, int factor) {
    art::Image small{big.width / factor, big.height / factor, {}};
    small.pixels.resize(size_t(small.width) * size_t(small.height));
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const uint32_t p = at(big, x * factor + i, y * factor + j);
                    const double a = channel(p, 24);
                    sum[3] += a;
                    for (int k = 0; k < 3; ++k) sum[k] += channel(p, 8 * k) * a / 255;
                }
            const double a = sum[3] / (factor * factor);
            uint32_t out = uint32_t(std::lround(a)) << 24;
            for (int k = 0; k < 3; ++k)
                if (sum[3] > 0) out |= uint32_t(std::lround(std::min(255.0, sum[k] * 255 / sum[3]))) << (8 * k);
            small.pixels[size_t(y) * size_t(small.width) + size_t(x)] = out;
        }
    return small;
}

// Mean absolute difference per channel, alpha included, of two pictures of one size.
double difference(const art::Image& a, const art::Image& b) {
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            sum += std::abs(channel(a.pixels[i], shift) - channel(b.pixels[i], shift));
    return sum / (double(a.pixels.size()) * 4);
}

// The picture enlarged by a whole factor the way a blurry game does it: bilinear, pixel centres.
art::Image upscale(const art::Image& img, int factor) {
    art::Image big{img.width * factor, img.height * factor, {}};
    big.pixels.resize(size_t(big.width) * size_t(big.height));
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) {
            const double sx = std::clamp((x + 0.5) / factor - 0.5, 0.0, img.width - 1.0);
            const double sy = std::clamp((y + 0.5) / factor - 0.5, 0.0, img.height - 1.0);
            const int x0 = int(sx), y0 = int(sy), x1 = std::min(x0 + 1, img.width - 1),
                      y1 = std::min(y0 + 1, img.height - 1);
            const double fx = sx - x0, fy = sy - y0;
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const double top = channel(at(img, x0, y0), shift) * (1 - fx) + channel(at(img, x1, y0), shift) * fx;
                const double bottom = channel(at(img, x0, y1), shift) * (1 - fx) + channel(at(img, x1, y1), shift) * fx;
                out |= uint32_t(std::lround(top * (1 - fy) + bottom * fy)) << shift;
            }
            big.pixels[size_t(y) * size_t(big.width) + size_t(x)] = out;
        }
    return big;
}

// How wide, in pixels, the anti-aliased edges are where rows of the box (in pixels) cross between
// paper and ink: the mean length of the runs of pixels lying between 10 % and 90 % of the way from
// the paper's luminance to the ink's, counted only where paper meets ink across the run.
double meanEdgeRamp(const art::Image& img, int x0, int y0, int w, int h, double paper, double ink) {
    int edges = 0, rampPixels = 0;
    for (int y = y0; y < y0 + h; ++y) {
        int last = 0;  // -1 paper, +1 ink, 0 not yet seen
        int run = 0;
        for (int x = x0; x < x0 + w; ++x) {
            const double t = (paper - luminance(at(img, x, y))) / (paper - ink);
            const int kind = t < 0.1 ? -1 : t > 0.9 ? 1 : 0;
            if (kind == 0) {
                ++run;
                continue;
            }
            if (last != 0 && kind != last) {
                ++edges;
                rampPixels += run;
            }
            last = kind;
            run = 0;
        }
    }
    return edges ? double(rampPixels) / edges : 0;
}

TEST(ScaledArt, AtScaleOneEveryPictureHasThePixelsItAlwaysHad) {
    for (const Golden& g : GOLDEN) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(fingerprintOf(render(g.name, 1)), g.fingerprint);
    }
}

TEST(ScaledArt, TheBuildWritesThePicturesItAlwaysWrote) {
    ASSERT_NE(std::getenv("TARVO_TEST_ASSET_DIR"), nullptr) << "TARVO_TEST_ASSET_DIR names the generated assets";
    for (const Golden& g : GOLDEN) {
        SCOPED_TRACE(g.name);
        const std::string name = g.name;
        const std::filesystem::path file =
            name.rfind("icon_", 0) == 0
                ? generatedAsset("icons") / (name.substr(5) + "x" + name.substr(5)) / "tarvo-solitaire.png"
                : generatedAsset("pictures") / (name + ".png");
        const StraightPng p = readStraightPng(file);
        ASSERT_FALSE(p.px.empty()) << "missing or unreadable: " << file;
        EXPECT_EQ(fingerprint(p.w, p.h, p.px), g.fingerprint);
    }
}

TEST(ScaledArt, EveryPictureIsItsSizeInPointsTimesTheScale) {
    const std::vector<double> scales = {1.25, 1.5, 1.75, 2, 3};
    // Every kind of picture: felt, backs (the wood grain too), joker, blank, a face of each design,
    // glow, shadows, the panel's preview, the placeholders; the window art; icons.
    const std::vector<std::string> names = {"000", "001", "081", "009", "010", "011", "099", "189", "064",
                                            "067", "068", "072", "073", "077", "titlebar", "button_3",
                                            "button_18_lit", "version", "nmm", "sel", "action_reset",
                                            "icon", "icon_48"};
    for (double s : scales)
        for (const std::string& name : names) {
            SCOPED_TRACE(name + " at " + std::to_string(s));
            const art::Size pt = designedSize(name);
            const art::Image img = render(name, s);
            EXPECT_EQ(img.width, int(std::lround(pt.w * s)));
            EXPECT_EQ(img.height, int(std::lround(pt.h * s)));
            EXPECT_EQ(img.pixels.size(), size_t(img.width) * size_t(img.height));
        }
}

// Shrunk back to 1x, a picture drawn at 2 or 3 is the 1x picture but for its finer edges and
// grain: everything lies where it lay and has the size and colour it had.
TEST(ScaledArt, APictureDrawnLargerShrinksBackToThePictureAtScaleOne) {
    struct Case {
        std::string name;
        double most;  // mean difference per channel, of 255
    };
    // Felt and wood carry a grain of one value per pixel, which averages out when shrunk; the
    // icon's card borders stay one pixel wide, which is thinner at a larger scale.
    const std::vector<Case> cases = {
        {"000", 3.0},   {"001", 4.0},   {"005", 4.0},  {"081", 4.0},  {"085", 4.0},     {"009", 4.0},
        {"010", 2.0},   {"011", 3.0},   {"023", 3.0},  {"112", 3.0},  {"150", 3.0},     {"189", 3.0},
        {"064", 2.0},   {"067", 2.0},   {"068", 3.0},  {"072", 2.0},  {"073", 3.0},     {"076", 3.0},
        {"splash", 3.0}, {"titlebar", 2.0}, {"panel", 2.0}, {"button_7", 4.0}, {"button_16_lit", 5.0},
        {"version", 5.0}, {"nmm", 4.0},  {"notsel", 4.0}, {"action_post", 5.0}, {"icon", 7.0}};
    for (int factor : {2, 3})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + " at " + std::to_string(factor));
            const art::Image one = render(c.name, 1), big = render(c.name, factor);
            const art::Image back = shrink(big, factor);
            ASSERT_EQ(back.width, one.width);
            ASSERT_EQ(back.height, one.height);
            EXPECT_LT(difference(back, one), c.most);
        }
}

// The felt repeats every 100 points at every scale, in step with picture 0, so a wide table's felt,
// picture 0 and the placeholders cut from it meet without a seam.
TEST(ScaledArt, TheFeltRepeatsInStepWithPictureZeroAtEveryScale) {
    for (double s : {1.0, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE("scale " + std::to_string(s));
        const int tile = int(std::lround(100 * s));
        // Above y = 190 points the light of picture 0 does not reach: there the cloth alone shows.
        const art::Image table = art::renderPicture(0, s), strip = art::renderFelt(1024, 190, s);
        ASSERT_EQ(strip.width, table.width);
        int unequal = 0, unrepeated = 0;
        for (int y = 0; y < strip.height; ++y)
            for (int x = 0; x < strip.width; ++x) {
                unequal += at(strip, x, y) != at(table, x, y);
                if (x + tile < strip.width) unrepeated += at(strip, x, y) != at(strip, x + tile, y);
            }
        EXPECT_EQ(unequal, 0);
        EXPECT_EQ(unrepeated, 0);
    }
    for (int s : {1, 2, 3}) {
        SCOPED_TRACE("scale " + std::to_string(s));
        const art::Image table = art::renderPicture(0, s);
        // The placeholders' corners, outside their wells, are the felt they were cut from.
        const std::vector<std::pair<int, int>> spots = {{73, 25}, {74, 451}, {75, 593}, {76, 735}, {77, 877}};
        for (auto [n, x] : spots) {
            const art::Image p = art::renderPicture(n, s);
            for (int j = 0; j < s; ++j)
                for (int i = 0; i < s; ++i)
                    EXPECT_EQ(at(p, i, j), at(table, x * s + i, 17 * s + j)) << "picture " << n;
        }
    }
}

TEST(ScaledArt, WhatIsNotThereIsRefused) {
    for (int n : {63, 65, 66, 69, 70, 71}) EXPECT_TRUE(art::renderPicture(n, 2).empty()) << n;
    const std::vector<std::pair<std::string, std::function<void()>>> refused = {
        {"picture -1", [] { art::renderPicture(-1, 1); }},
        {"picture 190", [] { art::renderPicture(190, 1); }},
        {"scale 0.5", [] { art::renderPicture(11, 0.5); }},
        {"scale 4.25", [] { art::renderPicture(11, 4.25); }},
        {"scale NaN", [] { art::renderPicture(11, std::nan("")); }},
        {"window art at scale 0", [] { art::renderWindowArt("titlebar", 0); }},
        {"no such window art", [] { art::renderWindowArt("toolbar", 1); }},
        {"the file's name", [] { art::renderWindowArt("titlebar.png", 1); }},
        {"button without pictures", [] { art::renderWindowArt("button_9", 1); }},
        {"button 14 (it borrows 13's)", [] { art::renderWindowArt("button_14_lit", 1); }},
        {"button with a leading zero", [] { art::renderWindowArt("button_03", 1); }},
        {"button's suffix alone", [] { art::renderWindowArt("button__lit", 1); }},
        {"icon of no size", [] { art::renderAppIcon(0, 1); }},
        {"felt of no size", [] { art::renderFelt(0, 100, 1); }},
        {"felt too large to hold", [] { art::renderFelt(100000, 100000, 4); }},
    };
    for (const auto& [what, call] : refused) EXPECT_THROW(call(), std::invalid_argument) << what;
}

TEST(ScaledArt, EveryWindowArtNameRenders) {
    const std::vector<std::string> names = art::windowArtNames();
    EXPECT_EQ(names.size(), art::windowArtList().size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const art::Image img = art::renderWindowArt(name, 1.5);
        EXPECT_FALSE(img.empty());
    }
}

// The loading worker renders while the game's thread may render too: the same pictures as one
// thread alone draws.
TEST(ScaledArt, ThreadsRenderingAtOnceGetWhatOneThreadGets) {
    const std::vector<std::string> names = {"000", "081", "086", "141", "titlebar", "button_5_lit", "nmm", "splash"};
    std::map<std::string, uint64_t> alone;
    for (const std::string& name : names) alone[name] = fingerprintOf(render(name, 1.5));
    std::vector<std::vector<uint64_t>> got(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < got.size(); ++t)
        threads.emplace_back([&, t] {
            // Each thread starts at another picture, so different drawings overlap.
            for (size_t i = 0; i < names.size(); ++i)
                got[t].push_back(fingerprintOf(render(names[(i + 2 * t) % names.size()], 1.5)));
        });
    for (std::thread& th : threads) th.join();
    for (size_t t = 0; t < got.size(); ++t)
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(got[t][i], alone[names[(i + 2 * t) % names.size()]]) << "thread " << t << " " << names[(i + 2 * t) % names.size()];
}

// At 1.5, 2 and 3 a rank's edges are as narrow in pixels as at 1x, as a picture drawn from its
// outlines must be (about one pixel wherever an edge falls); the 1x picture blown up to 2x has
// edges about three pixels wide, and fails this.
TEST(ScaledArt, AtLargerScalesTheIndexEdgesAreAsSharpAsAtOne) {
    // Deck Two's spades (black on white, the largest index): ace, four, ten, jack, king. One glyph's
    // edges may all fall on pixel boundaries at one scale and not at another, so the ranks are
    // taken together.
    const std::vector<int> ranks = {1, 4, 10, 11, 13};
    const std::vector<double> scales = {1.5, 2, 3};
    // The rank's box in points, clear of the suit under it.
    const int bx = 3, by = 3, bw = 30, bh = 25;
    auto ramp = [&](const art::Image& img, double s, double paper, double ink) {
        auto px = [s](int points) { return int(std::lround(points * s)); };
        return meanEdgeRamp(img, px(bx), px(by), px(bw), px(bh), paper, ink) / ranks.size();
    };
    double rampOne = 0, rampBlown = 0;
    std::vector<double> rampAt(scales.size(), 0.0);
    for (int rank : ranks) {
        SCOPED_TRACE("rank " + std::to_string(rank));
        const int n = 124 + rank;
        const art::Image one = art::renderPicture(n, 1);
        const double paper = luminance(at(one, 4, 80)), ink = luminance(0xFF0E0E0E);
        ASSERT_GT(meanEdgeRamp(one, bx, by, bw, bh, paper, ink), 0.3) << "the box holds the rank's edges";
        rampOne += ramp(one, 1, paper, ink);
        rampBlown += ramp(upscale(one, 2), 2, paper, ink);
        for (size_t i = 0; i < scales.size(); ++i) rampAt[i] += ramp(art::renderPicture(n, scales[i]), scales[i], paper, ink);
    }
    for (size_t i = 0; i < scales.size(); ++i) {
        SCOPED_TRACE("scale " + std::to_string(scales[i]));
        EXPECT_LT(rampAt[i], 1.25) << "pixels across an edge";
        EXPECT_LT(rampAt[i], rampOne * 1.3) << "1x " << rampOne << ", now " << rampAt[i];
    }
    EXPECT_GT(rampBlown, rampOne * 2) << "the measure tells a blown-up picture: 1x " << rampOne << ", blown up "
                                      << rampBlown;
}

}  // namespace
