// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/layered_image.h"

#include <gtest/gtest.h>

#include <random>

using namespace plat;

namespace {

// A card-like picture: opaque with transparent, softly rounded corners, coloured by `tint`.
Bitmap card(int w, int h, uint32_t tint) {
    // The picture starts opaque in the tint; the loop then overwrites every pixel, so the fill
    // colour only sets the tint's channels for the soft corner.
    Bitmap b(w, h, 0xFF000000 | tint);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // cx and cy are the distances to the nearest left/right and top/bottom edge, so cx +
            // cy grows inward from each corner: (0,0), (1,0) and (0,1) give 0 or 1 and turn
            // transparent, while (1,1) gives 2 and gets the half-alpha tint.
            const int cx = std::min(x, w - 1 - x), cy = std::min(y, h - 1 - y);
            if (cx + cy < 2) b.setPixel(x, y, 0);
            else if (cx + cy < 4) b.setPixel(x, y, 0x80000000 | tint);
            else b.setPixel(x, y, argb(255, redOf(tint), uint8_t(x * 7), uint8_t(y * 5)));
        }
    return b;
}

// The green channel cycles with period 16 along each row, so a region drawn from the wrong place
// or left stale differs from a correct one.
Bitmap felt(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, argb(255, 43, uint8_t(80 + (x * 3 + y) % 16), 49));
    return b;
}

// Turns a position and a size into the left, top, right, bottom edges that RectF holds.
RectF at(double x, double y, double w, double h) { return {x, y, x + w, y + h}; }

// Gathers every rectangle handed to the present hook across all its calls.
struct Presented {
    int calls = 0;
    std::vector<Rect> rects;
};

// The hook holds p by reference, so p must stay alive for as long as li may present.
void watch(LayeredImage& li, Presented& p) {
    li.setPresentHook([&p](const std::vector<Rect>& rs) {
        ++p.calls;
        p.rects.insert(p.rects.end(), rs.begin(), rs.end());
    });
}

// The frame as a complete recomposition of the same sprites would give it.
Bitmap fullComposition(const LayeredImage& li) {
    // The copy's hook is cleared so that composing it does not count as a present in the
    // original's Presented.
    LayeredImage copy = li;
    copy.setPresentHook(nullptr);
    copy.composeAll();
    return copy.frame();
}

}  // namespace

