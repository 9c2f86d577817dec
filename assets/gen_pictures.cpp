// SPDX-License-Identifier: GPL-3.0-or-later
// Writes every picture of the game into the folder given as its argument: the numbered picture
// list as NNN.png and the window art under its controls' names. With --scale S it draws them at S
// pixels per point (1 by default, the designed size).
//
// With --words LOCALE_FOLDER LANGUAGE... after them it draws only the pictures that hold words, once
// for each language in its words from the catalogs under LOCALE_FOLDER, as NAME.LANGUAGE.png.
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "art/catalogue.h"
#include "art/render.h"
#include "tool_main.h"

// gettext's count of catalog changes: raised, it forgets the translations it has looked up.
extern "C" int _nl_msg_cat_cntr;

namespace {

// The words in the language: gettext takes LANGUAGE as every program does, once the messages'
// locale is not plain C; its cache of looked-up texts must be told that the language changed.
std::string wordsIn(const std::string& language, const char* english) {
    setenv("LANGUAGE", language.c_str(), 1);
    ++_nl_msg_cat_cntr;
    return dgettext("tarvo-solitaire", english);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string localeFolder;
    std::vector<std::string> languages;
    for (size_t i = 1; i < args.size(); ++i)
        if (std::strcmp(args[i], "--words") == 0 && i + 1 < args.size()) {
            localeFolder = args[i + 1];
            languages.assign(args.begin() + long(i) + 2, args.end());
            args.resize(i);
            break;
        }
    if (!localeFolder.empty()) {
        std::setlocale(LC_MESSAGES, "C.UTF-8");
        bindtextdomain("tarvo-solitaire", localeFolder.c_str());
        bind_textdomain_codeset("tarvo-solitaire", "UTF-8");
    }
    const auto generate = [&](const std::filesystem::path& out, double scale) {
        if (!localeFolder.empty()) {
            for (const std::string& language : languages)
                for (const auto& [name, english] : art::wordsArt()) {
                    const art::Canvas c = art::wordsArtCanvas(name, scale, wordsIn(language, english));
                    // Compressed, the splash too: six languages of uncompressed splashes at four
                    // scales would add a hundred megabytes to the package for a few milliseconds.
                    c.savePng((out / (name + "." + language + ".png")).string());
                }
            return;
        }
        for (int n = 0; n < art::PICTURE_COUNT; ++n)
            if (!art::isEmptyEntry(n)) art::pictureCanvas(n, scale).savePng((out / art::pictureFile(n)).string());
        for (const std::string& name : art::windowArtNames()) {
            const art::Canvas c = art::windowArtCanvas(name, scale);
            const std::string file = (out / (name + ".png")).string();
            if (name == "splash") c.saveUncompressedPng(file);  // shown first: no inflating
            else c.savePng(file);
        }
    };
    return runGenerator(int(args.size()), args.data(), "gen_pictures", generate);
}
