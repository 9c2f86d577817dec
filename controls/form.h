// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window and its controls, named as the game's handlers know them.
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace form {
// The window's pictures in the asset folder's pictures/: the splash, shown first, and the rest,
// decoded while the splash is up (decodeWindowArt touches nothing of the game's and may run on a
// worker thread; installWindowArt puts them on the controls). Decoding throws plat::Error naming a
// file that cannot be read. The panels' background is among the files but not in that load: the
// panels decode it while one is open.
std::vector<std::string> windowArtFiles(const std::string& assetFolder);
std::string splashArtFile(const std::string& assetFolder);
std::string iconArtFile(const std::string& assetFolder);
std::string panelArtFile(const std::string& assetFolder);
// folder/name.LANGUAGE.extension for the language of the catalog in use when the build made one,
// else folder/name.extension: the pictures with words and the help page are chosen so.
std::string languageFile(const std::string& folder, const std::string& name, const std::string& extension);
std::vector<plat::Bitmap> decodeWindowArt(const std::string& assetFolder);
void installWindowArt(std::vector<plat::Bitmap> decoded);
// The window's icon in the taskbar and the window switcher.
void installIcon(const plat::Bitmap& icon);
// Creates the window (hidden until shown; throws plat::Error without video), then every control.
void createWindow();
void createControls();
void destroyForm();
}  // namespace form

extern plat::Window* TForm1;
extern plat::ImageControl* Image1;    // the splash picture
extern plat::Panel* Panel1;           // the toolbar strip
extern plat::ImageControl* Image2;    // the title-bar picture
extern plat::Label* aalabel4;         // the game's name
extern plat::Label* aaLabel1;         // the info line
extern plat::Label* aalabel2;         // the score
extern plat::Label* aalabel3;         // the time
extern plat::ImageControl* nmm;       // "No More Moves"
extern plat::ImageControl* Image6;    // the version icon
extern plat::LayeredControl* Image321;  // the table
extern plat::Panel* Panel2;           // the settings panel
extern plat::Panel* Panel3;           // the statistics panel
// The panels' background: a picture only while a panel is open.
extern plat::ImageControl* Image3;    // the settings panel's
extern plat::ImageControl* Image13;   // the statistics panel's
extern plat::ImageControl* buttonImage[19];  // picture buttons 1..18 (9 and 15 unused: nullptr)

// Colours given as 0x00BBGGRR values turned into the labels' 0xRRGGBB.
constexpr uint32_t bgrToRgb(uint32_t bgr) {
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

namespace form {
// The form keeps every control it makes until destroyForm.
void own(std::unique_ptr<plat::Control> control);
template <class T>
T* make(plat::Control& parent, int left, int top, int width, int height) {
    auto c = std::make_unique<T>(&parent);
    c->setBounds(left, top, width, height);
    T* raw = c.get();
    own(std::move(c));
    return raw;
}

// An Arial label, as the title bar and the panels write theirs.
struct LabelStyle {
    int pixelHeight = 13;
    bool bold = false;
    uint32_t rgb = 0xC8CACC;  // the panels' captions' grey
    plat::Align align = plat::Align::Left;
};
plat::Label* makeLabel(plat::Control& parent, int left, int top, int width, int height, const std::string& text,
                       LabelStyle style = {});

extern plat::Bitmap buttonNormal[19], buttonLit[19];
extern plat::Bitmap checkSel, checkNotSel, actionPost, actionReset;
}  // namespace form