TEST(LayeredImage, DrawsSpritesInListOrderOverTheBase) {
    LayeredImage li;
    li.setBase(Bitmap(20, 10, 0xFF000000));
    li.add(Bitmap(8, 8, 0xFFFF0000), at(0, 0, 8, 8));
    li.add(Bitmap(8, 8, 0xFF00FF00), at(4, 0, 8, 8));
    // Half-alpha blue blended over black: each channel ends near half, giving 0xFF000080 at
    // (15,1).
    li.add(Bitmap(4, 4, 0x800000FF), at(14, 0, 4, 4));           // half blue, blended
    li.add(Bitmap(4, 4, 0x800000FF), at(14, 5, 4, 4), false);    // half blue, copied
    li.repaint();
    EXPECT_EQ(li.frame().pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(li.frame().pixel(6, 2), 0xFF00FF00u);  // the later sprite is in front
    EXPECT_EQ(li.frame().pixel(15, 1), 0xFF000080u);
    EXPECT_EQ(li.frame().pixel(15, 6), 0x800000FFu);  // copied with its alpha
    EXPECT_EQ(li.frame().pixel(19, 9), 0xFF000000u);

    // Moving sprite 0 to the end of the list draws the red sprite after the green one, so red
    // shows where they overlap.
    li.bringToFront(0);
    li.repaint();
    EXPECT_EQ(li.frame().pixel(6, 2), 0xFFFF0000u);
    EXPECT_EQ(li.frame(), fullComposition(li));
}

TEST(LayeredImage, StretchedSpritesUseTheirFilter) {
    LayeredImage li;
    li.setBase(Bitmap(10, 4, 0xFF000000));
    Bitmap pic(2, 1);
    pic.setPixel(0, 0, 0xFF000000);
    pic.setPixel(1, 0, 0xFFFFFFFF);
    // A 2-pixel picture stretched to 4 pixels: with nearest sampling pixels 0 and 1 take the black
    // source pixel, 2 and 3 the white one.
    const int s = li.add(pic, at(0, 0, 4, 1));
    li.repaint();
    EXPECT_EQ(li.frame().pixel(1, 0), 0xFF000000u);  // nearest: a hard step
    EXPECT_EQ(li.frame().pixel(2, 0), 0xFFFFFFFFu);
    li.setFilter(s, Filter::Bilinear);
    li.repaint();
    // Pixel 1's centre, 1.5, maps to source 0.75, a quarter of the way from the black pixel's
    // centre to the white one's: 0.25 * 255 rounds to 64; pixel 2 maps to 1.25, giving 191.
    EXPECT_EQ(redOf(li.frame().pixel(1, 0)), 64);
    EXPECT_EQ(redOf(li.frame().pixel(2, 0)), 191);
}

TEST(LayeredImage, HoldCollectsChangesIntoOneRepaint) {
    LayeredImage li;
    li.setBase(felt(300, 200));
    for (int i = 0; i < 5; ++i) li.add(card(40, 50, 0x102030u * uint32_t(i + 1)), at(10 + 30 * i, 20, 40, 50));
    li.repaint();
    Presented p;
    watch(li, p);

    // Holds nest: two holds need two releases before anything is painted.
    li.hold();
    li.hold();
    li.setRect(1, at(200, 100, 40, 50));
    li.setRect(3, at(5.5, 120.25, 40, 50));
    li.bringToFront(0);
    // Repaint is ignored while held; the changes wait for the final release.
    li.repaint();  // held: nothing happens
    li.release();
    EXPECT_EQ(p.calls, 0);
    EXPECT_TRUE(li.held());
    // Taken after the first release, which painted nothing, so this is still the frame from before
    // the changes.
    const Bitmap before = li.frame();
    li.release();
    EXPECT_EQ(p.calls, 1);
    EXPECT_FALSE(li.pendingRepaint());
    EXPECT_EQ(li.frame(), fullComposition(li));

    // Every changed pixel lies in a presented rectangle.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (li.frame().pixel(x, y) != before.pixel(x, y)) {
                bool inside = false;
                // Each changed pixel must be covered by a presented rectangle; otherwise it was
                // never shown.
                for (const Rect& r : p.rects) inside = inside || r.contains(x, y);
                ASSERT_TRUE(inside) << x << "," << y;
            }

    // The hold count stays at zero and no second present happens.
    li.release();  // an extra release is harmless
    li.repaint();
    EXPECT_EQ(p.calls, 1);  // nothing dirty, nothing presented
}

TEST(LayeredImage, DragStepRepaintsOnlyAroundTheMovedSprite) {
    LayeredImage li;
    li.setBase(felt(1024, 698));
    // Seven cards per row; card 51 is in row 7, column 2, at (309, 522).
    for (int i = 0; i < 52; ++i) li.add(card(122, 164, 0x808080), at(25 + (i % 7) * 142, 200 + (i / 7) * 46, 122, 164));
    li.repaint();
    Presented p;
    watch(li, p);
    const RectF r = li.sprite(51).rect;
    // Fractional steps make the new edges fall between pixels, so its outer rectangle gains a row.
    li.setRect(51, {r.left + 3, r.top + 3.5, r.right + 3, r.bottom + 3.5});
    li.repaint();
    ASSERT_EQ(p.calls, 1);
    int64_t area = 0;
    for (const Rect& r : p.rects) area += int64_t(r.w) * r.h;
    // The old and new places together span about 125 by 168; the upper bound rules out presenting
    // both places as separate whole rectangles or the whole frame, the lower bound that the card's
    // own area is missing.
    EXPECT_LE(area, 126 * 169);
    EXPECT_GE(area, 122 * 164);
    EXPECT_EQ(li.frame(), fullComposition(li));
}

