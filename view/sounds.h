// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fourteen clips, one player each; every play is subject to Sound FX at the moment of playing.
#include <memory>
#include <string>
#include <vector>

#include "engine/table_show.h"  // the clips' names
#include "platform/sound.h"

// One clip from the asset folder's sounds/, loaded (and converted for the audio device, which is
// opened first when it is not yet) on a worker thread while the UI thread leaves sound alone; the
// player is the caller's until installClip gives it to the game on the UI thread. Throws
// plat::Error naming a missing or unusable file. Until its clip is installed a sound is silent.
std::unique_ptr<plat::SoundPlayer> loadClip(const std::string& assetFolder, Sound s);
void installClip(Sound s, std::unique_ptr<plat::SoundPlayer> player);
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
