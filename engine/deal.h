#pragma once
// Starting a game: New game, Game replay, the shuffle, the deal file "solr.dat" and the deal animation.
#include <cstdint>
#include <string>

#include "platform/event_loop.h"

extern int32_t dealColumn;     // the column the next Timer4 tick deals
extern uint8_t dealTickBusy;   // a tick is running (its pauses let the timer fire again)
extern plat::Timer Timer4;     // the deal timer

constexpr int DEAL_FILE_SIZE = 312;

void Image37MouseUp();  // New game
void Image40MouseUp();  // Game replay
void shuffleDeck();
// Crash-safe write of the 312-byte deal file. When it cannot be written the player is told, the old
// file is removed (so no later replay deals an older game), and false is returned.
bool writeDealFile();
// Loads the stored deal when the file holds a whole, consistent pack; otherwise (missing, damaged,
// or the last write failed) shuffles and stores nothing.
void readDealFile();
void dealTableau();
void startDealAnimation();
void Timer4Timer();
void resetGameTitle();
// The deal animation is running (Timer4 enabled).
bool dealRunning();
std::string dealFilePath();
// Start values of this module; wires Timer4 to Timer4Timer.
void resetDealState();
