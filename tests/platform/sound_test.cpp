// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/error.h"

namespace {

namespace fs = std::filesystem;

// Stores v little-endian, low byte first, as a WAVE header needs; put32 writes the low 16-bit half
// before the high one, so 0x12345678 becomes bytes 78 56 34 12.
void put16(std::string& out, uint32_t v) { out += char(v & 0xFF), out += char(v >> 8 & 0xFF); }
void put32(std::string& out, uint32_t v) { put16(out, v & 0xFFFF), put16(out, v >> 16); }

// A 16-bit PCM clip of the given length, a quiet square wave so the mixer has something to chew on.
std::string waveBytes(int rate, int channels, int lengthMs, uint16_t formatTag = 1, int bits = 16) {
    // The product is taken in 64 bits before dividing so a long clip cannot overflow; 22050 Hz for
    // 60 ms gives 1323000 / 1000 = 1323 frames, and with stereo 16-bit (blockAlign 4) that is 5292
    // data bytes.
    const uint32_t frames = uint32_t(int64_t(rate) * lengthMs / 1000);
    const uint32_t blockAlign = uint32_t(channels * bits / 8);
    const uint32_t dataBytes = frames * blockAlign;
    std::string w = "RIFF";
    // The RIFF size counts everything after its own 8-byte header: 4 bytes of "WAVE", 24 of fmt
    // chunk and 8 of data chunk header make the 36, plus the samples.
    put32(w, 36 + dataBytes);
    w += "WAVEfmt ";
    put32(w, 16);
    put16(w, formatTag);
    put16(w, uint16_t(channels));
    put32(w, uint32_t(rate));
    // Bytes per second is rate times blockAlign, for example 44100 × 2 = 88200 for mono 16-bit.
    put32(w, uint32_t(rate) * blockAlign);
    put16(w, uint16_t(blockAlign));
    put16(w, uint16_t(bits));
    w += "data";
    put32(w, dataBytes);
    // Every 16-bit sample is written the same way whatever bits says, flipping between +1024 and
    // -1024 each 50 samples, so the data chunk is filled to dataBytes without caring about the
    // declared format.
    for (uint32_t i = 0; i < dataBytes / 2; ++i) put16(w, (i / 50) % 2 ? 0x0400 : 0xFC00);
    // When dataBytes is odd (24-bit mono has blockAlign 3), the loop writes one byte short; this
    // zero makes the data exactly dataBytes long.
    w.resize(w.size() + dataBytes % 2, '\0');
    return w;
}

class SoundTest : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        // Overwrite flag 0 keeps a driver already chosen in the environment; otherwise the dummy
        // driver lets the device open without sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // With the virtual clock only advanceMs moves time, so when a clip counts as ended is
        // exact and repeatable.
        plat::clock::useVirtual(true);
        plat::recordSoundsStarted(true);
        // mkdtemp rewrites the XXXXXX in place, so pattern then names the folder it made.
        char pattern[] = "/tmp/sound_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // Each test may leave the device open and recording on; these undo that state before the
        // next test in the same process.
        plat::closeAudio();
        plat::clock::useVirtual(false);
        plat::recordSoundsStarted(false);
        fs::remove_all(dir);
    }

    std::string write(const std::string& file, const std::string& bytes) {
        const fs::path path = dir / file;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before load reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
};

