// SPDX-License-Identifier: GPL-3.0-or-later
// The table compositor's repaint times: a full repaint of a dealt table and the dirty-rectangle
// repaints of a drag step and a celebration step, at scale 1 and at scale 2 (every picture drawn
// at twice the pixels, sizes in points as the game gives them). Prints medians; it never passes or
// fails.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/felt.h"
#include "platform/layered_image.h"
#include "platform/scale.h"

using namespace plat;

namespace {

constexpr int cardW = 122, cardH = 164;

// A card: opaque face, corners rounded with radius 7 and anti-aliased into transparency.
// Pictures are drawn at the draw scale: every pixel, each at its place in points.
Bitmap cardPicture(uint32_t tint) {
    Bitmap b(cardW, cardH);
    const int s = b.scale();
    const double radius = 7 * s;
    const int pw = b.pixelWidth(), ph = b.pixelHeight();
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const double cx = std::max({radius - x - 0.5, x + 0.5 - (pw - radius), 0.0});
            const double cy = std::max({radius - y - 0.5, y + 0.5 - (ph - radius), 0.0});
            const double cover = std::clamp(radius - std::hypot(cx, cy) + 0.5, 0.0, 1.0);
            const uint8_t shade = uint8_t(200 + (x * 7 + y * 3) % 55);
            b.setPixel(x, y, argb(uint8_t(std::lround(cover * 255)), shade, uint8_t(shade ^ (tint & 0xFF)),
                                  uint8_t((tint >> 8) & 0xFF)));
        }
    return b;
}

// The drag shadow: transparent over the card, a soft edge along the right and bottom.
Bitmap shadowPicture(int h) {
    Bitmap b(132, h, 0);
    const int s = b.scale();
    for (int y = 0; y < b.pixelHeight(); ++y)
        for (int x = 0; x < b.pixelWidth(); ++x) {
            const int d = std::max(x / s - (cardW - 1), y / s - (h - 11));
            if (d > 0) b.setPixel(x, y, argb(uint8_t(100 - d * 9), 0, 0, 0));
        }
    return b;
}

// A game in progress: stock, waste and foundations stacked, seven fanned columns, spread over the
// table's width as the window does when enlarged. The last column is added last, so its top cards
// are in front, as a lifted run is.
LayeredImage dealtTable(int w, int h) {
    LayeredImage t;
    t.setBase(feltPicture(w, h));
    const int gap = (w - 25 - 25 - 7 * cardW) / 6;
    int card = 0;
    auto add = [&](double x, double y) {
        return t.add(cardPicture(0x1F3D5Bu * uint32_t(++card)), {x, y, x + cardW, y + cardH});
    };
    for (int i = 0; i < 6; ++i) add(25 + (5 - i), 17 - (5 - i));           // stock
    for (int i = 0; i < 5; ++i) add(gap + 147 + (4 - i), 17 - (4 - i));    // waste
    for (int f = 0; f < 4; ++f)                                             // foundations
        for (int i = 0; i < 2; ++i) add((gap + cardW) * (f + 3) + 25 + (1 - i), 17 - (1 - i));
    const int columnCards[7] = {3, 4, 4, 5, 5, 5, 7};
    for (int c = 0; c < 7; ++c)
        for (int i = 0; i < columnCards[c]; ++i) add((gap + cardW) * c + 25, 200 + 46 * i);
    t.repaint();
    return t;
}

double medianMs(int runs, const std::function<void()>& step) {
    std::vector<double> ms;
    ms.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(ms.begin(), ms.begin() + runs / 2, ms.end());
    return ms[size_t(runs / 2)];
}

void fullRepaint(int w, int h) {
    LayeredImage li = dealtTable(w, h);
    const double ms = medianMs(200, [&] {
        li.invalidateAll();
        li.repaint();
    });
    std::printf("full repaint, 52 cards, %4d x %4d points at scale %d: median %.3f ms\n", w, h, drawScale(), ms);
}

// Three cards of a run and their shadow follow the pointer, a few pixels per step.
void dragStep(int w, int h) {
    LayeredImage li = dealtTable(w, h);
    const int first = li.count() - 3;
    const RectF top = li.sprite(first).rect;
    const int shadow = li.add(shadowPicture(2 * 46 + 174), {top.left, top.top, top.left + 132, top.top + 2 * 46 + 174});
    li.repaint();
    int step = 0;
    const double ms = medianMs(1000, [&] {
        const double dx = (step / 40) % 2 ? -3 : 3, dy = (step / 40) % 2 ? -2 : 2;
        ++step;
        li.hold();  // one repaint for the whole run, as the pointer handler does
        for (int s = first; s <= shadow; ++s) {
            const RectF r = li.sprite(s).rect;
            li.setRect(s, {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
        }
        li.release();
    });
    std::printf("drag step, 3 cards + shadow, %4d x %4d points at scale %d: median %.3f ms\n", w, h, drawScale(), ms);
}

// Four aces grow and shrink with bilinear filtering, as the pulse celebration does.
void pulseStep(int w, int h) {
    LayeredImage li = dealtTable(w, h);
    const int first = li.count();
    for (int k = 0; k < 4; ++k) {
        const int s = li.add(cardPicture(0xABCDEF), {0, 0, cardW, cardH});
        li.setFilter(s, Filter::Bilinear);
    }
    int zoom = 0, dir = 1;
    const double ms = medianMs(300, [&] {
        zoom += dir;
        if (zoom == 20) dir = -1;
        if (zoom == -20) dir = 1;
        li.hold();
        for (int k = 0; k < 4; ++k) {
            const double cx = w / 2 - cardW / 2 + (k % 2 ? 100 : -100), base = k < 2 ? 246 : 446;
            li.setRect(first + k, {cx - zoom, base - zoom, cx + cardW + zoom, base + cardH + zoom});
        }
        li.release();
    });
    std::printf("pulse step, 4 bilinear aces, %4d x %4d points at scale %d: median %.3f ms\n", w, h, drawScale(),
                ms);
}

}  // namespace

int main() {
    for (double scale : {1.0, 2.0}) {
        setScreenScale(scale);
        for (auto [w, h] : {std::pair{1024, 698}, std::pair{1920, 1130}}) {
            fullRepaint(w, h);
            dragStep(w, h);
            pulseStep(w, h);
        }
    }
    return 0;
}
