// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures stored without compression are copied from their rows; everything else, and anything
// damaged, is left to libpng. Either way a file gives what libpng makes of it.
#include "platform/core/stored_png.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/error.h"

namespace {

using plat::Bitmap;
using plat::detail::decodePngWithLibpng;
using plat::detail::decodeStoredPng;
using plat::detail::MemoryPngInput;

struct Chunk {
    std::string type, data;
};

struct PngLayout {
    int width = 0, height = 0, channels = 3;  // RGB or RGBA, 8 bits
    int level = 0;                            // zlib's: 0 writes stored blocks
    uint8_t filter = 0;                       // every row's: 0 none, 1 Sub
    size_t idatSize = SIZE_MAX;               // the zlib stream split into IDAT chunks of this size
    std::vector<Chunk> before, after;         // more chunks before the first IDAT and after the last
};

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const std::string& type, const uint8_t* data, size_t size) {
    put32(out, uint32_t(size));
    const size_t from = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + size);
    put32(out, uint32_t(crc32(0, out.data() + from, unsigned(out.size() - from))));
}

void putChunk(std::vector<uint8_t>& out, const Chunk& c) {
    putChunk(out, c.type, reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size());
}

// A PNG file of the given rows of pixels (channels bytes each), in the given layout.
std::vector<uint8_t> encode(const PngLayout& layout, const std::vector<uint8_t>& pixels) {
    const size_t stride = size_t(layout.width) * size_t(layout.channels);
    std::vector<uint8_t> raw;
    for (int y = 0; y < layout.height; ++y) {
        const uint8_t* row = pixels.data() + size_t(y) * stride;
        raw.push_back(layout.filter);
        for (size_t i = 0; i < stride; ++i)
            raw.push_back(layout.filter == 1 && i >= size_t(layout.channels) ? uint8_t(row[i] - row[i - layout.channels])
                                                                          : row[i]);
    }
    std::vector<uint8_t> z(compressBound(uLong(raw.size())));
    uLongf zSize = z.size();
    EXPECT_EQ(compress2(z.data(), &zSize, raw.data(), uLong(raw.size()), layout.level), Z_OK);
    z.resize(zSize);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(layout.width));
    put32(ihdr, uint32_t(layout.height));
    ihdr.insert(ihdr.end(), {8, uint8_t(layout.channels == 3 ? 2 : 6), 0, 0, 0});
    putChunk(out, "IHDR", ihdr.data(), ihdr.size());
    for (const Chunk& c : layout.before) putChunk(out, c);
    for (size_t at = 0; at < z.size(); at += layout.idatSize)
        putChunk(out, "IDAT", z.data() + at, std::min(layout.idatSize, z.size() - at));
    for (const Chunk& c : layout.after) putChunk(out, c);
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

std::vector<uint8_t> randomPixels(const PngLayout& layout, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> px(size_t(layout.width) * size_t(layout.height) * size_t(layout.channels));
    // Noise, which zlib stores even when asked to compress; a ramp when compression is asked for.
    for (size_t i = 0; i < px.size(); ++i) px[i] = layout.level == 0 ? uint8_t(rng()) : uint8_t(i / 97);
    if (layout.channels == 4) px[3] = 0;  // one fully transparent pixel keeps its colour too
    return px;
}

// The pixels as a straight-alpha picture.
Bitmap expected(const PngLayout& layout, const std::vector<uint8_t>& px) {
    Bitmap b(layout.width, layout.height);
    const uint8_t* s = px.data();
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < layout.width; ++x, s += layout.channels)
            b.setPixel(x, y, plat::argb(layout.channels == 4 ? s[3] : 0xFF, s[0], s[1], s[2]));
    return b;
}

std::optional<Bitmap> fastPath(const std::vector<uint8_t>& file) {
    MemoryPngInput in(file);
    return decodeStoredPng(in);
}

const std::string GAMMA("\x00\x00\xB1\x8F", 4);

