// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/sdl/media_libs.h"
#include "platform/translate.h"

namespace plat {
namespace {

// Everything here runs on one thread at a time, so the module state needs no lock: at start-up a
// worker opens the device and loads the clips while the UI thread leaves sound alone, and hands
// the players over through the UI queue; from then on the UI thread alone.
bool audioTried = false;
bool audioOpen = false;
bool audioSubsystemOurs = false;
std::vector<std::string> startedLog;
bool recordingStarts = false;
// Mixer channel slots: each player keeps one for its life, so different clips sound together and a
// clip never cuts off another.
// Never destroyed: players held in other files' statics may outlive this file's statics at exit.
std::vector<bool>& channelTaken = *new std::vector<bool>;

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// Checks a RIFF WAVE image and returns the clip's length in milliseconds, or a reason it is unusable.
// Accepts uncompressed PCM, 8 or 16 bits, mono or stereo: what the game's clips are.
bool wavDurationMs(const std::vector<uint8_t>& b, int64_t& durationMs, std::string& why) {
    if (b.size() < 12 || le32(b, 0) != 0x46464952u /*RIFF*/ || le32(b, 8) != 0x45564157u /*WAVE*/) {
        why = TR_NOOP("not a RIFF WAVE file");
        return false;
    }
    bool haveFormat = false;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (b.size() - at >= 8) {
        const uint32_t id = le32(b, at), size = le32(b, at + 4);
        const size_t body = at + 8;
        const size_t available = b.size() - body;
        if (id == 0x20746d66u /*"fmt "*/) {
            if (size < 16 || size > available) break;
            const uint16_t tag = le16(b, body), channels = le16(b, body + 2);
            const uint32_t rate = le32(b, body + 4);
            byteRate = le32(b, body + 8);
            const uint16_t blockAlign = le16(b, body + 12), bits = le16(b, body + 14);
            if (tag != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 2 || rate == 0 ||
                blockAlign != channels * bits / 8 || byteRate != rate * blockAlign) {
                why = TR_NOOP("not an uncompressed 8 or 16-bit PCM mono or stereo WAVE");
                return false;
            }
            haveFormat = true;
        } else if (id == 0x61746164u /*"data"*/) {
            if (!haveFormat) break;
            if (size > available) {
                why = TR_NOOP("the sound data is cut short");
                return false;
            }
            durationMs = int64_t(size) * 1000 / byteRate;
            return true;
        }
        if (size > available) break;
        at = body + size + (size & 1);  // chunks are padded to even lengths
        if (at > b.size()) break;
    }
    why = TR_NOOP("the WAVE header is damaged");
    return false;
}

int takeChannel() {
    for (size_t i = 0; i < channelTaken.size(); ++i)
        if (!channelTaken[i]) {
            channelTaken[i] = true;
            return int(i);
        }
    channelTaken.push_back(true);
    return int(channelTaken.size()) - 1;
}

void ensureMixerChannels() {
    if (!audioOpen) return;
    const auto& mix = detail::sdlMixer();
    if (mix.Mix_AllocateChannels(-1) < int(channelTaken.size())) mix.Mix_AllocateChannels(int(channelTaken.size()));
}

// One clip's state. The players register theirs so that opening and closing the device can hand
// every loaded clip to the mixer or take it back.
struct PlayerState {
    int channel = -1;
    std::vector<uint8_t> wave;  // kept so the clip can be handed over again after a reopen
    int64_t durationMs = 0;
    bool loaded = false;
    bool started = false;
    int64_t startMs = 0;
    Mix_Chunk* chunk = nullptr;

