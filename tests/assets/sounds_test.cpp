// SPDX-License-Identifier: GPL-3.0-or-later
// The generated clips: RIFF WAVE, 16-bit PCM at each clip's rate and channel count, its length,
// never at full scale, not silent, and starting and ending without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// An unset variable leaves a relative "sounds" path; only the first test asserts that the variable
// is set, and the others rely on that.
std::filesystem::path soundDir() {
    const char* dir = std::getenv("TARVO_TEST_ASSET_DIR");
    return std::filesystem::path(dir ? dir : "") / "sounds";
}

// `ok` is set only when both a fmt and a data chunk were found; otherwise `error` holds the
// reason.
struct Wave {
    bool ok = false;
    std::string error;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;  // interleaved
    // Integer division drops a trailing partial frame, and zero channels gives zero frames instead
    // of dividing by zero.
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Builds a little-endian value from its highest byte down: bytes 0x34, 0x12 with bytes=2 give
// 0x1234. It does no bounds check, so callers must check the length first.
uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

// Reads the RIFF chunks, checking every size against the file.
Wave readWave(const std::filesystem::path& file) {
    Wave w;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        w.error = "not a RIFF WAVE file";
        return w;
    }
    // The RIFF size counts everything after its own 8-byte header, so a 1000-byte file must store
    // 992.
    if (le(b, 4, 4) + 8 != b.size()) {
        w.error = "RIFF size does not match the file";
        return w;
    }
    bool haveFormat = false, haveData = false;
    // Stops when fewer than 8 bytes are left for a chunk header; such trailing bytes are ignored.
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.begin() + at, b.begin() + at + 4);
        size_t size = le(b, at + 4, 4);
        if (at + 8 + size > b.size()) {
            w.error = "chunk " + id + " runs past the end";
            return w;
        }
        // Fixed fmt offsets: format tag at 8, channels at 10, rate at 12, and bits per sample at
        // 22, after the byte rate and block align. A later fmt chunk overwrites an earlier one.
        if (id == "fmt " && size >= 16) {
            w.format = int(le(b, at + 8, 2));
            w.channels = int(le(b, at + 10, 2));
            w.rate = int(le(b, at + 12, 4));
            w.bits = int(le(b, at + 22, 2));
            haveFormat = true;
        } else if (id == "data") {
            // An odd final byte is dropped, and a second data chunk is appended after the first.
            for (size_t i = 0; i + 1 < size; i += 2) w.samples.push_back(int16_t(le(b, at + 8 + i, 2)));
            haveData = true;
        }
        // Chunks are padded to an even length, so a 5-byte chunk moves `at` on by 14.
        at += 8 + size + (size & 1);
    }
    w.ok = haveFormat && haveData;
    if (!w.ok) w.error = "fmt or data chunk missing";
    return w;
}

struct Clip {
    const char* name;
    int rate, channels;
    double seconds;
    bool tune;  // music: must keep sounding through most of its length
};

// Expected rate, channel count and length of each generated clip; lengths may differ by 5%.
const Clip CLIPS[] = {
    {"intro", 22050, 2, 3.45, true},     {"youwin", 22050, 2, 0.62, false}, {"win1", 22050, 2, 5.63, true},
    {"win2", 22050, 2, 2.90, true},      {"win3", 22050, 2, 2.87, true},    {"shuffle", 22050, 2, 0.38, false},
    {"turn", 22050, 2, 0.06, false},     {"fis", 22050, 2, 0.07, false},    {"fis2", 22050, 2, 0.04, false},
    {"click_card", 22050, 2, 0.04, false}, {"up", 22050, 2, 0.14, false},   {"err", 22050, 2, 0.11, false},
    {"Buton", 44100, 1, 0.22, false},    {"butonel", 44100, 1, 0.22, false},
};

TEST(Sounds, EveryClipHasItsFormatAndLength) {
    ASSERT_NE(std::getenv("TARVO_TEST_ASSET_DIR"), nullptr) << "TARVO_TEST_ASSET_DIR names the generated assets";
    for (const Clip& c : CLIPS) {
        SCOPED_TRACE(c.name);
        Wave w = readWave(soundDir() / (std::string(c.name) + ".wav"));
        ASSERT_TRUE(w.ok) << w.error;
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.rate, c.rate);
        EXPECT_EQ(w.channels, c.channels);
        ASSERT_GT(w.channels, 0);
        EXPECT_EQ(w.samples.size() % size_t(w.channels), 0u);
        // For win1 at 22050 Hz this allows 5.63 ± 0.28 s of frames.
        EXPECT_NEAR(double(w.frames()) / c.rate, c.seconds, c.seconds * 0.05);
    }
}

TEST(Sounds, LevelsStayBelowFullScaleAndClipsAreNotSilent) {
    // 32767 × 10^(-1/20) is about 29204, so the peak must stay below it.
    const double limit = 32767 * std::pow(10.0, -1.0 / 20);  // -1 dBFS
    for (const Clip& c : CLIPS) {
        SCOPED_TRACE(c.name);
        Wave w = readWave(soundDir() / (std::string(c.name) + ".wav"));
        ASSERT_TRUE(w.ok) << w.error;
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_LT(peak, limit);
        // -24 dBFS is about 2067, so the loudest sample must reach at least that.
        EXPECT_GT(peak, 32767 * std::pow(10.0, -24.0 / 20)) << "too quiet to hear";
    }
}

TEST(Sounds, ClipsStartAndEndWithoutAClick) {
    for (const Clip& c : CLIPS) {
        SCOPED_TRACE(c.name);
        Wave w = readWave(soundDir() / (std::string(c.name) + ".wav"));
        ASSERT_TRUE(w.ok) << w.error;
        // At least four frames are required before the first and last frames are indexed.
        ASSERT_GE(w.frames(), 4u);
        for (int ch = 0; ch < w.channels; ++ch) {
            // 330 is just over 1% of full scale (327.67).
            EXPECT_LT(std::abs(int(w.samples[size_t(ch)])), 330) << "first sample, channel " << ch;
            // The last frame starts `channels` samples before the end.
            EXPECT_LT(std::abs(int(w.samples[w.samples.size() - size_t(w.channels) + ch])), 330)
                << "last sample, channel " << ch;
        }
    }
}

// A tune that fell silent half-way (a note table cut short, a wrong tempo) would still pass the
// checks above; music must carry on through its clip.
TEST(Sounds, TunesSoundThroughTheirLength) {
    for (const Clip& c : CLIPS) {
        if (!c.tune) continue;
        SCOPED_TRACE(c.name);
        Wave w = readWave(soundDir() / (std::string(c.name) + ".wav"));
        ASSERT_TRUE(w.ok) << w.error;
        // A tenth of a second in interleaved samples: 22050 Hz stereo gives 2205 × 2 = 4410.
        const size_t window = size_t(w.rate / 10) * size_t(w.channels);
        size_t windows = 0, sounding = 0;
        // Every tenth of a second up to the final fade.
        for (size_t at = 0; at + window <= w.samples.size() * 8 / 10; at += window) {
            double sum = 0;
            for (size_t i = at; i < at + window; ++i) sum += double(w.samples[i]) * w.samples[i];
            ++windows;
            // A window counts as sounding when its RMS exceeds 1% of full scale, about 328.
            sounding += std::sqrt(sum / window) > 32767 * 0.01;
        }
        // Every window checked, up to 80% of the samples, must have sounded.
        EXPECT_EQ(sounding, windows);
    }
}

}  // namespace
