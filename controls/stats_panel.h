// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics panel (Panel3): the score and time of the game in progress and the counters of
// one game mode with its win ratio, chosen with four choice pictures; Reset Data clears the shown
// mode's counters, Post Data writes them as a ratings text for the game's maker.
#include <cstdint>
#include <string>

#include "engine/scoring.h"
#include "platform/window.h"

extern plat::Label* AntiAliasLabel13;  // the game's name
extern plat::Label* AntiAliasLabel16;  // score of the game in progress
extern plat::Label* AntiAliasLabel23;  // best score
extern plat::Label* AntiAliasLabel17;  // time of the game in progress
extern plat::Label* AntiAliasLabel24;  // best time
extern plat::Label* AntiAliasLabel18;  // wins
extern plat::Label* AntiAliasLabel19;  // games
extern plat::Label* AntiAliasLabel25;  // win ratio
extern plat::ImageControl *Image29, *Image30;  // choice: Klondike, Thoughtful
extern plat::ImageControl *Image20, *Image21;  // choice: Draw One, Draw Three
extern plat::ImageControl *Image16, *Image17;  // Post Data, Reset Data

void Image52MouseUp();  // Statistics (button 8)
void Image70MouseUp();  // Close (button 14, Enter, Space)
void openStatistics();
void closeStatistics();
// Fills the value labels for the mode chosen by statsThoughtful and statsDrawOne.
void showStatistics();
void resetData();
void postData();

// The mode the panel shows.
GameMode statsMode();
// wins * 100 / games with two decimals and the given decimal separator, then " %"; "0.00 %" (with
// that separator) when no game was played.
std::string formatWinRatio(int32_t wins, int32_t games, const std::string& decimalSeparator);
// The decimal separator of the user's locale (LC_ALL, LC_NUMERIC, LANG); "." when it cannot be had.
std::string localeDecimalSeparator();

// The maker's address on the ratings text's second line, set when the game is built.
extern const char* const CONTACT_ADDRESS;
constexpr const char* RATINGS_FILE = "ratings.txt";

// The ratings text's control code lets the maker see that the four numbers were not edited by hand.
// The rule, so a recipient can check a text with any tool: start from h = 2166136261; for each of
// best score, best time (seconds), wins, games and the drawing mode (1 for Draw One, 3 for Draw
// Three), taken as a 32-bit two's-complement value v, in that order:
//     h = ((h XOR v) * 16777619 + 1013904223) mod 2^32
//     h = h XOR (h >> 15)
// The control code is h in decimal (0 to 4294967295).
uint32_t ratingsControlCode(int32_t bestScore, int32_t bestTime, int32_t wins, int32_t games, bool drawOne);
// The check a recipient makes: the numbers of lines 9 to 12, the drawing mode of line 8 and the
// code of line 13 belong together.
bool ratingsControlCodeMatches(int32_t bestScore, int32_t bestTime, int32_t wins, int32_t games, bool drawOne,
                               uint32_t code);
// The thirteen lines of the ratings text, each ended by CR LF.
std::string ratingsText(const ModeStatistics& stats, bool thoughtful, bool drawOne, const std::string& contact);

void createStatsPanelControls(plat::Panel& panel);
void forgetStatsPanelControls();
void setStatsPanelName(const std::string& name);
