#include "view/sounds.h"

#include <memory>
#include <vector>

#include "engine/card_table.h"
#include "platform/sound.h"

namespace {
constexpr const char* NAMES[] = {"intro", "youwin", "win1", "win2",       "win3", "shuffle", "turn",
                                 "fis",   "fis2",   "click_card", "up", "err",  "Buton",   "butonel"};
constexpr int SOUND_COUNT = sizeof NAMES / sizeof NAMES[0];
std::vector<std::unique_ptr<plat::SoundPlayer>> players;
std::vector<Sound> requests;
bool recording = false;
}  // namespace

const char* soundName(Sound s) { return NAMES[int(s)]; }

std::vector<std::string> soundFiles(const std::string& assetFolder) {
    std::vector<std::string> files;
    for (const char* name : NAMES) files.push_back(assetFolder + "/sounds/" + name + ".wav");
    return files;
}

void loadSounds(const std::string& assetFolder) {
    plat::openAudio();
    players.clear();
    const std::vector<std::string> files = soundFiles(assetFolder);
    for (int i = 0; i < SOUND_COUNT; ++i) {
        auto p = std::make_unique<plat::SoundPlayer>();
        p->load(NAMES[i], files[size_t(i)]);
        players.push_back(std::move(p));
    }
}

void unloadSounds() {
    players.clear();
    plat::closeAudio();
}

void playSound(Sound s) {
    if (!soundfx) return;
    if (recording) requests.push_back(s);
    if (int(s) < int(players.size())) players[int(s)]->play();
}

void recordSoundRequests(bool on) {
    recording = on;
    if (!on) requests.clear();
}

const std::vector<Sound>& soundRequests() { return requests; }
void clearSoundRequests() { requests.clear(); }

void resetSoundState() { clearSoundRequests(); }