// Both clip formats the game ships, silent and with the (dummy) device, and with the clip loaded before
// the device was opened.
TEST_F(SoundTest, StillPlayingClipIsNotRestartedUntilItsLengthHasPassed) {
    enum Audio { SILENT, OPENED_FIRST, OPENED_AFTER_LOAD };
    struct Case {
        int rate, channels;
        Audio audio;
    };
    for (const Case c : {Case{22050, 2, OPENED_FIRST}, Case{44100, 1, OPENED_FIRST}, Case{22050, 2, SILENT},
                         Case{44100, 1, OPENED_AFTER_LOAD}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channel(s), audio mode " << c.audio);
        // Each case starts with the device closed and the log empty, so what one case opened or
        // logged cannot leak into the next.
        plat::closeAudio();
        plat::clearSoundsStarted();
        if (c.audio == OPENED_FIRST) {
            ASSERT_TRUE(plat::openAudio());
        }
        plat::SoundPlayer turn;
        turn.load("turn", write("turn.wav", waveBytes(c.rate, c.channels, 60)));
        if (c.audio == OPENED_AFTER_LOAD) {
            ASSERT_TRUE(plat::openAudio());
        }
        EXPECT_FALSE(turn.playing());

        turn.play();
        EXPECT_TRUE(turn.playing());
        // The clip is 60 ms long; at 59 ms it is still sounding, so the next play is dropped and
        // nothing is logged.
        plat::clock::advanceMs(59);
        turn.play();  // still sounding: skipped, not restarted
        EXPECT_EQ(plat::soundsStarted(), std::vector<std::string>{"turn"});
        // Now at 118 ms, past the 60 ms end, so this play starts the clip again; had the skipped
        // call moved the end to 119 ms it would still be skipped.
        plat::clock::advanceMs(59);
        turn.play();  // the restart attempt above must not have moved the end
        EXPECT_EQ(plat::soundsStarted(), (std::vector<std::string>{"turn", "turn"}));
        // The second start was at 118 ms, so at 178 ms it has just run its 60 ms and is over.
        plat::clock::advanceMs(60);
        EXPECT_FALSE(turn.playing());
    }
}

// A running game plays clips for as long as it runs; without a test recording them none is logged.
TEST_F(SoundTest, StartsAreLoggedOnlyWhileRecording) {
    plat::SoundPlayer p;
    p.load("turn", write("turn.wav", waveBytes(22050, 1, 10)));
    // With recording off a start happens but is not logged.
    plat::recordSoundsStarted(false);
    p.play();
    EXPECT_TRUE(plat::soundsStarted().empty());
    // 50 ms is well past the 10 ms clip, so the next play is not skipped as still sounding.
    plat::clock::advanceMs(50);
    plat::recordSoundsStarted(true);
    p.play();
    EXPECT_EQ(plat::soundsStarted(), std::vector<std::string>{"turn"});
}

TEST_F(SoundTest, DifferentClipsSoundTogether) {
    ASSERT_TRUE(plat::openAudio());
    EXPECT_TRUE(plat::openAudio());  // a second call keeps the open device
    plat::SoundPlayer youwin, win1, notLoaded;
    youwin.load("youwin", write("youwin.wav", waveBytes(22050, 2, 620)));
    win1.load("win1", write("win1.wav", waveBytes(22050, 2, 1500)));
    youwin.play();
    win1.play();
    notLoaded.play();  // a player without a clip has nothing to start
    EXPECT_TRUE(youwin.playing());
    EXPECT_TRUE(win1.playing());
    EXPECT_EQ(plat::soundsStarted(), (std::vector<std::string>{"youwin", "win1"}));

    // 700 ms is past youwin's 620 ms but inside win1's 1500 ms, so only youwin may start again
    // below.
    plat::clock::advanceMs(700);
    EXPECT_FALSE(youwin.playing());
    EXPECT_TRUE(win1.playing());
    // win1 is still sounding and is skipped, which is why the log gains only "youwin".
    win1.play();
    youwin.play();
    EXPECT_EQ(plat::soundsStarted(), (std::vector<std::string>{"youwin", "win1", "youwin"}));
    plat::clearSoundsStarted();
    EXPECT_TRUE(plat::soundsStarted().empty());
}

TEST_F(SoundTest, UnusableFileIsAnErrorNamingIt) {
    std::string truncatedData = waveBytes(22050, 2, 100);
    // Cutting 100 bytes leaves a data chunk whose size field claims more samples than the file
    // holds.
    truncatedData.resize(truncatedData.size() - 100);
    std::string dataBeforeFormat = "RIFF";
    // A RIFF size of 12 covers "WAVE" plus an empty data chunk header; no fmt chunk comes before
    // it.
    put32(dataBeforeFormat, 12);
    dataBeforeFormat += "WAVEdata";
    put32(dataBeforeFormat, 0);
    struct Case {
        const char* file;
        std::string bytes;  // none: the file is absent
        bool create;
    };
    const Case cases[] = {
        {"absent.wav", "", false},
        {"empty.wav", "", true},
        {"text.wav", "this is not a sound", true},
        {"header_only.wav", waveBytes(22050, 2, 100).substr(0, 30), true},
        {"cut_short.wav", truncatedData, true},
        {"data_first.wav", dataBeforeFormat, true},
        {"compressed.wav", waveBytes(22050, 2, 100, 2), true},
        {"24bit.wav", waveBytes(22050, 2, 100, 1, 24), true},
        {"six_channels.wav", waveBytes(22050, 6, 100), true},
    };
    // The same bad files are tried without a device and again with one open; once opened it stays
    // open for the remaining cases.
    for (bool audio : {false, true}) {
        if (audio) {
            ASSERT_TRUE(plat::openAudio());
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + (audio ? " with audio" : " silent"));
            // The absent case only builds the path and never writes a file.
            const std::string path = c.create ? write(c.file, c.bytes) : (dir / c.file).string();
            plat::SoundPlayer player;
            try {
                player.load("clip", path);
                // Reaching this line means load accepted a file every case expects it to refuse.
                ADD_FAILURE() << "loaded";
            } catch (const plat::Error& e) {
                // The error has to contain the full path, so the message tells which file was at
                // fault.
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            }
            // After a failed load the player holds no clip, so play starts nothing and the log
            // stays empty.
            player.play();
            EXPECT_TRUE(plat::soundsStarted().empty());
        }
    }
}

// Chunks the game does not need (a LIST chunk, an odd-sized one with its pad byte) are stepped over.
TEST_F(SoundTest, ExtraChunksBeforeTheDataAreSkipped) {
    const std::string plain = waveBytes(44100, 1, 220);
    // The first 36 bytes are the RIFF header and the fmt chunk; the LIST chunk is spliced in
    // between fmt and data.
    std::string extra = plain.substr(0, 36);
    extra += "LIST";
    // An odd size of 5 is followed by a zero pad byte that the size does not count, so a reader
    // must step 6 bytes to reach data.
    put32(extra, 5);
    extra += std::string("abcde") + '\0';
    extra += plain.substr(36);
    plat::SoundPlayer buton;
    ASSERT_TRUE(plat::openAudio());
    buton.load("Buton", write("Buton.wav", extra));
    buton.play();
    // 220 ms at 44100 Hz is 9702 frames; the clip still plays at 219 ms and ends exactly at 220
    // ms, so the skipped chunks did not change its length.
    plat::clock::advanceMs(219);
    EXPECT_TRUE(buton.playing());
    plat::clock::advanceMs(1);
    EXPECT_FALSE(buton.playing());
}

}  // namespace
