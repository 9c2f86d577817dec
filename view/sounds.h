#pragma once
// The fourteen clips, one player each; every play is subject to Sound FX at the moment of playing.
#include <string>
#include <vector>

enum class Sound { intro, youwin, win1, win2, win3, shuffle, turn, fis, fis2, click_card, up, err, Buton, butonel };

// Loads every clip from the asset folder's sounds/; throws plat::Error naming a missing file.
void loadSounds(const std::string& assetFolder);
std::vector<std::string> soundFiles(const std::string& assetFolder);
// Stops and releases every player and the audio device (the window's end).
void unloadSounds();
void playSound(Sound s);
const char* soundName(Sound s);

// Tests: every play asked for while Sound FX was on, in order (a clip still sounding is not started
// again, so this is what the game asked for rather than what was heard). Kept only while recording
// is on; the game never turns it on, so nothing grows while it runs.
void recordSoundRequests(bool on);
const std::vector<Sound>& soundRequests();
void clearSoundRequests();
// Start values: the log of requests emptied.
void resetSoundState();
