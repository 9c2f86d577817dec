// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <utility>

#include "platform/error.h"

using namespace plat;

namespace {

// Formats a pixel as eight upper-case hex digits, AARRGGBB, so a failing comparison prints
// readable colours.
std::string hex(uint32_t p) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", p);
    return buf;
}

// A picture whose every pixel differs, so a misplaced copy shows.
Bitmap numbered(int w, int h, uint8_t alpha = 255) {
    // Red is x·16 + 1 and green is y·16 + 1, both truncated to 8 bits; pixel (2, 3) is red 33,
    // green 49, blue 0x5A.
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, argb(alpha, uint8_t(x * 16 + 1), uint8_t(y * 16 + 1), 0x5A));
    return b;
}

// Straight-alpha source-over in floating point: the reference the integer blend must match.
// The master alpha scales the source's alpha, which stays an 8-bit value.
uint32_t referenceOver(uint32_t d, uint32_t s, int master = 255) {
    // The master alpha scales the source alpha, and the result is rounded to 8 bits, giving fa.
    // The result alpha is fa + ba(1 − fa), and each channel is the alpha-weighted sum divided by
    // that alpha. Half red over opaque blue gives red 255·128/255 = 128 and blue 255(1 − 128/255)
    // = 127, which is 0xFF80007F.
    const double fa = std::round(alphaOf(s) * master / 255.0) / 255.0, ba = alphaOf(d) / 255.0;
    const double ra = fa + ba * (1 - fa);
    // When both pixels are fully clear there is no alpha to divide by, and the destination is
    // returned unchanged.
    if (ra <= 0) return d;
    auto ch = [&](uint8_t fc, uint8_t bc) { return uint8_t(std::lround((fc * fa + bc * ba * (1 - fa)) / ra)); };
    return argb(uint8_t(std::lround(ra * 255)), ch(redOf(s), redOf(d)), ch(greenOf(s), greenOf(d)),
                ch(blueOf(s), blueOf(d)));
}

// Each of the four bytes may differ by at most the tolerance, which absorbs rounding in the
// integer blend.
bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

}  // namespace

// Resized in place, a picture keeps what fits and fills the rest, whichever way each side goes.
TEST(Bitmap, ResizeKeepsThePixelsThatFitAndFillsTheRest) {
    // The expected picture is the fill with the old picture copied at the origin, so for each case
    // it holds exactly the pixels that fit.
    const uint32_t FILL = 0xFF102030;
    struct Case {
        int w0, h0, w, h;
    } cases[] = {
        {5, 4, 8, 6}, {8, 6, 5, 4}, {5, 4, 9, 2}, {9, 3, 4, 7}, {6, 6, 6, 9}, {6, 6, 3, 6}, {4, 4, 4, 4}, {4, 4, 0, 3},
        {0, 0, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w0 << "x" << c.h0 << " to " << c.w << "x" << c.h);
        // The 0×0 case starts from a default-constructed picture instead of numbered.
        Bitmap b = c.w0 > 0 ? numbered(c.w0, c.h0) : Bitmap();
        Bitmap expected(c.w, c.h, FILL);
        expected.copyFrom(b, 0, 0);
        b.resize(c.w, c.h, FILL);
        ASSERT_EQ(b.width(), expected.width());
        ASSERT_EQ(b.height(), expected.height());
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) ASSERT_EQ(hex(b.pixel(x, y)), hex(expected.pixel(x, y))) << x << "," << y;
    }
    // Back and forth, as a window dragged in and out: the memory is reused, the pixels stay right.
    Bitmap b = numbered(7, 5);
    // Six resizes alternate between 6×6 and 7×5, ending at 7×5. Shrinking to width 6 drops column
    // 6, and height 6 adds a fill row that the next step drops, so only columns 0 to 5 of rows 0
    // to 4 survive.
    for (int i = 0; i < 6; ++i) b.resize(i % 2 ? 7 : 6, i % 2 ? 5 : 6, FILL);
    Bitmap expected(7, 5, FILL);
    expected.copyRect(numbered(7, 5), {0, 0, 6, 5}, 0, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(hex(b.pixel(x, y)), hex(expected.pixel(x, y))) << x << "," << y;
}