    // Hands the clip to the mixer once a device is open (load() may come before openAudio()).
    void giveToMixer() {
        if (!audioOpen || chunk || wave.empty()) return;
        SDL_RWops* rw = SDL_RWFromConstMem(wave.data(), int(wave.size()));
        if (rw) chunk = detail::sdlMixer().Mix_LoadWAV_RW(rw, 1);
    }
    void releaseChunk() {
        if (!chunk) return;
        const auto& mix = detail::sdlMixer();  // open: it made the chunk
        if (audioOpen) mix.Mix_HaltChannel(channel);
        mix.Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
};
std::vector<PlayerState*>& livePlayers = *new std::vector<PlayerState*>;

}  // namespace

struct SoundPlayer::Impl : PlayerState {};

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {
    impl_->channel = takeChannel();
    ensureMixerChannels();
    livePlayers.push_back(impl_.get());
}

SoundPlayer::~SoundPlayer() {
    impl_->releaseChunk();
    channelTaken[size_t(impl_->channel)] = false;
    std::erase(livePlayers, impl_.get());
}

void SoundPlayer::load(const std::string& name, const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw Error(withTexts(tr("The sound file \"%s\" is missing or cannot be opened."), {path}));
    // In one read: a character at a time, an unoptimised build spent a twentieth of the headless
    // game tests' time here.
    const std::streamoff size = in.tellg();
    std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
    if (size < 0 || !in.seekg(0) || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        throw Error(withTexts(tr("The sound file \"%s\" cannot be read."), {path}));
    int64_t duration = 0;
    std::string why;
    if (!wavDurationMs(bytes, duration, why))
        throw Error(withTexts(tr("The sound file \"%s\" cannot be used: %s."), {path, tr(why)}));

    impl_->releaseChunk();
    impl_->wave = std::move(bytes);
    impl_->durationMs = duration;
    impl_->started = false;
    impl_->giveToMixer();
    impl_->loaded = !audioOpen || impl_->chunk;
    if (!impl_->loaded) {
        impl_->wave = {};
        throw Error(withTexts(tr("The sound file \"%s\" cannot be played: %s"), {path, Mix_GetError()}));
    }
    name_ = name;
}

bool SoundPlayer::playing() const {
    if (!impl_->started) return false;
    const int64_t now = clock::monotonicMs();
    // A clock that went back (the virtual clock switched on) ends the clip rather than holding it.
    return now >= impl_->startMs && now < impl_->startMs + impl_->durationMs;
}

void SoundPlayer::play() {
    if (!impl_->loaded || playing()) return;
    impl_->started = true;
    impl_->startMs = clock::monotonicMs();
    if (recordingStarts) startedLog.push_back(name_);
    impl_->giveToMixer();
    // A clip the mixer refuses is simply not heard: playing never reports an error.
    if (audioOpen && impl_->chunk) detail::sdlMixer().Mix_PlayChannel(impl_->channel, impl_->chunk, 0);
}

bool openAudio() {
    if (audioTried) return audioOpen;
    audioTried = true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        audioSubsystemOurs = true;
    }
    // The clips come at 22050 Hz stereo and 44100 Hz mono; the mixer converts both to the device.
    // Without the mixer library the game plays silently, as without a sound card.
    const detail::MixerLibrary* mix = nullptr;
    try {
        mix = &detail::sdlMixer();
    } catch (const Error&) {
    }
    if (!mix || mix->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (audioSubsystemOurs) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystemOurs = false;
        return false;
    }
    audioOpen = true;
    ensureMixerChannels();
    for (PlayerState* p : livePlayers) p->giveToMixer();
    return true;
}

void closeAudio() {
    if (audioOpen) {
        const auto& mix = detail::sdlMixer();
        mix.Mix_HaltChannel(-1);
        for (PlayerState* p : livePlayers) p->releaseChunk();
        mix.Mix_CloseAudio();
    }
    if (audioSubsystemOurs) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioOpen = false;
    audioSubsystemOurs = false;
    audioTried = false;
}

void recordSoundsStarted(bool on) {
    recordingStarts = on;
    if (!on) startedLog.clear();
}

const std::vector<std::string>& soundsStarted() { return startedLog; }
void clearSoundsStarted() { startedLog.clear(); }

}  // namespace plat
