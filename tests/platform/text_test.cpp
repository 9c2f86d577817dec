// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/error.h"

using namespace plat;

namespace {

// Tallies one rendered bitmap: pixels with alpha 255, pixels with alpha from 1 to 254, and covered
// pixels whose colour bits differ from the requested colour.
struct Coverage {
    int opaque = 0, partial = 0, wrongColour = 0;
};

// Scans every pixel once. A fully transparent pixel counts in no tally, so its colour bits are
// never checked.
Coverage coverage(const Bitmap& b, uint32_t rgb) {
    Coverage c;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const uint32_t p = b.pixel(x, y);
            if (alphaOf(p) == 255) ++c.opaque;
            else if (alphaOf(p) > 0) ++c.partial;
            // The mask keeps the low three bytes of the pixel, which are compared with rgb as
            // given. A pixel at any nonzero alpha counts here, whether opaque or partial.
            if (alphaOf(p) > 0 && (p & 0xFFFFFF) != rgb) ++c.wrongColour;
        }
    return c;
}

}  // namespace

// An unknown family yields an empty string rather than an error. The renderText and textWidth
// tests below expect an Error for the same name.
TEST(Text, ArialResolvesToLiberationSans) {
    const std::string regular = findFontFile("Arial", false);
    const std::string bold = findFontFile("Arial", true);
    EXPECT_NE(regular.find("Liberation"), std::string::npos) << regular;
    EXPECT_NE(bold.find("Liberation"), std::string::npos) << bold;
    EXPECT_NE(regular, bold);
    EXPECT_NE(bold.find("Bold"), std::string::npos) << bold;
    EXPECT_EQ(findFontFile("No Such Family Qzx", false), "");
    EXPECT_FALSE(findFontFile("sans-serif", false).empty());  // generic names take the default
}

TEST(Text, RendersSmoothedTextInItsColourOnTransparency) {
    const FontSpec font{"Arial", 13, false};
    const Bitmap b = renderText(font, "Score: 1250", 0x33CC66);
    ASSERT_FALSE(b.empty());
    // The bitmap is exactly as wide as textWidth reports, so layout code can size boxes from
    // textWidth without rendering.
    EXPECT_EQ(b.width(), textWidth(font, "Score: 1250"));
    EXPECT_GE(b.height(), 13);
    EXPECT_LE(b.height(), 20);
    const Coverage c = coverage(b, 0x33CC66);
    EXPECT_GT(c.partial, 20);  // anti-aliased edges
    EXPECT_GT(c.opaque, 0);
    EXPECT_EQ(c.wrongColour, 0);  // straight alpha: coverage lives in alpha only
    // The top-left corner is expected to stay fully transparent: the bitmap starts clear and only
    // glyph coverage adds alpha.
    EXPECT_EQ(alphaOf(b.pixel(0, 0)), 0);
}

TEST(Text, WidthAndHeightFollowTextAndSize) {
    const FontSpec font{"Arial", 13, false};
    EXPECT_EQ(textWidth(font, ""), 0);
    int last = 0;
    // Each string extends the one before it, so every width must be strictly greater than the
    // last.
    for (const char* s : {"i", "iW", "iW Time", "iW Time 0:00:00"}) {
        const int w = textWidth(font, s);
        EXPECT_GT(w, last) << s;
        last = w;
    }
    EXPECT_TRUE(renderText(font, "", 0).empty());
    const Bitmap small = renderText(font, "Klondike", 0);
    const Bitmap large = renderText({"Arial", 26, false}, "Klondike", 0);
    // Doubling the size from 13 to 26 should roughly double both the height and the width, within
    // 0.25 of the ratio.
    EXPECT_NEAR(double(large.height()) / small.height(), 2.0, 0.25);
    EXPECT_NEAR(double(large.width()) / small.width(), 2.0, 0.25);
}

TEST(Text, BoldDiffersFromRegular) {
    const Bitmap regular = renderText({"Arial", 16, false}, "Statistics", 0xFFFFFF);
    const Bitmap bold = renderText({"Arial", 16, true}, "Statistics", 0xFFFFFF);
    EXPECT_GT(bold.width(), regular.width());
    const Coverage r = coverage(regular, 0xFFFFFF), b = coverage(bold, 0xFFFFFF);
    EXPECT_GT(b.opaque, r.opaque);  // heavier strokes
}

TEST(Text, MissingFontThrowsNamingIt) {
    const FontSpec font{"No Such Family Qzx", 13, false};
    // Runs renderText on the first pass and textWidth on the second. If a call returns instead of
    // throwing Error, ADD_FAILURE records it for that pass.
    for (int what = 0; what < 2; ++what) {
        try {
            if (what == 0) renderText(font, "x", 0);
            else textWidth(font, "x");
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("No Such Family Qzx"), std::string::npos) << e.what();
        }
    }
}