// Copies, moves and resizes keep every pixel, for pictures on either side of the size from which
// the pixels lie on huge pages (2 MB), and across it; such a store starts on a 2 MB boundary.
TEST(Bitmap, CopiesMovesAndResizesKeepEveryPixelOnEitherSideOfTheHugePageSize) {
    // Each pixel is its index scrambled by a multiply, with alpha forced to opaque, so
    // neighbouring pixels differ even in large pictures.
    auto distinct = [](int w, int h) {
        Bitmap b(w, h, 0, 1);
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i) b.data()[i] = uint32_t(i * 2654435761u) | 0xFF000000u;
        return b;
    };
    // Compares the sizes, then all w·h·4 bytes of pixels at once.
    auto samePixels = [](const Bitmap& a, const Bitmap& b) {
        return a.width() == b.width() && a.height() == b.height() &&
               std::memcmp(a.data(), b.data(), size_t(a.width()) * size_t(a.height()) * 4) == 0;
    };
    const uint32_t FILL = 0xFF405060;
    struct Case {
        int w, h;
    } cases[] = {{7, 5}, {362, 362}, {723, 725}, {724, 725}, {1200, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const Bitmap original = distinct(c.w, c.h);
        // Only stores of at least 2 MB are checked for 2 MB alignment.
        if (size_t(c.w) * size_t(c.h) * 4 >= size_t(2) << 20) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(original.data()) % (size_t(2) << 20), 0u);
        }
        Bitmap copy(original);
        EXPECT_TRUE(samePixels(copy, original));
        EXPECT_EQ(copy, original);
        copy.setPixel(c.w - 1, c.h - 1, 0);
        // Changing only the last pixel must make the pictures compare unequal.
        EXPECT_NE(copy, original) << "the last pixel counts in a comparison";
        // Assigned over a smaller picture and over a larger one (whose memory is reused).
        for (Bitmap target : {Bitmap(3, 2, FILL, 1), Bitmap(1300, 900, FILL, 1)}) {
            target = original;
            EXPECT_TRUE(samePixels(target, original));
        }
        // Assignment through a reference to itself must leave the pixels as they are.
        Bitmap& self = copy;
        copy = original;
        copy = self;
        EXPECT_TRUE(samePixels(copy, original));
        Bitmap moved(std::move(copy));
        EXPECT_TRUE(samePixels(moved, original));
        // Grown from a few pixels past the huge-page size and back: what fits stays, the rest is filled.
        Bitmap grown = distinct(5, 3);
        // Grown from 5×3 to a few pixels past each case's size, so the store crosses the huge-page
        // threshold, then shrunk to 4×2; the top-left pixels must survive both steps.
        grown.resize(c.w + 5, c.h + 3, FILL);
        Bitmap expected(c.w + 5, c.h + 3, FILL, 1);
        expected.copyFrom(distinct(5, 3), 0, 0);
        EXPECT_TRUE(samePixels(grown, expected));
        grown.resize(4, 2, FILL);
        EXPECT_TRUE(samePixels(grown, [&] {
            Bitmap b(4, 2, 0, 1);
            b.copyFrom(distinct(5, 3), 0, 0);
            return b;
        }()));
    }
}

// A copy shares its pixels until one side writes: whichever side is written, by whichever writing
// operation, the other keeps what it had, and the written side ends as an unshared picture would.
TEST(Bitmap, AWriteToOneCopyNeverShowsInTheOther) {
    // A second source, with alpha 200, for the operations that read another picture.
    const Bitmap other = numbered(6, 5, 200);
    uint8_t table[256];
    // A table that inverts a channel: i becomes 255 − i.
    for (int i = 0; i < 256; ++i) table[i] = uint8_t(255 - i);
    const Rect clip{1, 1, 5, 4};
    const struct Op {
        const char* name;
        std::function<void(Bitmap&)> write;
    } ops[] = {
        {"setPixel", [](Bitmap& b) { b.setPixel(2, 3, 0xFF123456); }},
        {"data", [](Bitmap& b) { b.data()[5] = 0xFF654321; }},
        {"row", [](Bitmap& b) { b.row(4)[7] = 0x80112233; }},
        {"setSize", [](Bitmap& b) { b.setSize(4, 3, 0xFF00FF00, 1); }},
        {"resize larger", [](Bitmap& b) { b.resize(14, 11, 0xFF0000FF); }},
        {"resize smaller", [](Bitmap& b) { b.resize(5, 4, 0xFF0000FF); }},
        {"setSizeForOverwrite", [](Bitmap& b) {
             b.setSizeForOverwrite(12, 9, 1);
             b.fill(0xFFABCDEF);
         }},
        {"setScale", [](Bitmap& b) { b.setScale(2); }},
        {"fill", [](Bitmap& b) { b.fill(0xFF00FFFF); }},
        {"fillRect", [](Bitmap& b) { b.fillRect({3, 2, 4, 4}, 0x40FFFFFF); }},
        {"copyRect", [&](Bitmap& b) { b.copyRect(other, {1, 1, 4, 3}, 5, 4); }},
        {"copyRect from itself", [](Bitmap& b) { b.copyRect(b, {0, 0, 6, 5}, 2, 1); }},
        {"copyFrom", [&](Bitmap& b) { b.copyFrom(other, 7, 5); }},
        {"drawBlended", [&](Bitmap& b) { b.drawBlended(other, 3, 2); }},
        {"drawBlended faded and clipped", [&](Bitmap& b) { b.drawBlended(other, {0, 0, 6, 5}, 2, 2, 120, &clip); }},
        {"drawBlended from itself", [](Bitmap& b) { b.drawBlended(b, 4, 3); }},
        {"drawStretched nearest", [&](Bitmap& b) { b.drawStretched(other, {1, 1, 11, 8}, Filter::Nearest, true); }},
        {"drawStretched bilinear", [&](Bitmap& b) { b.drawStretched(other, {0.5, 0, 9.5, 7}, Filter::Bilinear, false); }},
        {"applyColourTables", [&](Bitmap& b) { b.applyColourTables(table, table, table); }},
        {"an area filter's output", [&](Bitmap& b) { AreaFilter(6, 5, 4, 3).apply(other, b, {0, 0, 4, 3}); }},
        {"assigned another picture", [&](Bitmap& b) { b = other; }},
        {"moved from", [](Bitmap& b) { Bitmap taken(std::move(b)); }},
    };
    for (const Op& op : ops) {
        for (const bool writeTheCopy : {true, false})
            for (const bool assigned : {false, true}) {
                SCOPED_TRACE(testing::Message() << op.name << (writeTheCopy ? ", the copy written" : ", the original written")
                                                << (assigned ? ", copied by assignment" : ", copy-constructed"));
                Bitmap original = numbered(12, 9, 230);
                // The copy starts as a different 3×3 picture, so assignment has an existing store
                // to replace.
                Bitmap copy(3, 3, 0xFF000000, 1);
                if (assigned)
                    copy = original;
                else
                    copy = Bitmap(original);
                Bitmap& written = writeTheCopy ? copy : original;
                const Bitmap& kept = writeTheCopy ? original : copy;
                op.write(written);
                // Whichever side was written, the other must still equal a freshly made picture.
                EXPECT_EQ(kept, numbered(12, 9, 230));
                Bitmap alone = numbered(12, 9, 230);
                op.write(alone);
                // The written side must match the same operation done on a picture that never
                // shared its pixels.
                EXPECT_EQ(written, alone);
            }
    }
}

