// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/sounds.h"

#include <memory>
#include <vector>

#include "engine/card_table.h"
#include "platform/sound.h"

namespace {
// The order must match the Sound values, since every lookup indexes by int(s); the static_assert
// checks only the count.
constexpr const char* NAMES[] = {"intro", "youwin", "win1", "win2",       "win3", "shuffle", "turn",
                                 "fis",   "fis2",   "click_card", "up", "err",  "Buton",   "butonel"};
static_assert(sizeof NAMES / sizeof NAMES[0] == SOUND_COUNT);
// One player per sound, empty until installClip fills it; playSound skips an empty slot, so that
// sound stays silent.
std::unique_ptr<plat::SoundPlayer> players[SOUND_COUNT];
std::vector<Sound> requests;
bool recording = false;
}  // namespace

// Returns the clip's base name from NAMES, without folder or extension.
const char* soundName(Sound s) { return NAMES[int(s)]; }

namespace {
// For example, folder "assets" and Sound::click_card give "assets/sounds/click_card.wav".
std::string soundFile(const std::string& assetFolder, Sound s) {
    return assetFolder + "/sounds/" + NAMES[int(s)] + ".wav";
}
}  // namespace

std::vector<std::string> soundFiles(const std::string& assetFolder) {
    std::vector<std::string> files;
    for (int s = 0; s < SOUND_COUNT; ++s) files.push_back(soundFile(assetFolder, Sound(s)));
    return files;
}

std::unique_ptr<plat::SoundPlayer> loadClip(const std::string& assetFolder, Sound s) {
    plat::openAudio();
    auto p = std::make_unique<plat::SoundPlayer>();
    p->load(NAMES[int(s)], soundFile(assetFolder, s));
    return p;
}

void installClip(Sound s, std::unique_ptr<plat::SoundPlayer> player) { players[int(s)] = std::move(player); }

// The players go before plat::closeAudio, so none outlives the device.
void unloadSounds() {
    for (auto& p : players) p.reset();
    plat::closeAudio();
}

// With Sound FX off a request is neither logged nor played; with it on, a request is logged while
// recording even when no player is installed.
void playSound(Sound s) {
    if (!soundfx) return;
    if (recording) requests.push_back(s);
    if (players[int(s)]) players[int(s)]->play();
}

// Turning recording off also empties the log, so a later recording starts clean.
void recordSoundRequests(bool on) {
    recording = on;
    if (!on) requests.clear();
}

const std::vector<Sound>& soundRequests() { return requests; }
void clearSoundRequests() { requests.clear(); }

void resetSoundState() { clearSoundRequests(); }
