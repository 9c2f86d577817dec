// SPDX-License-Identifier: GPL-3.0-or-later
#include "art/render.h"

#include <cmath>
#include <stdexcept>

#include "art/cards.h"
#include "art/catalogue.h"
#include "art/suits.h"
#include "art/table_art.h"
#include "art/window_art.h"

namespace art {

namespace {

// Foundation placeholders, left to right: hearts, spades, diamonds, clubs, at the normal table's
// foundation spots (and the stock's), so each carries the felt it covers.
constexpr int TOP_ROW_Y = 17, STOCK_X = 25;
// The x of each foundation spot in picture 0's points. Index k pairs with FOUNDATION_SUIT[k], and
// pictureCanvas picks both with n - 74, so picture 74 is the hearts spot at x 451 and picture 77
// is the clubs spot at x 877.
constexpr int FOUNDATION_X[4] = {451, 593, 735, 877};
constexpr int FOUNDATION_SUIT[4] = {HEARTS, SPADES, DIAMONDS, CLUBS};

// The largest table is 1920 x 1200 points; nothing asks for felt larger than twice that.
constexpr int MAX_FELT_SIDE = 4096;

// The range test is negated so that a NaN scale, which fails every comparison, is refused as well.
void checkScale(double scale) {
    if (!(scale >= MIN_SCALE && scale <= MAX_SCALE))
        throw std::invalid_argument("art: scale " + std::to_string(scale) + " is outside 1 to 4");
}

// "button_N" or "button_N_lit" for a button that has pictures: N and whether it is lit.
bool parseButton(std::string_view name, int& n, bool& lit) {
    constexpr std::string_view prefix = "button_", suffix = "_lit";
    if (name.substr(0, prefix.size()) != prefix) return false;
    name.remove_prefix(prefix.size());
    // For "button_12_lit" the rest is "12_lit", so lit becomes true and "12" remains. A rest of
    // exactly "_lit" is not counted as lit, and it then fails the digit test.
    lit = name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
    if (lit) name.remove_suffix(suffix.size());
    // Only one or two digits with no leading zero are accepted, so each number has a single
    // spelling: "07" and "123" are both refused.
    if (name.empty() || name.size() > 2 || name[0] == '0') return false;
    n = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    // Well-formed digits are still refused unless the number appears in BUTTON_NUMBERS.
    for (int b : BUTTON_NUMBERS)
        if (b == n) return true;
    return false;
}

}  // namespace

Image toImage(const Canvas& c) {
    // The size is multiplied as size_t so that a large canvas cannot overflow int.
    Image img{c.width(), c.height(), std::vector<uint32_t>(size_t(c.width()) * size_t(c.height()))};
    cairo_surface_t* s = c.surface();
    // Cairo must finish any pending drawing before its pixel data is read directly.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Cairo rows may be padded, so each source row starts at y times the stride, while the output
    // is packed row after row.
    const int stride = cairo_image_surface_get_stride(s);
    uint32_t* out = img.pixels.data();
    for (int y = 0; y < c.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < c.width(); ++x) {
            // Un-premultiplied with the rounding of the PNG writer, so a picture is the same
            // whether rendered here or read from the file the build wrote.
            const uint32_t p = row[x], a = p >> 24;
            if (a == 0xFF) {
                *out++ = p;
                continue;
            }
            // Cairo stores premultiplied colour. Dividing by alpha after adding a/2 rounds to the
            // nearest value: for example, alpha 128 with channel 64 gives (16320 + 64) / 128 =
            // 128.
            auto straight = [a](uint32_t v) { return a == 0 ? 0u : (v * 255 + a / 2) / a; };
            *out++ = a == 0 ? 0u : a << 24 | straight(p >> 16 & 0xFF) << 16 | straight(p >> 8 & 0xFF) << 8 |
                                       straight(p & 0xFF);
        }
    }
    return img;
}

