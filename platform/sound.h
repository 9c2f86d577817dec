#pragma once
// One player per clip. play() starts the clip in the background and returns at once; starting a clip
// that is still playing does nothing. Without an audio device everything is silent and otherwise the
// same.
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

    // Loads a RIFF WAVE file. Throws plat::Error naming the file when it is missing or unreadable.
    void load(const std::string& name, const std::string& path);
    const std::string& name() const { return name_; }
    void play();
    bool playing() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
};

// Opens the audio device if there is one (false: silent). Safe to call more than once.
bool openAudio();
void closeAudio();

// Test seam: the names of the clips started (not skipped) since the last clear.
const std::vector<std::string>& soundsStarted();
void clearSoundsStarted();

}  // namespace plat
