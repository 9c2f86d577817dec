// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PNG files read as the game's pictures hold them: 0xAARRGGBB with straight alpha, row after row,
// exactly as stored (no premultiplying on the way), and a fingerprint of such pixels.
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

struct StraightPng {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

// A missing or unreadable file gives an empty picture.
inline StraightPng readStraightPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_BGRA;  // little-endian words of 0xAARRGGBB
    StraightPng p{int(image.width), int(image.height), std::vector<uint32_t>(size_t(image.width) * image.height)};
    if (!png_image_finish_read(&image, nullptr, p.px.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return p;
}

// FNV-1a over the size and the pixels.
inline uint64_t fingerprint(int w, int h, const std::vector<uint32_t>& px) {
    uint64_t f = 0xcbf29ce484222325ull;
    auto eat = [&f](uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            f ^= (v >> (8 * k)) & 0xFF;
            f *= 0x100000001b3ull;
        }
    };
    eat(uint32_t(w));
    eat(uint32_t(h));
    for (uint32_t v : px) eat(v);
    return f;
}
