// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every picture of the game drawn at any scale, from its vector source: for the game to call at
// run time and for the generators to write at build time. Nothing here keeps state between calls,
// so a worker thread may render while another thread does too.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/canvas.h"

namespace art {

// The scales the art is drawn at: from 1 (the designed pixels) to 4.
constexpr double MIN_SCALE = 1.0, MAX_SCALE = 4.0;

// A rendered picture: pixels 0xAARRGGBB with straight alpha, row after row without padding (the
// platform's bitmap layout), width x height pixels.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool empty() const { return width <= 0 || height <= 0; }
};
Image toImage(const Canvas& c);

// Picture n (0..189) of the numbered list, round(w * scale) x round(h * scale) pixels for a picture
// of w x h points; an entry that holds no picture gives an empty image. A number outside the list
// or a scale outside [MIN_SCALE, MAX_SCALE] throws std::invalid_argument.
Image renderPicture(int number, double scale);
Canvas pictureCanvas(int number, double scale);

// The window's art by its control's name, the name its file has without ".png": "splash",
// "titlebar", "version", "nmm", "panel", "sel", "notsel", "action_post", "action_reset", "icon"
// (the window's own 64-point icon), "button_N" and "button_N_lit". An unknown name throws
// std::invalid_argument, as does a scale outside [MIN_SCALE, MAX_SCALE].
Image renderWindowArt(std::string_view name, double scale);
// The window art that holds words ("splash", "nmm"), drawn with the given words in place of the
// English ones. Any other name throws std::invalid_argument.
Canvas wordsArtCanvas(std::string_view name, double scale, const std::string& words);
// The English words of each picture that holds some, by the picture's name.
std::vector<std::pair<std::string, const char*>> wordsArt();
Canvas windowArtCanvas(std::string_view name, double scale);
std::vector<std::string> windowArtNames();

Image renderSplash(double scale);
// The application's icon in a square of size points.
Image renderAppIcon(int size, double scale);
// Felt for a table of w x h points: picture 0's cloth, whose texture repeats every FELT_TILE points,
// with its light centred across the width.
Image renderFelt(int w, int h, double scale);

}  // namespace art
