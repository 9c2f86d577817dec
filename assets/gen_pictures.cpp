// SPDX-License-Identifier: GPL-3.0-or-later
// Writes every picture of the game into the folder given as its argument: the numbered picture
// list as NNN.png and the window art under its controls' names. With --scale S it draws them at S
// pixels per point (1 by default, the designed size).
#include <filesystem>
#include <string>

#include "art/catalogue.h"
#include "art/render.h"
#include "tool_main.h"

int main(int argc, char** argv) {
    return runGenerator(argc, argv, "gen_pictures", [](const std::filesystem::path& out, double scale) {
        for (int n = 0; n < art::PICTURE_COUNT; ++n)
            if (!art::isEmptyEntry(n)) art::pictureCanvas(n, scale).savePng((out / art::pictureFile(n)).string());
        for (const std::string& name : art::windowArtNames()) {
            const art::Canvas c = art::windowArtCanvas(name, scale);
            const std::string file = (out / (name + ".png")).string();
            if (name == "splash") c.saveUncompressedPng(file);  // shown first: no inflating
            else c.savePng(file);
        }
    });
}
