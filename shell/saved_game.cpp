// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/saved_game.h"

#include <unistd.h>

#include <cstring>

#include "engine/card_table.h"
#include "engine/scoring.h"
#include "engine/solver.h"
#include "platform/clock.h"
#include "files/file_formats.h"
#include "files/stored_file.h"
#include "view/table_view.h"

namespace {
constexpr const char* SAVED_GAME_FILE = "sol.gam";
}

bool saveGame() {
    SavedGame g;
    std::memcpy(g.cards, cardTable, sizeof cardTable);
    std::memcpy(g.piles, piles, sizeof piles);
    std::memcpy(g.pileCount, pileCount, sizeof pileCount);
    g.score = gameScore[currentMode()];
    g.seconds = gameSeconds[currentMode()];
    g.recycles = recycleCount;
    g.bonus = winBonus;
    const std::vector<uint8_t> bytes = encodeSavedGame(g);
    return writeStoredFile(SAVED_GAME_FILE, bytes.data(), bytes.size());
}

void restoreSavedGame() {
    // One byte more than a saved game, so a longer file is told apart from a whole one.
    const auto bytes = readStoredFile(SAVED_GAME_FILE, SAVED_GAME_SIZE + 1);
    // Nothing to restore; a file that could not be read (the player was told) or that is not a
    // regular file is not the game's to delete.
    if (!bytes) return;
    // Consumed whatever it holds: a file that cannot be restored must not be tried at every start.
    ::unlink(storedFilePath(SAVED_GAME_FILE).c_str());
    SavedGame g;
    if (!decodeSavedGame(bytes->data(), bytes->size(), g)) return;

    std::memcpy(cardTable, g.cards, sizeof cardTable);
    std::memcpy(piles, g.piles, sizeof piles);
    std::memcpy(pileCount, g.pileCount, sizeof pileCount);
    for (int m = 0; m < 4; ++m) gameScore[m] = gameSeconds[m] = 0;
    gameScore[currentMode()] = g.score;
    gameSeconds[currentMode()] = g.seconds;
    recycleCount = g.recycles;
    winBonus = g.bonus;
    layoutTable();  // layers renumbered in pile order, sprites and fan steps to match
    clockStart = plat::clock::nowDays() - g.seconds / 24.0 / 60.0 / 60.0;
    gameInProgress = 1;
    replayAvailable = 1;
    undoAvailable = 0;
    buildCycleList();
    startSearch();
}