// The strongest check of the dirty tracking: after any series of changes and repaints, the frame
// equals a full recomposition of the same sprites.
TEST(LayeredImage, IncrementalRepaintsEqualFullRecomposition) {
    // A fixed seed makes a failing step repeat on every run.
    std::mt19937 rng(2024);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };

    LayeredImage li;
    li.setBase(felt(240, 160));
    for (int i = 0; i < 12; ++i) li.add(card(30, 40, rng() & 0xFFFFFF), at(uni(-20, 230), uni(-20, 150), 30, 40));
    li.repaint();

    for (int step = 0; step < 600; ++step) {
        // One step in four batches up to six changes under a hold; the rest make one or two
        // changes and repaint at once.
        const bool held = pick(4) == 0;
        if (held) li.hold();
        const int changes = 1 + pick(held ? 6 : 2);
        for (int k = 0; k < changes && li.count() > 0; ++k) {
            const int i = pick(li.count());
            switch (pick(10)) {
            case 0:
            case 1:
            case 2: {  // a small drag step, sometimes fractional
                const RectF r = li.sprite(i).rect;
                // dx is either a whole number from -4 to 4 or a fraction, covering both
                // pixel-aligned and fractional moves.
                const double dx = pick(2) ? double(pick(9) - 4) : uni(-4, 4), dy = uni(-3, 3);
                li.setRect(i, {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
                break;
            }
            case 3: {  // a jump, resize or flip-like squeeze
                const double x = uni(-40, 250), y = uni(-40, 170);
                li.setRect(i, at(x, y, pick(2) ? 30 : uni(4, 60), pick(2) ? 40 : uni(4, 60)));
                break;
            }
            case 4: li.bringToFront(i); break;
            case 5: li.setPicture(i, card(pick(2) ? 30 : 20, 40, rng() & 0xFFFFFF)); break;
            case 6: li.setFilter(i, pick(2) ? Filter::Bilinear : Filter::Nearest); break;
            case 7: li.setBlended(i, pick(3) != 0); break;
            case 8:
                // Removal is only done above four sprites; otherwise a sprite is added, so the
                // list never empties.
                if (li.count() > 4) li.remove(i);
                else li.add(card(30, 40, 0x00FF00), at(uni(0, 200), uni(0, 120), 30, 40));
                break;
            case 9: {  // the base changes under the sprites
                // A base edited in place is not noticed by the image, so the changed area must be
                // invalidated.
                const Rect r{pick(240), pick(160), 1 + pick(50), 1 + pick(50)};
                li.base().fillRect(r, 0xFF000000 | (rng() & 0xFFFFFF));
                li.invalidate(r);
                break;
            }
            }
        }
        // One step in eight adds a sprite besides the changes.
        if (pick(8) == 0) li.add(card(30, 40, 0x0000FF), at(uni(-10, 220), uni(-10, 140), 30, 40));
        if (held) li.release();
        else li.repaint();
        // After a release or a repaint nothing may remain waiting.
        ASSERT_FALSE(li.pendingRepaint());
        ASSERT_EQ(li.frame(), fullComposition(li)) << "after step " << step;
    }
}

// hitTest returns the index of the topmost sprite containing the point, or -1; the left and top
// edges belong to a sprite, the right and bottom do not.
TEST(LayeredImage, HitTestFindsTopmostWithHalfOpenEdges) {
    LayeredImage li;
    li.setBase(Bitmap(400, 300, 0xFF000000));
    li.add(Bitmap(10, 10), at(10, 10, 100, 100));           // 0
    li.add(Bitmap(10, 10), at(50, 50, 100, 100));           // 1
    li.add(Bitmap(10, 10), {60.5, 60.5, 70.5, 70.5});       // 2
    li.add(Bitmap(10, 10), at(300, -200, 122, 164));        // 3: hidden above the table
    struct Case {
        double x, y;
        int want;
    };
    const Case cases[] = {
        {10, 10, 0},  {109.9, 20, 0}, {110, 20, -1},  {20, 110, -1},  {9.99, 10, -1},
        {50, 50, 1},  {49.9, 50, 0},  {149, 149, 1},  {150, 149, -1}, {60.5, 60.5, 2},
        {60.4, 61, 1}, {70.5, 65, 1}, {70.4, 70.4, 2}, {350, 0, -1},  {350, -100, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(li.hitTest(c.x, c.y), c.want) << c.x << "," << c.y;

    // One by one from the top, as the game tests its card layers.
    EXPECT_TRUE(li.hits(0, 55, 55));
    EXPECT_TRUE(li.hits(1, 55, 55));
    EXPECT_FALSE(li.hits(2, 55, 55));
    EXPECT_FALSE(li.hits(-1, 55, 55));
    EXPECT_FALSE(li.hits(4, 55, 55));
}

TEST(LayeredImage, RemoveAndBringToFrontKeepIdsStable) {
    LayeredImage li;
    li.setBase(Bitmap(50, 50, 0xFF000000));
    std::vector<int> ids;
    // add returns an index; the id is read from the sprite at that index, and the colour's low
    // byte marks which one it was.
    for (int i = 0; i < 4; ++i) ids.push_back(li.sprite(li.add(Bitmap(5, 5, 0xFF000000u + uint32_t(i)), at(i, i, 5, 5))).id);
    // A fifth sprite is added at the end, index 4, then removed again.
    EXPECT_EQ(li.add(Bitmap(1, 1), at(0, 0, 1, 1)), 4);
    EXPECT_TRUE(li.remove(4));

    // The sprite moves to the end and those after it shift down one place.
    li.bringToFront(1);  // 0 2 3 1
    EXPECT_EQ(li.indexOfId(ids[1]), 3);
    EXPECT_EQ(li.indexOfId(ids[2]), 1);
    EXPECT_EQ(li.indexOfId(ids[3]), 2);
    // Index 3 now holds the sprite whose colour ends in 1, the one with ids[1].
    EXPECT_EQ(li.sprite(3).picture.pixel(0, 0), 0xFF000001u);
    li.bringToFront(3);  // already in front: unchanged
    EXPECT_EQ(li.indexOfId(ids[1]), 3);

    EXPECT_FALSE(li.remove(-1));
    EXPECT_FALSE(li.remove(4));
    EXPECT_EQ(li.count(), 4);
    // remove takes an index, not an id: index 1 holds the sprite of ids[2].
    EXPECT_TRUE(li.remove(1));  // 0 3 1
    EXPECT_EQ(li.indexOfId(ids[2]), -1);
    EXPECT_EQ(li.indexOfId(ids[3]), 1);
    EXPECT_EQ(li.indexOfId(ids[1]), 2);
    EXPECT_EQ(li.count(), 3);

    // Fresh sprites never reuse an id.
    const int fresh = li.sprite(li.add(Bitmap(1, 1), at(0, 0, 1, 1))).id;
    for (int id : ids) EXPECT_NE(fresh, id);
    li.repaint();
    EXPECT_EQ(li.frame(), fullComposition(li));
}

TEST(LayeredImage, SetSizeKeepsBaseAndInvalidatesAll) {
    LayeredImage li;
    li.setBase(felt(30, 20));
    li.add(Bitmap(4, 4, 0xFFFFFFFF), at(26, 12, 4, 4));
    li.repaint();
    Presented p;
    watch(li, p);

    const Bitmap old = li.base();
    // Wider but shorter than the 30 by 20 base: the base keeps its pixels where old and new sizes
    // overlap.
    li.setSize(40, 15);
    EXPECT_EQ(li.width(), 40);
    EXPECT_EQ(li.height(), 15);
    li.repaint();
    ASSERT_EQ(p.calls, 1);
    ASSERT_EQ(p.rects.size(), 1u);
    EXPECT_EQ(p.rects[0], (Rect{0, 0, 40, 15}));
    EXPECT_EQ(li.frame().width(), 40);
    EXPECT_EQ(li.base().pixel(29, 14), old.pixel(29, 14));
    // The sprite at 26 to 30 across, 12 to 16 down is cut by the new height but still shows at row
    // 14.
    EXPECT_EQ(li.frame().pixel(27, 14), 0xFFFFFFFFu);
    EXPECT_EQ(li.frame(), fullComposition(li));

    // A base edited in place shows only where invalidated.
    li.base().fill(0xFF0000FF);
    // Only the 5 by 5 corner is recomposed; (5,5) lies just outside it and keeps the old felt.
    li.invalidate({0, 0, 5, 5});
    li.repaint();
    EXPECT_EQ(li.frame().pixel(4, 4), 0xFF0000FFu);
    EXPECT_NE(li.frame().pixel(5, 5), 0xFF0000FFu);
    li.invalidateAll();
    li.repaint();
    EXPECT_EQ(li.frame().pixel(5, 5), 0xFF0000FFu);
}

TEST(LayeredImage, OffTableSpritesAndOddRectsAreHarmless) {
    LayeredImage li;
    li.setBase(felt(60, 40));
    Presented p;
    watch(li, p);
    li.repaint();
    // The presents from the first repaint are forgotten so only later ones are counted.
    p = {};
    const int s = li.add(Bitmap(10, 10, 0xFFFFFFFF), at(5, -200, 10, 10));  // hidden above the table
    li.repaint();
    // The sprite is entirely above the frame, so nothing is presented.
    EXPECT_EQ(p.calls, 0);  // nothing visible changed
    li.setRect(s, {-1e12, -1e12, 1e12, 1e12});
    li.repaint();
    EXPECT_EQ(li.frame().pixel(30, 20), 0xFFFFFFFFu);
    li.setRect(s, {std::nan(""), 0, 5, 5});
    li.repaint();
    // After the NaN and the inverted rectangle the frame equals plain felt: neither draws
    // anything, and the white from the huge rectangle is gone.
    li.setRect(s, {10, 10, 5, 5});  // inverted: drawn as nothing
    li.repaint();
    EXPECT_EQ(li.frame(), fullComposition(li));
    EXPECT_EQ(li.frame(), felt(60, 40));
    // outerRect rounds outward: 1.5 to 1, 2.25 to 2, right 3.5 to 4 and bottom 4.0 stays 4, giving
    // width 3 and height 2.
    EXPECT_EQ(outerRect({1.5, 2.25, 3.5, 4.0}), (Rect{1, 2, 3, 2}));
    EXPECT_TRUE(outerRect({3, 3, 3, 9}).empty());
}

// A base painted where it is shown gives the frames a kept one gives: whole, after a sprite moves
// (only its old and new places recomposed), after a resize, and at 2x; and what it paints can be
// read back as a picture.
TEST(LayeredImage, APaintedBaseComposesAsTheSameBaseKept) {
    // The picture has scale times as many pixels as the painter's 60 by 40 size, and carries that
    // scale.
    for (int scale : {1, 2}) {
        const Bitmap picture = [&] {
            Bitmap b = felt(60 * scale, 40 * scale);
            b.setScale(scale);
            return b;
        }();
        LayeredImage kept, painted;
        kept.setBase(picture);
        int calls = 0;
        painted.setBasePainter(
            [&](Bitmap& target, int ox, int oy, const Rect& r) {
                ++calls;
                // The painter copies the asked region of the picture into the target, shifted by
                // the offset the image passes.
                target.copyRect(picture, r, ox + r.x, oy + r.y);
            },
            60, 40, scale);
        EXPECT_TRUE(painted.paintsBase());
        EXPECT_EQ(painted.baseScale(), scale);
        EXPECT_TRUE(painted.base().empty()) << "nothing kept";
        for (LayeredImage* li : {&kept, &painted}) {
            li->add(card(12, 16, 0xC02020), at(3.5, 2, 12, 16));
            li->add(card(12, 16, 0x2020C0), at(10, 9.25, 12, 16));
            li->repaint();
        }
        // At least one repaint had to ask the painter for the base.
        EXPECT_GT(calls, 0);
        EXPECT_EQ(painted.frame(), kept.frame()) << scale;

        for (LayeredImage* li : {&kept, &painted}) {
            li->setRect(0, at(40, 20, 12, 16));
            li->repaint();
        }
        EXPECT_EQ(painted.frame(), kept.frame()) << scale;
        EXPECT_EQ(painted.frame(), fullComposition(painted)) << scale;

        // baseRect reads a region of the base back as a picture; the painted base must yield what
        // the kept one does.
        EXPECT_EQ(painted.baseRect({5, 6, 20, 10}), kept.baseRect({5, 6, 20, 10})) << scale;

        // Smaller: the painter is asked only for what is inside.
        for (LayeredImage* li : {&kept, &painted}) {
            li->setSize(50, 30);
            li->repaint();
        }
        EXPECT_EQ(painted.width(), 50);
        EXPECT_EQ(painted.frame(), kept.frame()) << scale;

        // A picture again: the painter is gone.
        painted.setBase(picture);
        EXPECT_FALSE(painted.paintsBase());
        // Width is in logical units: 60 for both scales, though at 2x the picture is 120 pixels
        // wide.
        EXPECT_EQ(painted.width(), 60);
    }
}
