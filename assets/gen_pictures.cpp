// Writes every picture of the game into the folder given as its argument: the numbered picture
// list as NNN.png and the window art under its controls' names.
#include <filesystem>
#include <string>

#include "art/cards.h"
#include "art/catalogue.h"
#include "art/suits.h"
#include "art/table_art.h"
#include "art/window_art.h"
#include "tool_main.h"

namespace {

// Foundation placeholders, left to right: hearts, spades, diamonds, clubs, at the normal table's
// foundation spots (and the stock's), so each carries the felt it covers.
constexpr int TOP_ROW_Y = 17, STOCK_X = 25;
constexpr int FOUNDATION_X[4] = {451, 593, 735, 877};
constexpr int FOUNDATION_SUIT[4] = {art::HEARTS, art::SPADES, art::DIAMONDS, art::CLUBS};

}  // namespace

int main(int argc, char** argv) {
    return runGenerator(argc, argv, "gen_pictures", [](const std::filesystem::path& out) {
        auto save = [&out](const art::Canvas& c, const std::string& name) { c.savePng((out / name).string()); };
        auto number = [&save](const art::Canvas& c, int n) { save(c, art::pictureFile(n)); };

        const art::Canvas table = art::tableFelt();
        number(table, 0);
        for (int i = 0; i < 8; ++i) {
            number(art::cardBack(i), 1 + i);
            number(art::cardBack(8 + i), 78 + i);
        }
        number(art::jokerCard(), 9);
        number(art::blankCard(), 10);
        const int firstPicture[4] = {0, 11, 86, 138};
        for (int deck = 1; deck <= 3; ++deck)
            for (int face = 1; face <= 52; ++face)
                number(art::cardFace(deck, (face - 1) / 13, (face - 1) % 13 + 1), firstPicture[deck] + face - 1);
        number(art::hoverHighlight(), 64);
        number(art::panelShadow(), 67);
        const art::Canvas panel = art::panelPicture();
        number(panel.crop(art::PREVIEW_X, art::PREVIEW_Y, art::PREVIEW_W, art::PREVIEW_H), 68);
        number(art::dragShadow(), 72);
        number(art::placeholder(table, STOCK_X, TOP_ROW_Y, -1), 73);
        for (int k = 0; k < 4; ++k)
            number(art::placeholder(table, FOUNDATION_X[k], TOP_ROW_Y, FOUNDATION_SUIT[k]), 74 + k);

        art::splash().saveUncompressedPng((out / "splash.png").string());  // shown first: no inflating
        save(art::titleBar(), "titlebar.png");
        for (int n : art::BUTTON_NUMBERS) {
            save(art::button(n, false), "button_" + std::to_string(n) + ".png");
            save(art::button(n, true), "button_" + std::to_string(n) + "_lit.png");
        }
        save(art::versionIcon(), "version.png");
        save(art::appIcon(64), "icon.png");  // the window's own icon (taskbar, window switcher)
        save(art::noMoreMoves(), "nmm.png");
        save(panel, "panel.png");
        save(art::checkPicture(true), "sel.png");
        save(art::checkPicture(false), "notsel.png");
        save(art::actionPicture(true), "action_post.png");
        save(art::actionPicture(false), "action_reset.png");
    });
}
