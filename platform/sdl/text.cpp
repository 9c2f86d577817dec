// SPDX-License-Identifier: GPL-3.0-or-later
// Label text: fontconfig finds the file, SDL2_ttf renders it anti-aliased.
//
// Size: FontSpec.pixelHeight is the character (em) height in pixels, what a Windows font height of
// -13 means. SDL2_ttf opens fonts at 72 dpi, where one point is one pixel, so the font is opened at
// pixelHeight points. For Liberation Sans that gives ascent + descent = 1.117 * pixelHeight
// (13 -> 15 px line), close to the 1.15 a Windows cell height has over the character height.

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include "platform/error.h"
#include "platform/scale.h"
#include "platform/sdl/bitmap_surface.h"
#include "platform/sdl/media_libs.h"
#include "platform/text.h"
#include "platform/translate.h"

namespace plat {

namespace {

struct FontMatch {
    std::string file;  // empty when the family is not installed
    int index = 0;     // face within a collection file
    bool bold = false; // the file itself is bold (else bold is synthesised)
};

std::mutex textMutex;  // guards the caches below and SDL2_ttf, which is not thread-safe

bool sameFamily(const char* a, const char* b) {
    const auto* fa = reinterpret_cast<const FcChar8*>(a);
    const auto* fb = reinterpret_cast<const FcChar8*>(b);
    return detail::fontconfig().FcStrCmpIgnoreCase(fa, fb) == 0;
}

bool genericFamily(const std::string& family) {
    for (const char* g : {"sans-serif", "sans", "serif", "monospace", "mono", "cursive", "fantasy", "system-ui"})
        if (sameFamily(family.c_str(), g)) return true;
    return false;
}

// fontconfig always proposes some font; the family counts as found only when the match is the
// family asked for or one of its strong aliases ("Arial" -> "Liberation Sans"). For a generic
// name such as "sans-serif" the desktop's default is what was asked for.
FontMatch matchFont(const std::string& family, bool bold) {
    const auto& fc = detail::fontconfig();
    FcPattern* pattern = fc.FcPatternCreate();
    fc.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    fc.FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc.FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    fc.FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    fc.FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc.FcDefaultSubstitute(pattern);

    std::vector<std::string> wanted;
    for (int i = 0;; ++i) {
        FcValue v;
        FcValueBinding binding;
        if (fc.FcPatternGetWithBinding(pattern, FC_FAMILY, i, &v, &binding) != FcResultMatch) break;
        if (v.type == FcTypeString && binding != FcValueBindingWeak)
            wanted.emplace_back(reinterpret_cast<const char*>(v.u.s));
    }

    FontMatch found;
    FcResult result;
    FcPattern* match = fc.FcFontMatch(nullptr, pattern, &result);
    fc.FcPatternDestroy(pattern);
    if (!match) return found;

    bool familyOk = wanted.empty() || genericFamily(family);
    FcChar8* name = nullptr;
    for (int i = 0; !familyOk && fc.FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        for (const std::string& w : wanted)
            if (sameFamily(reinterpret_cast<const char*>(name), w.c_str())) familyOk = true;

    FcChar8* file = nullptr;
    if (familyOk && fc.FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        found.file = reinterpret_cast<const char*>(file);
        fc.FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
        int weight = FC_WEIGHT_REGULAR;
        fc.FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        found.bold = weight >= FC_WEIGHT_DEMIBOLD;
    }
    fc.FcPatternDestroy(match);
    return found;
}

const FontMatch& cachedMatch(const std::string& family, bool bold) {
    static std::map<std::pair<std::string, bool>, FontMatch> matches;
    auto key = std::make_pair(family, bold);
    auto it = matches.find(key);
    if (it == matches.end()) it = matches.emplace(key, matchFont(family, bold)).first;
    return it->second;
}

// Opened fonts stay open until the program ends: labels ask for the same few again and again.
struct FontCache {
    std::map<std::tuple<std::string, bool, int>, TTF_Font*> fonts;
    bool started = false;  // the library is open and initialised
    ~FontCache() {
        if (!started) return;
        const auto& ttf = detail::sdlTtf();
        for (auto& [key, font] : fonts) ttf.TTF_CloseFont(font);
        ttf.TTF_Quit();
    }
};

TTF_Font* openFont(const FontSpec& wanted) {
    static FontCache cache;
    auto& fonts = cache.fonts;
    const int size = std::max(1, wanted.pixelHeight);
    auto key = std::make_tuple(wanted.family, wanted.bold, size);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;

    const FontMatch& m = cachedMatch(wanted.family, wanted.bold);
    if (m.file.empty()) throw Error(withTexts(tr("The font \"%s\" cannot be found."), {wanted.family}));
    const auto& ttf = detail::sdlTtf();
    if (!cache.started) {
        if (ttf.TTF_Init() != 0) throw Error(withTexts(tr("The text renderer cannot start: %s"), {TTF_GetError()}));
        cache.started = true;
    }
    TTF_Font* font = ttf.TTF_OpenFontIndex(m.file.c_str(), size, m.index);
    if (!font)
        throw Error(withTexts(tr("The font \"%s\" (%s) cannot be opened: %s"), {wanted.family, m.file, TTF_GetError()}));
    if (wanted.bold && !m.bold) ttf.TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    fonts.emplace(key, font);
    return font;
}

}  // namespace

std::string findFontFile(const std::string& family, bool bold) {
    std::lock_guard lock(textMutex);
    return cachedMatch(family, bold).file;
}

namespace {
// The font at the draw scale: labels are drawn by the font engine at the screen's own pixels.
FontSpec scaled(FontSpec font, int s) {
    font.pixelHeight *= s;
    return font;
}
}  // namespace

int textWidth(const FontSpec& font, const std::string& text) {
    std::lock_guard lock(textMutex);
    const int s = drawScale();
    TTF_Font* f = openFont(scaled(font, s));
    if (text.empty()) return 0;
    int w = 0, h = 0;
    if (detail::sdlTtf().TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return (w + s - 1) / s;
}

Bitmap renderText(const FontSpec& font, const std::string& text, uint32_t rgb) {
    std::lock_guard lock(textMutex);
    const int s = drawScale();
    TTF_Font* f = openFont(scaled(font, s));
    if (text.empty()) return {};
    const SDL_Color colour{redOf(rgb), greenOf(rgb), blueOf(rgb), 255};
    SurfacePtr rendered(detail::sdlTtf().TTF_RenderUTF8_Blended(f, text.c_str(), colour));
    if (!rendered) throw Error(withTexts(tr("The text \"%s\" cannot be drawn: %s"), {text, TTF_GetError()}));
    // Blended output is straight alpha: the colour everywhere, the coverage in alpha.
    Bitmap b = bitmapFromSurface(rendered.get(), withTexts(tr("The text \"%s\" cannot be drawn"), {text}));
    b.setScale(s);
    return b;
}

}  // namespace plat
