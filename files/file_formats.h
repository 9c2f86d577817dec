// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The byte layouts of the stored files, apart from the game's state: each file is encoded from and
// decoded into a plain record, so the readers can be tried on any bytes at all (tests, fuzzing).
// Decoders trust nothing: they look only at the bytes given, and a value they cannot use never
// reaches the record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/card_table.h"
#include "engine/scoring.h"

// ---- "sol.ini": eleven text lines ----

struct Settings {
    uint8_t drawOne = 0;
    uint8_t thoughtful = 0;
    uint8_t cardBack = 1;
    uint8_t showInfo = 1;
    uint8_t showTime = 1;
    uint8_t showScore = 1;
    uint8_t animation = 1;
    uint8_t autoplay = 1;
    uint8_t soundfx = 1;
    uint8_t shadow = 1;
    uint8_t noMoreMoves = 1;
    uint8_t deck = 2;
};
// Longer than any file the game writes by far; a reader never looks further.
constexpr size_t SETTINGS_FILE_LIMIT = 4096;

// A card back the table can draw: 1..8 or 78..85.
bool isCardBack(int n);
// The eleven lines, each ended by CR LF.
std::string encodeSettings(const Settings& s);
// Reads the lines over the start values in `s`: lines end with CR LF or LF; a missing line reads as
// empty text; a card back that is not one of the sixteen becomes back 1.
void decodeSettings(const uint8_t* data, size_t size, Settings& s);

// ---- "solw.ini": "Winnable deals only", one line ----

// "winnable" for on, "any deal" for off, ended by CR LF as in sol.ini.
std::string encodeWinnableOption(bool on);
// On only for a first line that says "winnable"; anything else (no file, other bytes) is off.
bool decodeWinnableOption(const uint8_t* data, size_t size);

// ---- "sol.dat": four records with check words ----

constexpr size_t STATS_FILE_SIZE = 80;
constexpr ModeStatistics START_STATISTICS = {0, NO_BEST_TIME, 0, 0};

// s ^ t ^ w ^ g ^ (s + t), the sum wrapping around in 32 bits.
int32_t statsCheck(const ModeStatistics& m);
std::vector<uint8_t> encodeStatistics(const ModeStatistics (&m)[4]);
// Each record read whole, with its check word, and matching it replaces the record in `m`; the
// others are left as they are.
void decodeStatistics(const uint8_t* data, size_t size, ModeStatistics (&m)[4]);

// ---- "sol.gam": the game in progress ----

constexpr size_t SAVED_GAME_SIZE = 1123;
// The largest score, time or recycle count a saved game may hold: far beyond any game, and far
// enough below the int32 limit that play after the restore cannot overflow.
constexpr int32_t SAVED_COUNTER_LIMIT = 1000000000;

struct SavedGame {
    Card cards[53] = {};
    uint8_t piles[PILE_COUNT][53] = {};
    uint8_t pileCount[PILE_COUNT] = {};
    int32_t score = 0;
    int32_t seconds = 0;
    int32_t recycles = 0;
    int32_t bonus = 0;
};

std::vector<uint8_t> encodeSavedGame(const SavedGame& g);
// True only for exactly SAVED_GAME_SIZE bytes holding one consistent game: every card 1..52 once
// over the piles, each card's pile agreeing, each face once with its rank and suit, the layers a
// permutation, and the counters in their ranges. `g` is written only when true.
bool decodeSavedGame(const uint8_t* data, size_t size, SavedGame& g);

// ---- "solr.dat": the shuffled pack ----

std::vector<uint8_t> encodeDealFile(const Card (&cards)[53]);
// True only for exactly 312 bytes holding a whole pack as the shuffle leaves it: each
// face once with its rank, suit and layer, face down, in the stock. `cards` is written only when true.
bool decodeDealFile(const uint8_t* data, size_t size, Card (&cards)[53]);