// What the sharing is for: a picture handed to many holders (the list, the sprites) is held once.
TEST(Bitmap, CopiesHoldThePixelsOnceUntilWritten) {
    const auto pixelsOf = [](const Bitmap& b) { return b.data(); };  // a read: shares nothing anew
    const Bitmap card = numbered(12, 9);
    // Five copies of one picture; all must report the same pixel address as the original.
    std::vector<Bitmap> holders(5, card);
    for (const Bitmap& h : holders) EXPECT_EQ(pixelsOf(h), pixelsOf(card));
    holders[2].setPixel(0, 0, 0);
    // A write gives holders[2] its own pixels, while holders[3] keeps sharing with card.
    EXPECT_NE(pixelsOf(holders[2]), pixelsOf(card));
    EXPECT_EQ(pixelsOf(holders[3]), pixelsOf(card));
}

// A picture moved from, by construction or by assignment, is empty as a new one is: a size left
// over no pixels would have every later drawing, resize or comparison read memory it does not own.
TEST(Bitmap, AMovedFromPictureIsEmptyAndUsableAgain) {
    const uint32_t FILL = 0xFF405060;
    const struct Case {
        const char* name;
        bool assign;
        int scale;
    } cases[] = {{"constructed", false, 1}, {"assigned", true, 1}, {"constructed at scale 2", false, 2},
                 {"assigned at scale 2", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap source(6, 4, FILL, c.scale);
        const Bitmap target = [&] {
            // Either move-constructs, or move-assigns over an existing 3×3 picture, depending on
            // the case.
            if (!c.assign) return Bitmap(std::move(source));
            Bitmap to(3, 3, 0, 1);
            to = std::move(source);
            return to;
        }();
        EXPECT_EQ(target, Bitmap(6, 4, FILL, c.scale));

        EXPECT_EQ(source.width(), 0);
        EXPECT_EQ(source.height(), 0);
        // The product of the pixel sizes is checked too, so no store size is left over at scale 2.
        EXPECT_EQ(source.pixelWidth() * source.pixelHeight(), 0);
        EXPECT_TRUE(source.empty());
        EXPECT_EQ(source, Bitmap());

        // Drawn from, it changes nothing; resized, it is a fresh picture of the fill.
        Bitmap canvas(8, 8, 0xFF000000, 1);
        canvas.copyFrom(source, 0, 0);
        canvas.drawBlended(source, 0, 0);
        EXPECT_EQ(canvas, Bitmap(8, 8, 0xFF000000, 1));
        // Resizing after the move must give a whole picture of the fill; the loops walk pixelWidth
        // and pixelHeight, so every stored pixel is checked at either scale.
        source.resize(5, 3, FILL);
        ASSERT_EQ(source.width(), 5);
        ASSERT_EQ(source.height(), 3);
        for (int y = 0; y < source.pixelHeight(); ++y)
            for (int x = 0; x < source.pixelWidth(); ++x) ASSERT_EQ(hex(source.pixel(x, y)), hex(FILL));
    }
}

// A picture over memory that is not its own (a presenter's shared buffer): drawing into it writes
// that memory, a copy written to takes pixels of its own, and the memory is let go exactly once,
// when the last holder is done with it or outgrows it.
TEST(Bitmap, APictureOverOuterMemoryWritesItAndLetsItGoOnce) {
    const struct Case {
        const char* name;
        int scale;
        std::function<void(Bitmap&)> outgrow;  // what makes the picture leave the memory
    } cases[] = {
        {"dropped", 1, [](Bitmap& b) { b = Bitmap(); }},
        {"grown for overwrite", 2, [](Bitmap& b) { b.setSizeForOverwrite(5, 4, 2); }},
        {"grown keeping its pixels", 1, [](Bitmap& b) { b.resize(5, 4, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Room for 4×3 logical pixels at the case's scale: scale² stored pixels for each.
        std::vector<uint32_t> memory(size_t(4 * 3 * c.scale * c.scale), 0xFF112233);
        int released = 0;
        // The callback counts how many times the outer memory is let go.
        Bitmap b = Bitmap::over(memory.data(), 4, 3, c.scale, [&] { ++released; });
        ASSERT_EQ(b.pixelWidth(), 4 * c.scale);
        EXPECT_EQ(hex(b.pixel(0, 0)), hex(0xFF112233));
        b.fillRect({1, 1, 2, 1}, 0xFFAABBCC);
        // Logical pixel (1, 1) starts at stored row s and column s in a row 4s wide, so the index
        // is s·4s + s: 5 at scale 1 and 18 at scale 2.
        EXPECT_EQ(hex(memory[size_t(c.scale * 4 * c.scale + c.scale)]), hex(0xFFAABBCC));

        // A copy shares the memory until it is written; written, it leaves the memory as it was.
        {
            Bitmap copy = b;
            // Filling the copy must give it its own pixels; neither the outer memory nor b may
            // change.
            copy.fill(0xFF000000);
            EXPECT_EQ(hex(memory[0]), hex(0xFF112233));
            EXPECT_EQ(hex(b.pixel(0, 0)), hex(0xFF112233));
        }
        // Smaller sizes stay in the memory.
        b.setSizeForOverwrite(2, 2, c.scale);
        EXPECT_EQ(std::as_const(b).data(), memory.data());
        EXPECT_EQ(released, 0);
        c.outgrow(b);
        // Leaving the memory lets it go once, and the picture then reads from a different address.
        EXPECT_EQ(released, 1);
        EXPECT_NE(std::as_const(b).data(), memory.data());
    }
}

// Every point on a grid around the rectangle is checked. A point inside r and outside all cuts
// must be covered by exactly one part, and any other point by none, so the parts are disjoint and
// exact.
TEST(Rect, SubtractLeavesExactlyThePixelsOutsideTheCuts) {
    const struct Case {
        const char* name;
        Rect r;
        std::vector<Rect> cut;
    } cases[] = {
        {"no cut", {0, 0, 10, 8}, {}},
        {"a cut elsewhere", {0, 0, 10, 8}, {{20, 20, 5, 5}}},
        {"a hole in the middle", {0, 0, 10, 8}, {{3, 2, 4, 3}}},
        {"all of it", {2, 2, 5, 5}, {{0, 0, 10, 10}}},
        {"overlapping cuts over an edge", {0, 0, 10, 8}, {{-2, 4, 6, 6}, {3, 6, 9, 9}, {8, -1, 4, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Rect> parts = subtractRects(c.r, c.cut);
        for (int y = -3; y < 15; ++y)
            for (int x = -3; x < 15; ++x) {
                const bool inCut = std::any_of(c.cut.begin(), c.cut.end(), [&](const Rect& k) { return k.contains(x, y); });
                const auto covering = std::count_if(parts.begin(), parts.end(), [&](const Rect& p) { return p.contains(x, y); });
                ASSERT_EQ(covering, c.r.contains(x, y) && !inCut ? 1 : 0) << x << "," << y;
            }
    }
}

TEST(Rect, IntersectAndUnite) {
    EXPECT_EQ((Rect{0, 0, 10, 10}.intersect({5, 5, 10, 10})), (Rect{5, 5, 5, 5}));
    EXPECT_TRUE((Rect{0, 0, 10, 10}.intersect({10, 0, 5, 5})).empty());
    // {INT_MIN, INT_MIN, INT_MAX, INT_MAX} ends at −1, so it misses 0 to 9 and must give the empty
    // Rect{}. A right edge that would overflow must not wrap into the first rectangle.
    EXPECT_EQ((Rect{0, 0, 10, 10}.intersect({INT_MIN, INT_MIN, INT_MAX, INT_MAX})), (Rect{}));
    EXPECT_EQ((Rect{0, 0, 10, 10}.intersect({-5, 3, INT_MAX, INT_MAX})), (Rect{0, 3, 10, 7}));
    // The union spans from (0, 0) to (6, 7). An empty rectangle, whether Rect{} or of zero width,
    // adds nothing to a union.
    EXPECT_EQ((Rect{0, 0, 2, 2}.unite({5, 6, 1, 1})), (Rect{0, 0, 6, 7}));
    EXPECT_EQ((Rect{}.unite({5, 6, 1, 1})), (Rect{5, 6, 1, 1}));
    EXPECT_EQ((Rect{5, 6, 1, 1}.unite({100, 100, 0, 9})), (Rect{5, 6, 1, 1}));
}

TEST(BitmapBlend, SourceOverForStraightAlpha) {
    struct Case {
        const char* name;
        uint32_t dst, src;
        uint8_t master;
        uint32_t expected;
    };
    // Half red over half blue: fa = ba = 128/255, so the result alpha is 0.502 + 0.502·0.498 ≈
    // 0.752, which is 0xC0. Red is 255·0.502/0.752 ≈ 170 (0xAA) and blue 255·0.502·0.498/0.752 ≈
    // 85 (0x55).
    const Case cases[] = {
        {"opaque source replaces", 0xFF445566, 0xFF112233, 255, 0xFF112233},
        {"opaque source replaces a transparent pixel", 0x00000000, 0xFF112233, 255, 0xFF112233},
        {"transparent source leaves an opaque pixel", 0xFF445566, 0x00FFFFFF, 255, 0xFF445566},
        {"transparent source leaves a half pixel", 0x80445566, 0x00FFFFFF, 255, 0x80445566},
        {"half red over opaque blue", 0xFF0000FF, 0x80FF0000, 255, 0xFF80007F},
        {"half red over transparent takes the source", 0x00123456, 0x80FF0000, 255, 0x80FF0000},
        {"half red over half blue", 0x800000FF, 0x80FF0000, 255, 0xC0AA0055},
        {"master alpha halves an opaque source", 0xFF0000FF, 0xFFFF0000, 128, 0xFF80007F},
        {"master alpha 0 draws nothing", 0xFF0000FF, 0xFFFF0000, 0, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap dst(1, 1, c.dst), src(1, 1, c.src);
        dst.drawBlended(src, {0, 0, 1, 1}, 0, 0, c.master);
        EXPECT_EQ(hex(dst.pixel(0, 0)), hex(c.expected));
    }
}

TEST(BitmapBlend, MatchesReferenceAndOpaqueStaysOpaque) {
    // A fixed seed keeps the 20,000 pairs the same on every run.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        uint32_t d = rng(), s = rng();
        if (i % 3 == 0) d |= 0xFF000000;  // many opaque destinations, as on the table
        // One pair in five gets a random master alpha; the rest draw at full strength.
        const uint8_t master = i % 5 == 0 ? uint8_t(rng()) : 255;
        Bitmap dst(1, 1, d), src(1, 1, s);
        dst.drawBlended(src, {0, 0, 1, 1}, 0, 0, master);
        const uint32_t got = dst.pixel(0, 0);
        // An opaque destination must stay exactly opaque, with no rounding below 255.
        if (alphaOf(d) == 255) {
            ASSERT_EQ(alphaOf(got), 255) << hex(d) << " " << hex(s);
        }
        ASSERT_TRUE(near(got, referenceOver(d, s, master), 1))
            << hex(d) << " over " << hex(s) << " gave " << hex(got) << " want " << hex(referenceOver(d, s, master));
    }
}

// Rows are blended eight pixels at a time where all eight are opaque: a lone translucent or clear
// pixel anywhere in a block, at any row length and start, must still be blended on its own.
TEST(BitmapBlend, OpaqueBlocksWithStrayTranslucentPixelsMatchTheReference) {
    std::mt19937 rng(11);
    // Widths 1 to 27 cover rows shorter than, equal to and past several blocks of eight, with
    // every remainder from 0 to 7.
    for (int width = 1; width <= 27; ++width) {
        for (int trial = 0; trial < 40; ++trial) {
            Bitmap src(width, 2);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x) {
                    uint32_t p = rng() | 0xFF000000u;
                    // About one pixel in ten is made clear and one in ten translucent, with alpha
                    // 0 to 254; the rest stay opaque.
                    const int kind = int(rng() % 10);
                    if (kind == 0) p &= 0x00FFFFFFu;                        // clear
                    if (kind == 1) p = (p & 0x00FFFFFFu) | (rng() % 255) << 24;  // translucent
                    src.setPixel(x, y, p);
                }
            // A start of 0 to 2 pixels moves the blocks against the destination's own alignment.
            const int dx = int(rng() % 3);
            Bitmap got(width + 4, 2, 0xFF204060), want = got;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x) want.setPixel(x + dx, y, referenceOver(want.pixel(x + dx, y), src.pixel(x, y)));
            Bitmap stretched = got;
            got.drawBlended(src, {0, 0, width, 2}, dx, 0, 255);
            // A nearest stretch onto a rectangle of the same size must give exactly what
            // drawBlended gives.
            stretched.drawStretched(src, {double(dx), 0, double(dx + width), 2}, Filter::Nearest, true);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width + 4; ++x) {
                    ASSERT_TRUE(near(got.pixel(x, y), want.pixel(x, y), 1))
                        << "width " << width << " at " << x << "," << y << " got " << hex(got.pixel(x, y)) << " want "
                        << hex(want.pixel(x, y));
                    ASSERT_EQ(stretched.pixel(x, y), got.pixel(x, y)) << "width " << width << " at " << x << "," << y;
                }
        }
    }
}

// Every clipped operation must equal a per-pixel reference that checks bounds one pixel at a time.
TEST(BitmapClip, CopyBlendAndFillMatchPerPixelReference) {
    const Bitmap src = numbered(5, 4, 0xC0);
    struct Case {
        Rect srcRect;
        int dx, dy;
    };
    const Case cases[] = {
        {{0, 0, 5, 4}, 0, 0},
        {{0, 0, 5, 4}, -3, -2},
        {{0, 0, 5, 4}, 6, 4},
        {{1, 1, 3, 2}, 7, 5},
        {{-2, -3, 10, 10}, 1, 1},
        {{3, 2, 100, 100}, -1, 0},
        {{0, 0, 0, 3}, 2, 2},
        {{0, 0, -4, 3}, 2, 2},
        {{0, 0, INT_MAX, INT_MAX}, 2, 1},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0},
        {{INT_MIN / 2, 0, INT_MAX, 4}, INT_MIN / 2 + 3, 0},
        {{0, 0, 5, 4}, INT_MAX, INT_MAX},
        {{0, 0, 5, 4}, INT_MIN, INT_MIN},
        {{4, 3, 5, 5}, INT_MAX - 2, 0},
    };
    const Rect clips[] = {{0, 0, 8, 6}, {2, 1, 3, 3}, {-10, -10, 5, 5}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        for (int op = 0; op < 3; ++op) {
            for (const Rect& clip : clips) {
                if (op == 0 && !(clip == clips[0])) continue;  // copyRect takes no clip
                SCOPED_TRACE(testing::Message() << "op " << op << " src " << c.srcRect.x << "," << c.srcRect.y << " "
                                                << c.srcRect.w << "x" << c.srcRect.h << " to " << c.dx << "," << c.dy
                                                << " clip " << clip.x << "," << clip.y);
                // want starts as the same picture, and the reference below then changes it one
                // pixel at a time.
                Bitmap got(8, 6, 0xFF101010), want = got;
                if (op == 0)
                    got.copyRect(src, c.srcRect, c.dx, c.dy);
                else if (op == 1)
                    got.drawBlended(src, c.srcRect, c.dx, c.dy, 255, &clip);
                else
                    got.fillRect({c.dx, c.dy, c.srcRect.w, c.srcRect.h}, 0xFFABCDEF);
                for (int y = 0; y < 6; ++y)
                    for (int x = 0; x < 8; ++x) {
                        // Source coordinates are worked out in 64 bits, because the cases place
                        // rectangles and offsets at INT_MIN and INT_MAX, where an int would
                        // overflow.
                        const int64_t sx = int64_t(x) - c.dx + c.srcRect.x, sy = int64_t(y) - c.dy + c.srcRect.y;
                        const bool inRect = sx >= c.srcRect.x && sx < int64_t(c.srcRect.x) + c.srcRect.w &&
                                            sy >= c.srcRect.y && sy < int64_t(c.srcRect.y) + c.srcRect.h;
                        // fillRect fills its destination rectangle with no source bounds and no
                        // clip, so only the rectangle test applies.
                        if (op == 2) {
                            if (inRect) want.setPixel(x, y, 0xFFABCDEF);
                            continue;
                        }
                        // Copy and blend skip pixels that would read outside the 5×4 source, and
                        // blend also skips pixels outside the clip.
                        if (!inRect || sx < 0 || sy < 0 || sx >= 5 || sy >= 4) continue;
                        if (op == 1 && !clip.contains(x, y)) continue;
                        const uint32_t s = src.pixel(int(sx), int(sy));
                        want.setPixel(x, y, op == 0 ? s : referenceOver(want.pixel(x, y), s));
                    }
                for (int y = 0; y < 6; ++y)
                    for (int x = 0; x < 8; ++x)
                        ASSERT_TRUE(near(got.pixel(x, y), want.pixel(x, y), 1))
                            << "at " << x << "," << y << " got " << hex(got.pixel(x, y)) << " want "
                            << hex(want.pixel(x, y));
            }
        }
    }
}

TEST(BitmapClip, CopyRectKeepsAlphaAndHandlesItselfAsSource) {
    Bitmap b = numbered(6, 6, 0x40);
    const Bitmap before = b;
    // The source and destination overlap, so every pixel must come from the picture as it was
    // before the copy.
    b.copyRect(b, {0, 0, 4, 4}, 2, 2);  // overlapping: must read the old pixels
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const uint32_t want = (x >= 2 && y >= 2) ? before.pixel(x - 2, y - 2) : before.pixel(x, y);
            ASSERT_EQ(b.pixel(x, y), want) << x << "," << y;
        }
    // copyRect replaces the pixel, so alpha 0x40 stays and is not blended.
    EXPECT_EQ(alphaOf(b.pixel(3, 3)), 0x40);
}

TEST(BitmapClip, EmptyBitmapsAndNegativeSizes) {
    // Drawing from an empty picture and drawing into one must both change nothing and not fail.
    Bitmap empty, b(3, 3, 0xFF000000);
    b.drawBlended(empty, 0, 0);
    b.copyFrom(empty, 0, 0);
    b.drawStretched(empty, {0, 0, 3, 3}, Filter::Bilinear, true);
    empty.drawBlended(b, 0, 0);
    empty.copyFrom(b, 0, 0);
    empty.fillRect({0, 0, 5, 5}, 1);
    empty.drawStretched(b, {0, 0, 3, 3}, Filter::Nearest, false);
    EXPECT_EQ(b, Bitmap(3, 3, 0xFF000000));
    // A negative width gives an empty 0×0 picture.
    Bitmap negative(-4, 7);
    EXPECT_TRUE(negative.empty());
    EXPECT_EQ(negative.width(), 0);
    EXPECT_EQ(negative.height(), 0);
}

TEST(BitmapStretch, EqualSizeDrawsUnscaledAtRoundedPosition) {
    const Bitmap card = numbered(6, 4, 0xB0);
    struct Case {
        double left, top;
        int x, y;
    };
    // The left and top edges round to the nearest pixel: 2.4 to 2, 0.6 to 1, 2.6 to 3, −1.7 to −2,
    // 7.49 to 7 and 5.51 to 6.
    const Case cases[] = {{2, 1, 2, 1}, {2.4, 0.6, 2, 1}, {2.6, 1.4, 3, 1}, {-1.7, -0.2, -2, 0}, {7.49, 5.51, 7, 6}};
    for (const Case& c : cases) {
        for (bool blend : {true, false}) {
            for (Filter f : {Filter::Nearest, Filter::Bilinear}) {
                SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " blend " << blend);
                Bitmap got(10, 8, 0xFF204060), want = got;
                got.drawStretched(card, {c.left, c.top, c.left + 6, c.top + 4}, f, blend);
                if (blend)
                    want.drawBlended(card, {0, 0, 6, 4}, c.x, c.y);
                else
                    want.copyRect(card, {0, 0, 6, 4}, c.x, c.y);
                EXPECT_EQ(got, want);
            }
        }
    }
}

TEST(BitmapStretch, CoversPixelsWhoseCentresLieInside) {
    const Bitmap src(2, 2, 0xFFFFFFFF);
    struct Case {
        RectF r;
        Rect covered;
    };
    // A pixel is covered when its centre x + 0.5 lies in [left, right). So 1.5 to 5.5 covers x = 1
    // to 4, and 0.6 to 1.4 holds neither 0.5 nor 1.5.
    const Case cases[] = {
        {{1.5, 2.5, 5.5, 4.5}, {1, 2, 4, 2}},
        {{1.0, 1.0, 5.0, 3.0}, {1, 1, 4, 2}},
        {{0.6, 0.6, 1.4, 1.4}, {}},        // no centre inside
        {{0.4, 0.4, 1.6, 1.6}, {0, 0, 2, 2}},
        {{-3.2, -1.0, 2.2, 20.0}, {0, 0, 2, 8}},
        {{11.0, 0.0, 133.0, 164.0}, {}},  // wholly right of the target
    };
    for (const Case& c : cases) {
        for (Filter f : {Filter::Nearest, Filter::Bilinear}) {
            SCOPED_TRACE(testing::Message() << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom);
            Bitmap b(8, 8, 0xFF000000);
            b.drawStretched(src, c.r, f, true);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    ASSERT_EQ(b.pixel(x, y), c.covered.contains(x, y) ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
    }
}

TEST(BitmapStretch, NearestScalesBlocks) {
    const Bitmap src = numbered(4, 4);
    Bitmap up(8, 8);
    up.drawStretched(src, {0, 0, 8, 8}, Filter::Nearest, false);
    // Doubling maps each source pixel to a 2×2 block.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(up.pixel(x, y), src.pixel(x / 2, y / 2));
    Bitmap down(2, 2);
    down.drawStretched(src, {0, 0, 2, 2}, Filter::Nearest, false);
    // Halving samples at each target pixel's centre: centre 0.5 maps back to source 1.0, which is
    // pixel 1.
    EXPECT_EQ(down.pixel(0, 0), src.pixel(1, 1));
    EXPECT_EQ(down.pixel(1, 1), src.pixel(3, 3));
    // A card squeezed by a flip: 122 wide drawn 100 wide keeps its full height and edges.
    const Bitmap card = numbered(122, 164);
    Bitmap table(140, 170, 0xFF000000);
    // 122 pixels are drawn into 100, from x = 11 to 110, and 164 into 164 rows, from y = 3 to 166;
    // the corners must map to the source corners, and the pixels just outside must not change.
    table.drawStretched(card, {11, 3, 111, 167}, Filter::Nearest, true);
    EXPECT_EQ(table.pixel(11, 3), card.pixel(0, 0));
    EXPECT_EQ(table.pixel(110, 166), card.pixel(121, 163));
    EXPECT_EQ(table.pixel(10, 3), 0xFF000000u);
    EXPECT_EQ(table.pixel(111, 3), 0xFF000000u);
}

TEST(BitmapStretch, BilinearInterpolatesBetweenCentres) {
    Bitmap src(2, 1);
    src.setPixel(0, 0, 0xFF000000);
    src.setPixel(1, 0, 0xFFFFFFFF);
    Bitmap b(4, 1);
    b.drawStretched(src, {0, 0, 4, 1}, Filter::Bilinear, false);
    // Target centres 0.5 to 3.5 map to source positions −0.25, 0.25, 0.75 and 1.25. Those are
    // clamped to the edges and interpolated: 0, 0.25·255 ≈ 64, 0.75·255 ≈ 191 and 255.
    const uint8_t want[4] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(redOf(b.pixel(x, 0)), want[x]) << x;
    EXPECT_EQ(alphaOf(b.pixel(1, 0)), 255);
}

// Interpolating straight colours would pull the transparent border's black into the edge; in
// premultiplied space every visible pixel keeps the picture's own colour.
TEST(BitmapStretch, BilinearEdgesHaveNoDarkFringe) {
    Bitmap src(4, 4, 0x00000000);
    src.fillRect({1, 1, 2, 2}, 0xFFFFFFFF);
    Bitmap copied(16, 16, 0x00000000);
    // Copied with no blending, every pixel with any alpha must be pure white; a dark fringe would
    // show as lower colour values.
    copied.drawStretched(src, {0, 0, 16, 16}, Filter::Bilinear, false);
    Bitmap blended(16, 16, 0xFFFFFFFF);
    // White blended over white must stay white whatever the soft edge's alpha.
    blended.drawStretched(src, {0.3, 0.7, 15.8, 15.1}, Filter::Bilinear, true);
    int partial = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t p = copied.pixel(x, y);
            if (alphaOf(p) != 0) {
                ASSERT_EQ(p & 0xFFFFFF, 0xFFFFFFu) << x << "," << y << " " << hex(p);
            }
            partial += alphaOf(p) > 0 && alphaOf(p) < 255;
            ASSERT_EQ(blended.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
        }
    EXPECT_GT(partial, 0);  // the edge really is soft
}

TEST(BitmapStretch, HostileRectanglesAreClipped) {
    const Bitmap src = numbered(3, 3, 0x90);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // Huge, infinite, NaN, inverted, nearly zero-width and off-target rectangles.
    const RectF rects[] = {{-1e12, -1e12, 1e12, 1e12}, {-1e12, 2, 3, 1e12}, {5, 5, 5, 9},   {5, 5, 4, 9},
                           {0, 0, inf, 4},            {nan, 0, 4, 4},      {1e300, 0, -1e300, 1},
                           {2.5, 2.5, 2.50001, 7},    {-5, -5, -1, -1},    {7.9, 7.9, 1e9, 1e9}};
    const Rect clip{2, 2, 4, 4};
    for (const RectF& r : rects) {
        for (Filter f : {Filter::Nearest, Filter::Bilinear}) {
            for (bool blend : {true, false}) {
                Bitmap b(8, 8, 0xFF000000);
                b.drawStretched(src, r, f, blend, &clip);
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        if (!clip.contains(x, y)) {
                            ASSERT_EQ(b.pixel(x, y), 0xFF000000u) << x << "," << y;
                        }
            }
        }
    }
    // A huge stretch still fills the clip with the source (not a crash, not nothing).
    Bitmap b(8, 8, 0xFF000000);
    b.drawStretched(Bitmap(3, 3, 0xFF00FF00), {-1e12, -1e12, 1e12, 1e12}, Filter::Bilinear, false, &clip);
    EXPECT_EQ(b.pixel(3, 3), 0xFF00FF00u);
}

TEST(Bitmap, ColourTablesMapChannelsAndMakeOpaque) {
    uint8_t red[256], green[256], blue[256];
    for (int i = 0; i < 256; ++i) {
        red[i] = uint8_t(255 - i);
        green[i] = uint8_t(i / 2);
        blue[i] = uint8_t((2 * i) % 256);
    }
    Bitmap b(3, 1);
    // 43 maps to 255 − 43 = 212 in red, 87 to 43 in green and 49 to 98 in blue.
    b.setPixel(0, 0, 0xFF2B5731);  // the felt's green: 43, 87, 49
    b.setPixel(1, 0, 0x00FFFFFF);
    b.setPixel(2, 0, 0x80000000);
    b.applyColourTables(red, green, blue);
    EXPECT_EQ(hex(b.pixel(0, 0)), hex(argb(255, 212, 43, 98)));
    // A transparent pixel's colour is mapped too, with blue 255 going to 510 mod 256 = 254, and
    // every result is made opaque.
    EXPECT_EQ(hex(b.pixel(1, 0)), hex(argb(255, 0, 127, 254)));
    EXPECT_EQ(hex(b.pixel(2, 0)), hex(argb(255, 255, 0, 0)));
}

class PngFiles : public testing::Test {
protected:
    void SetUp() override {
        // The directory name joins the random seed and the fixture's address, so each test gets
        // its own directory; TearDown removes it.
        dir = std::filesystem::temp_directory_path() /
              ("tarvo_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Counts the entries in the directory, so leftover temporary files would show.
    int filesIn() const {
        int n = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
        return n;
    }
    std::filesystem::path dir;
};

TEST_F(PngFiles, RoundTripKeepsStraightAlpha) {
    Bitmap b(7, 5);
    std::mt19937 rng(3);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) b.setPixel(x, y, rng() | (x == 0 ? 0xFF000000u : 0u));
    b.setPixel(1, 1, 0x80FF0000);  // half red stays half red, not darkened
    const std::string path = (dir / "pic.png").string();
    ASSERT_TRUE(b.savePng(path));
    const Bitmap back = Bitmap::loadPng(path);
    ASSERT_EQ(back.width(), 7);
    ASSERT_EQ(back.height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // For a clear pixel only the alpha is compared.
            if (alphaOf(b.pixel(x, y)) == 0)
                EXPECT_EQ(alphaOf(back.pixel(x, y)), 0);
            else
                EXPECT_EQ(hex(back.pixel(x, y)), hex(b.pixel(x, y))) << x << "," << y;
        }
    // Saving again replaces the file and leaves no temporary file behind.
    ASSERT_TRUE(Bitmap(2, 2, 0xFF00FF00).savePng(path));
    EXPECT_EQ(Bitmap::loadPng(path), Bitmap(2, 2, 0xFF00FF00));
    // After a second save only the one picture file may remain.
    EXPECT_EQ(filesIn(), 1);
}

TEST_F(PngFiles, UnreadableFilesThrowNamingTheFile) {
    const std::string garbage = (dir / "garbage.png").string();
    std::ofstream(garbage) << "not a picture at all";
    const std::string empty = (dir / "empty.png").string();
    std::ofstream{empty};
    // A missing file, text that is not a picture, an empty file and a directory must each throw an
    // Error whose message contains the path.
    for (const std::string& path : {(dir / "missing.png").string(), garbage, empty, dir.string()}) {
        SCOPED_TRACE(path);
        try {
            Bitmap::loadPng(path);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST_F(PngFiles, SaveFailsCleanly) {
    // Saving into a missing folder and saving an empty picture must both return false and leave no
    // file behind.
    EXPECT_FALSE(Bitmap(2, 2).savePng((dir / "no" / "such" / "folder.png").string()));
    EXPECT_FALSE(Bitmap().savePng((dir / "empty.png").string()));
    EXPECT_EQ(filesIn(), 0);
}
