// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/settings_file.h"

#include "engine/card_table.h"
#include "files/file_formats.h"
#include "files/stored_file.h"

namespace {

constexpr const char* SETTINGS_FILE = "sol.ini";

// The last write failed: the file may hold another drawing mode than the game on the table.
bool writePending = false;

Settings optionsInMemory() {
    Settings s;
    s.drawOne = drawOne;
    s.thoughtful = thoughtful;
    s.cardBack = cardBack;
    s.showInfo = showInfo;
    s.showTime = showTime;
    s.showScore = showScore;
    s.animation = animation;
    s.autoplay = autoplay;
    s.soundfx = soundfx;
    s.shadow = shadow;
    s.noMoreMoves = noMoreMoves;
    s.deck = deck;
    return s;
}

}  // namespace

void readSettings() {
    const auto bytes = readStoredFile(SETTINGS_FILE, SETTINGS_FILE_LIMIT);
    if (!bytes) return;
    Settings s = optionsInMemory();
    decodeSettings(bytes->data(), bytes->size(), s);
    // The first line sets every copy of the mode: the game's, the next game's and the panel's.
    drawOne = nextDrawOne = statsDrawOne = s.drawOne;
    thoughtful = nextThoughtful = statsThoughtful = s.thoughtful;
    cardBack = s.cardBack;
    showInfo = s.showInfo;
    showTime = s.showTime;
    showScore = s.showScore;
    animation = s.animation;
    autoplay = s.autoplay;
    soundfx = s.soundfx;
    shadow = s.shadow;
    noMoreMoves = nextNoMoreMoves = s.noMoreMoves;
    deck = nextDeck = s.deck;
}

bool writeSettings() {
    const Settings s = optionsInMemory();
    const std::string text = encodeSettings(s);
    writePending = !writeStoredFile(SETTINGS_FILE, text.data(), text.size());
    return !writePending;
}

bool settingsWritePending() { return writePending; }

void resetSettingsFileState() { writePending = false; }
