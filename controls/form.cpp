// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/form.h"

#include <filesystem>

#include "controls/panels.h"
#include "controls/toolbar.h"
#include "engine/scoring.h"
#include "files/program.h"
#include "platform/error.h"
#include "platform/system.h"
#include "platform/translate.h"
#include "view/geometry.h"

// Builds the main window and its controls, keeps them alive until teardown, and fills them with
// pictures from the asset folder. createWindow makes the window at the splash's size and place,
// then createControls hangs the toolbar strip, the table, two panels and the picture buttons on
// it, each made through make and kept by own. The art comes from windowArt's list of
// bitmap-and-name pairs: decodeWindowArt loads those files in the list's order, and
// installWindowArt copies them back by index and then onto the controls if they exist. destroyForm
// frees the controls before the window and sets every global pointer to nullptr.
plat::Window* TForm1;
plat::ImageControl* Image1;
plat::Panel* Panel1;
plat::ImageControl* Image2;
plat::Label* aalabel4;
plat::Label* aaLabel1;
plat::Label* aalabel2;
plat::Label* aalabel3;
plat::ImageControl* nmm;
plat::ImageControl* Image6;
plat::LayeredControl* Image321;
plat::Panel* Panel2;
plat::Panel* Panel3;
plat::ImageControl* Image3;
plat::ImageControl* Image13;
// Indexed 1 to 18 directly: slot 0 stays nullptr as a zero-initialised global, and createControls
// sets 9 and 15 to nullptr.
plat::ImageControl* buttonImage[19];

