#include "controls/form.h"

#include <cstdio>

#include "engine/scoring.h"
#include "platform/error.h"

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
plat::ImageControl* buttonImage[19];

namespace form {
namespace {

std::unique_ptr<plat::Window> window;
std::vector<std::unique_ptr<plat::Control>> owned;

plat::Bitmap splashArt, titleBarArt, versionArt, nmmArt, panelArt;

template <class T>
T* make(plat::Control& parent, int left, int top, int width, int height) {
    auto c = std::make_unique<T>(&parent);
    c->setBounds(left, top, width, height);
    T* raw = c.get();
    owned.push_back(std::move(c));
    return raw;
}

plat::Label* makeLabel(plat::Control& parent, int left, int top, int width, int height, bool bold,
                       uint32_t rgb, const std::string& text) {
    auto* l = make<plat::Label>(parent, left, top, width, height);
    l->setFont({"Arial", 13, bold});
    l->setColour(rgb);
    l->setAlign(plat::Align::Centre);
    l->setText(text);
    return l;
}

}  // namespace

plat::Bitmap buttonNormal[19], buttonLit[19];
plat::Bitmap checkSel, checkNotSel, actionPost, actionReset;

void loadWindowArt(const std::string& assetFolder) {
    const std::string dir = assetFolder + "/pictures/";
    std::vector<std::pair<plat::Bitmap*, std::string>> wanted = {
        {&splashArt, "splash"},      {&titleBarArt, "titlebar"},   {&versionArt, "version"},
        {&nmmArt, "nmm"},            {&panelArt, "panel"},         {&checkSel, "sel"},
        {&checkNotSel, "notsel"},    {&actionPost, "action_post"}, {&actionReset, "action_reset"},
    };
    for (int n = 1; n <= 18; ++n) {
        if (n == 9 || n == 15 || n == 14) continue;
        wanted.push_back({&buttonNormal[n], "button_" + std::to_string(n)});
        wanted.push_back({&buttonLit[n], "button_" + std::to_string(n) + "_lit"});
    }
    std::vector<std::string> paths;
    for (const auto& w : wanted) paths.push_back(dir + w.second + ".png");
    std::vector<plat::Bitmap> decoded = plat::Bitmap::loadPngs(paths);
    for (size_t i = 0; i < wanted.size(); ++i) *wanted[i].first = std::move(decoded[i]);
    // Apply (13) and the statistics panel's close button (14) share one pair.
    buttonNormal[14] = buttonNormal[13];
    buttonLit[14] = buttonLit[13];
}

void createForm() {
    window = std::make_unique<plat::Window>("Tarvo Solitaire");
    TForm1 = window.get();
    plat::Control& root = TForm1->root();

    Image1 = make<plat::ImageControl>(root, 0, 0, 600, 400);
    Image1->setPicture(splashArt);

    Image321 = make<plat::LayeredControl>(root, 0, 70, 1024, 698);
    Image321->setVisible(false);

    Panel1 = make<plat::Panel>(root, 0, 0, 1024, 70);
    Panel1->setVisible(false);
    Image2 = make<plat::ImageControl>(*Panel1, 0, 0, 1024, 70);
    Image2->setPicture(titleBarArt);
    Image2->setVisible(false);

    constexpr uint32_t NAME_RGB = 0x8C9193;
    const uint32_t infoRgb = bgrToRgb(INFO_COLOUR);
    aalabel4 = makeLabel(*Panel1, 460, 12, 103, 16, true, NAME_RGB, "");
    aaLabel1 = makeLabel(*Panel1, 399, 42, 225, 16, false, infoRgb, "");
    Image6 = make<plat::ImageControl>(*Panel1, 446, 39, 23, 23);
    Image6->setPicture(versionArt);
    nmm = make<plat::ImageControl>(*Panel1, 399, 43, 225, 16);
    nmm->setPicture(nmmArt);
    nmm->setVisible(false);
    aalabel2 = makeLabel(*Panel1, 918, 42, 42, 16, true, infoRgb, "0");
    aalabel3 = makeLabel(*Panel1, 966, 42, 51, 16, true, infoRgb, "0:00");

    Panel2 = make<plat::Panel>(*Image321, 156, 43, 696, 511);
    Panel2->setVisible(false);
    Panel3 = make<plat::Panel>(*Image321, 156, 43, 696, 511);
    Panel3->setVisible(false);
    make<plat::ImageControl>(*Panel2, 0, 0, 696, 511)->setPicture(panelArt);  // Image3
    make<plat::ImageControl>(*Panel3, 0, 0, 696, 511)->setPicture(panelArt);  // Image13

    for (int n = 1; n <= 18; ++n) {
        if (n == 9 || n == 15) {
            buttonImage[n] = nullptr;
            continue;
        }
        plat::Control& parent = n <= 10 || n >= 16 ? static_cast<plat::Control&>(*Panel1)
                                : n == 14          ? *Panel3
                                                   : *Panel2;
        const int size = n >= 16 ? 26 : 45;
        buttonImage[n] = make<plat::ImageControl>(parent, 0, 0, size, size);
        buttonImage[n]->setPicture(buttonNormal[n]);
    }
}

void destroyForm() {
    // Children first: controls unregister from their parents as they go.
    while (!owned.empty()) owned.pop_back();
    window.reset();
    TForm1 = nullptr;
    Image1 = Image2 = nmm = Image6 = nullptr;
    Panel1 = Panel2 = Panel3 = nullptr;
    aalabel4 = aaLabel1 = aalabel2 = aalabel3 = nullptr;
    Image321 = nullptr;
    for (auto& b : buttonImage) b = nullptr;
}

}  // namespace form