Canvas pictureCanvas(int n, double scale) {
    checkScale(scale);
    if (n < 0 || n >= PICTURE_COUNT) throw std::invalid_argument("art: no picture " + std::to_string(n));
    // Empty entries are tested first, so an empty number never reaches the mappings below and
    // yields a 0 x 0 canvas, which Image::empty reports as empty.
    if (isEmptyEntry(n)) return Canvas(0, 0, scale);
    if (n == 0) return tableFelt(scale);
    if (n >= 1 && n <= 8) return cardBack(n - 1, scale);
    // The two runs of backs share one index: 1..8 give designs 0..7, and 78..85 give 8..15, so
    // picture 80 is design 10.
    if (n >= 78 && n <= 85) return cardBack(8 + n - 78, scale);
    if (n == 9) return jokerCard(scale);
    if (n == 10) return blankCard(scale);
    // Each deck's 52 faces run suit by suit, 13 ranks each, starting from its first number.
    // Picture 11 is deck 1, suit 0, rank 1; picture 62 is suit 3, rank 13; picture 86 starts deck
    // 2. Entry 0 only lets deck numbers index the table directly.
    const int firstPicture[4] = {0, 11, 86, 138};
    for (int deck = 1; deck <= 3; ++deck) {
        const int face = n - firstPicture[deck] + 1;
        if (face >= 1 && face <= 52) return cardFace(deck, (face - 1) / 13, (face - 1) % 13 + 1, scale);
    }
    switch (n) {
    case 64: return hoverHighlight(scale);
    case 67: return panelShadow(scale);
    // Only the preview region is returned, cut from the full panel picture.
    case 68: return panelPicture(scale).crop(PREVIEW_X, PREVIEW_Y, PREVIEW_W, PREVIEW_H);
    case 72: return dragShadow(scale);
    case 73: return placeholder(STOCK_X, TOP_ROW_Y, -1, scale);
    default: return placeholder(FOUNDATION_X[n - 74], TOP_ROW_Y, FOUNDATION_SUIT[n - 74], scale);
    }
}

Image renderPicture(int number, double scale) { return toImage(pictureCanvas(number, scale)); }

Canvas windowArtCanvas(std::string_view name, double scale) {
    checkScale(scale);
    int n = 0;
    bool lit = false;
    if (name == "splash") return splash(scale);
    if (name == "titlebar") return titleBar(scale);
    if (name == "version") return versionIcon(scale);
    if (name == "nmm") return noMoreMoves(scale);
    if (name == "panel") return panelPicture(scale);
    if (name == "sel" || name == "notsel") return checkPicture(name == "sel", scale);
    if (name == "action_post" || name == "action_reset") return actionPicture(name == "action_post", scale);
    // The window's icon is always drawn at 64 points and scaled only by scale.
    if (name == "icon") return appIcon(64, scale);
    if (parseButton(name, n, lit)) return button(n, lit, scale);
    throw std::invalid_argument("art: no window art named \"" + std::string(name) + "\"");
}

Image renderWindowArt(std::string_view name, double scale) { return toImage(windowArtCanvas(name, scale)); }

Canvas wordsArtCanvas(std::string_view name, double scale, const std::string& words) {
    checkScale(scale);
    if (name == "splash") return splash(scale, words);
    if (name == "nmm") return noMoreMoves(scale, words);
    throw std::invalid_argument("art: no window art with words named \"" + std::string(name) + "\"");
}

std::vector<std::pair<std::string, const char*>> wordsArt() {
    return {{"splash", SPLASH_LINE_TEXT}, {"nmm", NO_MORE_MOVES_TEXT}};
}

std::vector<std::string> windowArtNames() {
    std::vector<std::string> names;
    // The last four characters of each file name, the extension, are dropped.
    for (const WindowArt& a : windowArtList()) names.push_back(a.file.substr(0, a.file.size() - 4));
    return names;
}

Image renderSplash(double scale) { return renderWindowArt("splash", scale); }

Image renderAppIcon(int size, double scale) {
    checkScale(scale);
    if (size < 1 || size > 1024) throw std::invalid_argument("art: no icon of size " + std::to_string(size));
    return toImage(appIcon(size, scale));
}

Image renderFelt(int w, int h, double scale) {
    checkScale(scale);
    if (w < 1 || h < 1 || w > MAX_FELT_SIDE || h > MAX_FELT_SIDE)
        throw std::invalid_argument("art: no felt of " + std::to_string(w) + " x " + std::to_string(h));
    return toImage(wideFelt(w, h, scale));
}

}  // namespace art