namespace form {
namespace {

std::unique_ptr<plat::Window> window;
// Holds every control made through make; destroyForm pops from the back, so controls made later,
// children included, go before those made earlier.
std::vector<std::unique_ptr<plat::Control>> owned;

plat::Bitmap titleBarArt, versionArt, nmmArt;

}  // namespace

void own(std::unique_ptr<plat::Control> control) { owned.push_back(std::move(control)); }

plat::Label* makeLabel(plat::Control& parent, int left, int top, int width, int height, const std::string& text,
                       LabelStyle style) {
    auto* l = make<plat::Label>(parent, left, top, width, height);
    l->setFont({"Arial", style.pixelHeight, style.bold});
    l->setColour(style.rgb);
    l->setAlign(style.align);
    l->setText(text);
    return l;
}

namespace {
// The title bar's labels: centred on their place.
LabelStyle titleLabel(bool bold, uint32_t rgb) { return {.bold = bold, .rgb = rgb, .align = plat::Align::Centre}; }
}  // namespace

plat::Bitmap buttonNormal[19], buttonLit[19];
plat::Bitmap checkSel, checkNotSel, actionPost, actionReset;

namespace {
// Every window picture but the splash and the panels' background, with the bitmap it fills.
std::vector<std::pair<plat::Bitmap*, std::string>> windowArt() {
    std::vector<std::pair<plat::Bitmap*, std::string>> art = {
        {&titleBarArt, "titlebar"},   {&versionArt, "version"}, {&nmmArt, "nmm"},
        {&checkSel, "sel"},           {&checkNotSel, "notsel"}, {&actionPost, "action_post"},
        {&actionReset, "action_reset"},
    };
    // Skips 9 and 15, which have no button, and 14, which borrows 13's pair in installWindowArt:
    // 15 buttons give 30 entries, 37 with the seven above.
    for (int n = 1; n <= 18; ++n) {
        if (n == 9 || n == 15 || n == 14) continue;
        art.push_back({&buttonNormal[n], "button_" + std::to_string(n)});
        art.push_back({&buttonLit[n], "button_" + std::to_string(n) + "_lit"});
    }
    return art;
}
// The pictures with words are drawn for every language with a catalog, as NAME.LANGUAGE.png; a
// language the build drew none for shows the English ones.
std::string artPath(const std::string& assetFolder, const std::string& name) {
    const std::string folder = assetFolder + "/pictures";
    // Only the splash and nmm depend on the language here: "titlebar" always gives
    // pictures/titlebar.png.
    if (name != "splash" && name != "nmm") return folder + "/" + name + ".png";
    return languageFile(folder, name, "png");
}
}  // namespace

std::string languageFile(const std::string& folder, const std::string& name, const std::string& extension) {
    const std::string english = folder + "/" + name + "." + extension;
    const std::string language = plat::catalogLanguage();
    // With no catalog language the English path is returned without checking that the file exists.
    if (language.empty()) return english;
    std::string translated = folder + "/" + name + "." + language + "." + extension;
    std::error_code ec;
    // The error_code form does not throw; a failed check counts as no file, so the English path is
    // used. With language "de", "nmm" tries pictures/nmm.de.png first.
    return std::filesystem::is_regular_file(translated, ec) ? translated : english;
}

std::vector<std::string> windowArtFiles(const std::string& assetFolder) {
    // The splash and panel files come first, then windowArt's order; decodeWindowArt loads only
    // the latter.
    std::vector<std::string> files{splashArtFile(assetFolder), panelArtFile(assetFolder)};
    for (const auto& a : windowArt()) files.push_back(artPath(assetFolder, a.second));
    return files;
}

std::string splashArtFile(const std::string& assetFolder) { return artPath(assetFolder, "splash"); }
std::string iconArtFile(const std::string& assetFolder) { return artPath(assetFolder, "icon"); }
std::string panelArtFile(const std::string& assetFolder) { return artPath(assetFolder, "panel"); }

std::vector<plat::Bitmap> decodeWindowArt(const std::string& assetFolder) {
    std::vector<std::string> paths;
    for (const auto& a : windowArt()) paths.push_back(artPath(assetFolder, a.second));
    return plat::Bitmap::loadPngs(paths);
}

void installWindowArt(std::vector<plat::Bitmap> decoded) {
    const auto art = windowArt();
    // Relies on decoded following windowArt's order; if decoded is shorter, the remaining bitmaps
    // keep their old pictures.
    for (size_t i = 0; i < art.size() && i < decoded.size(); ++i) *art[i].first = std::move(decoded[i]);
    // Apply (13) and the statistics panel's close button (14) share one pair.
    buttonNormal[14] = buttonNormal[13];
    buttonLit[14] = buttonLit[13];
    // The bitmaps are filled even with no window; only the controls need one.
    if (!Image2) return;  // no window
    Image2->setPicture(titleBarArt);
    Image6->setPicture(versionArt);
    nmm->setPicture(nmmArt);
    applyPanelArt();
    // A button shows its lit picture whenever its buttonState is nonzero; the null slots 9 and 15
    // are skipped.
    for (int n = 1; n <= 18; ++n)
        if (buttonImage[n]) buttonImage[n]->setPicture(buttonState[n] == 0 ? buttonNormal[n] : buttonLit[n]);
}

void installIcon(const plat::Bitmap& icon) {
    if (TForm1) TForm1->setIcon(icon);
}

void createWindow() {
    // Made as large as and where the splash shows it, so that start-up's sizing for the splash
    // changes nothing: each change of a window's size or place waits for the display's answers.
    window = std::make_unique<plat::Window>(APPLICATION_TITLE, splashLeft(plat::sys::screenWidth()),
                                            splashTop(plat::sys::screenHeight()), SPLASH_WIDTH, SPLASH_HEIGHT);
    // TForm1 does not own the window: destroyForm's reset of window frees it, and TForm1 is
    // cleared just after.
    TForm1 = window.get();
}

void createControls() {
    plat::Control& root = TForm1->root();

    Image1 = make<plat::ImageControl>(root, 0, 0, SPLASH_WIDTH, SPLASH_HEIGHT);

    // The table sits directly under the toolbar strip and stays hidden while the splash shows.
    Image321 = make<plat::LayeredControl>(root, 0, TOOLBAR_HEIGHT, TABLE_WIDTH, TABLE_HEIGHT);
    Image321->setVisible(false);

    Panel1 = make<plat::Panel>(root, 0, 0, WINDOW_WIDTH, TOOLBAR_HEIGHT);
    Panel1->setVisible(false);
    Image2 = make<plat::ImageControl>(*Panel1, 0, 0, WINDOW_WIDTH, TOOLBAR_HEIGHT);
    Image2->setFit(plat::Fit::SpreadMiddle);  // wider in the enlarged window, never scaled
    Image2->setVisible(false);

    constexpr uint32_t NAME_RGB = 0x8C9193;
    // Example: a BGR value of 0x00112233 gives 0x332211.
    const uint32_t infoRgb = bgrToRgb(INFO_COLOUR);
    aalabel4 = makeLabel(*Panel1, 460, 12, 103, 16, "", titleLabel(true, NAME_RGB));
    aaLabel1 = makeLabel(*Panel1, 399, 42, 225, 16, "", titleLabel(false, infoRgb));
    Image6 = make<plat::ImageControl>(*Panel1, 446, 39, 23, 23);
    nmm = make<plat::ImageControl>(*Panel1, 399, 43, 225, 16);
    nmm->setVisible(false);
    aalabel2 = makeLabel(*Panel1, 918, 42, 42, 16, "0", titleLabel(true, infoRgb));
    aalabel3 = makeLabel(*Panel1, 966, 42, 51, 16, "0:00", titleLabel(true, infoRgb));

    Panel2 = make<plat::Panel>(*Image321, 156, 43, 696, 511);
    Panel2->setVisible(false);
    Panel3 = make<plat::Panel>(*Image321, 156, 43, 696, 511);
    Panel3->setVisible(false);
    Image3 = make<plat::ImageControl>(*Panel2, 0, 0, 696, 511);
    Image13 = make<plat::ImageControl>(*Panel3, 0, 0, 696, 511);

    for (int n = 1; n <= 18; ++n) {
        if (n == 9 || n == 15) {
            buttonImage[n] = nullptr;
            continue;
        }
        // Buttons 1 to 10 and 16 to 18 go on the toolbar, 14 on the statistics panel, 11 to 13 on
        // the settings panel.
        plat::Control& parent = n <= 10 || n >= 16 ? static_cast<plat::Control&>(*Panel1)
                                : n == 14          ? *Panel3
                                                   : *Panel2;
        // Buttons 16 to 18 are 26 pixels square, the rest 45.
        const int size = n >= 16 ? 26 : 45;
        buttonImage[n] = make<plat::ImageControl>(parent, 0, 0, size, size);
    }
    createPanelControls();
}

void destroyForm() {
    // Children first: controls unregister from their parents as they go.
    destroyPanelControls();
    while (!owned.empty()) owned.pop_back();
    // The window goes only after every control it parents has been destroyed.
    window.reset();
    TForm1 = nullptr;
    Image1 = Image2 = nmm = Image6 = nullptr;
    Panel1 = Panel2 = Panel3 = nullptr;
    Image3 = Image13 = nullptr;
    aalabel4 = aaLabel1 = aalabel2 = aalabel3 = nullptr;
    Image321 = nullptr;
    for (auto& b : buttonImage) b = nullptr;
}

}  // namespace form