TEST(StoredPng, StoredFilesAreCopiedAndTheRestLeftToLibpng) {
    struct Case {
        const char* name;
        PngLayout layout;
        bool copied;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, bool copied, int width, int height, int channels, auto tweak) {
        PngLayout layout;
        layout.width = width;
        layout.height = height;
        layout.channels = channels;
        tweak(layout);
        cases.push_back({name, layout, copied});
    };
    add("RGB in one IDAT", true, 37, 23, 3, [](PngLayout&) {});
    add("RGBA in IDATs of 7 bytes", true, 19, 11, 4, [](PngLayout& s) { s.idatSize = 7; });
    // 200 x 120 RGBA rows need two stored blocks, split across IDATs of 5000 bytes.
    add("blocks across IDAT seams", true, 200, 120, 4, [](PngLayout& s) { s.idatSize = 5000; });
    add("text and time chunks", true, 8, 8, 3, [](PngLayout& s) {
        s.before = {{"tEXt", std::string("Title\0Splash", 12)}};
        s.after = {{"tIME", "\x07\xEA\x0C\x10\x17\x00\x00"}};
    });
    add("compressed", false, 37, 23, 3, [](PngLayout& s) { s.level = 6; });
    add("filtered rows", false, 37, 23, 3, [](PngLayout& s) { s.filter = 1; });
    // A gamma chunk changes what libpng makes of the pixels.
    add("gamma", false, 8, 8, 3, [](PngLayout& s) { s.before = {{"gAMA", GAMMA}}; });
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> px = randomPixels(c.layout, seed++);
        const std::vector<uint8_t> file = encode(c.layout, px);
        const Bitmap reference = decodePngWithLibpng(file, "");
        if (c.layout.before.empty() || c.layout.before[0].type != "gAMA") {
            EXPECT_TRUE(reference == expected(c.layout, px));
        }
        const std::optional<Bitmap> copied = fastPath(file);
        EXPECT_EQ(copied.has_value(), c.copied);
        if (copied) {
            EXPECT_TRUE(*copied == reference);
        }
    }
}

// Damage is libpng's to find and report; a damaged ancillary chunk is dropped as libpng drops it.
TEST(StoredPng, DamagedFilesAreLeftToLibpng) {
    PngLayout layout;
    layout.width = 30;
    layout.height = 20;
    layout.idatSize = 500;
    layout.after = {{"tEXt", std::string("Note\0x", 6)}};
    const std::vector<uint8_t> px = randomPixels(layout, 7);
    const std::vector<uint8_t> good = encode(layout, px);
    const size_t text = good.size() - 12 - 18;  // the tEXt chunk, just before IEND
    ASSERT_EQ(std::string(good.begin() + long(text) + 4, good.begin() + long(text) + 8), "tEXt");

    struct Damage {
        const char* name;
        std::vector<uint8_t> file;
        bool copied, libpngReads;
    };
    std::vector<Damage> damages;
    auto flipped = good;
    flipped[100] ^= 0x10;  // a pixel byte in the first IDAT
    damages.push_back({"a pixel byte changed", flipped, false, false});
    damages.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)), false, false});
    auto noEnd = good;
    noEnd.resize(good.size() - 12);
    damages.push_back({"no IEND", noEnd, false, true});
    auto badText = good;
    badText[text + 8] ^= 1;  // its CRC no longer matches
    damages.push_back({"a damaged text chunk", badText, true, true});
    auto huge = good;
    huge[16] = 0x40;  // 16384 x 16384 from a few kilobytes
    huge[20] = 0x40;
    const uLong crc = crc32(0, huge.data() + 12, 17);
    for (int i = 0; i < 4; ++i) huge[29 + i] = uint8_t(crc >> (24 - 8 * i));
    damages.push_back({"a header asking for a gigabyte", huge, false, false});

    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        const std::optional<Bitmap> copied = fastPath(d.file);
        EXPECT_EQ(copied.has_value(), d.copied);
        if (copied) {
            EXPECT_TRUE(*copied == expected(layout, px));
        }
        if (d.libpngReads || std::string(d.name) == "a header asking for a gigabyte") continue;
        EXPECT_THROW(decodePngWithLibpng(d.file, ""), plat::Error);
    }
}

// From a file the bytes come through a read buffer: a picture larger than it decodes whole, and
// loadPng gives the same picture as libpng.
TEST(StoredPng, FilesAreReadThroughTheBuffer) {
    PngLayout layout;
    layout.width = 300;
    layout.height = 100;
    layout.channels = 4;
    layout.idatSize = 8192;
    const std::vector<uint8_t> px = randomPixels(layout, 11);
    const std::vector<uint8_t> file = encode(layout, px);
    ASSERT_GT(file.size(), 65536u * 1.5);
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("tarvo_stored_" + std::to_string(::getpid()) + ".png");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), long(file.size()));

    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    plat::detail::FilePngInput in(fd);
    EXPECT_EQ(in.size(), file.size());
    const std::optional<Bitmap> copied = decodeStoredPng(in);
    ::close(fd);
    ASSERT_TRUE(copied.has_value());
    EXPECT_TRUE(*copied == expected(layout, px));
    EXPECT_TRUE(Bitmap::loadPng(path.string()) == *copied);
    std::filesystem::remove(path);
}

}  // namespace
