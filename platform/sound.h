// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One player per clip, each on a mixer channel of its own so that different clips sound together.
// play() starts the clip in the background and returns at once; starting a clip that is still playing
// does nothing. A clip counts as playing from its start for its length (from the WAVE header) on
// plat::clock::monotonicMs(), so the virtual clock decides it in tests. Without an audio device
// everything is silent and otherwise the same: files are still checked, plays still logged.
#include <memory>
#include <string>
#include <vector>

namespace plat {

class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Loads a RIFF WAVE file (PCM, 8 or 16 bits, mono or stereo). Throws plat::Error naming the file
    // when it is missing, unreadable or not such a WAVE, with or without an audio device.
    void load(const std::string& name, const std::string& path);
    const std::string& name() const { return name_; }
    void play();
    bool playing() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
};

// Opens the audio device if there is one (false: silent, and no further attempt until closeAudio()).
// Safe to call more than once; players loaded before it are handed to the device then.
bool openAudio();
void closeAudio();

// Test seam: the names of the clips started (not skipped) since the last clear, kept only while
// recording is on (off by default, so a running game keeps no log).
void recordSoundsStarted(bool on);
const std::vector<std::string>& soundsStarted();
void clearSoundsStarted();

}  // namespace plat
