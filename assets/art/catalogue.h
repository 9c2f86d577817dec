// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the picture generator writes: the numbered picture list and the window art, by file name.
#include <cstdio>
#include <string>
#include <vector>

namespace art {

constexpr int PICTURE_COUNT = 190;

// Entries of the list that hold no picture.
constexpr bool isEmptyEntry(int n) { return n == 63 || n == 65 || n == 66 || (n >= 69 && n <= 71); }

struct Size {
    int w, h;
};
constexpr Size pictureSize(int n) {
    if (n == 0) return {1024, 698};
    if (n == 64 || n == 68 || n == 72) return {132, 174};
    if (n == 67) return {728, 543};
    return {122, 164};
}

inline std::string pictureFile(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.png", n);
    return name;
}

// The buttons that have pictures; 13's pair also serves button 14.
constexpr int BUTTON_NUMBERS[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 16, 17, 18};
constexpr int buttonSize(int n) { return n >= 16 ? 26 : 45; }

struct WindowArt {
    std::string file;
    Size size;
};
inline std::vector<WindowArt> windowArtList() {
    std::vector<WindowArt> list = {{"splash.png", {600, 400}}, {"titlebar.png", {1024, 70}},
                                   {"version.png", {23, 23}},  {"nmm.png", {225, 16}},
                                   {"panel.png", {696, 511}},  {"sel.png", {22, 22}},
                                   {"notsel.png", {22, 22}},   {"action_post.png", {22, 22}},
                                   {"action_reset.png", {22, 22}}, {"icon.png", {64, 64}}};
    for (int n : BUTTON_NUMBERS) {
        int s = buttonSize(n);
        list.push_back({"button_" + std::to_string(n) + ".png", {s, s}});
        list.push_back({"button_" + std::to_string(n) + "_lit.png", {s, s}});
    }
    return list;
}

}  // namespace art
