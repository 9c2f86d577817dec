// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Score and game clock of the game in progress, per game mode, and the statistics counters.
#include <cstdint>
#include <string>

enum GameMode { KLONDIKE_DRAW_ONE = 0, KLONDIKE_DRAW_THREE = 1, THOUGHTFUL_DRAW_ONE = 2, THOUGHTFUL_DRAW_THREE = 3 };
constexpr int32_t NO_BEST_TIME = 9999;
constexpr int32_t START_WIN_BONUS = 5000;

struct ModeStatistics {
    int32_t bestScore;
    int32_t bestTime;
    int32_t games;
    int32_t wins;
};

// Only the entries of currentMode() are used; the other three stay 0.
extern int32_t gameScore[4];
extern int32_t gameSeconds[4];
extern int32_t winBonus;
extern double clockStart;  // date-time in days
extern double pauseStart;
extern uint8_t pausedLastTick;
extern ModeStatistics modeStatistics[4];
constexpr uint32_t INFO_COLOUR = 7433318;  // 0x00BBGGRR

// The mode of the game on the table, from thoughtful and drawOne.
GameMode currentMode();
// "m:ss": minutes without leading zeros and without limit, seconds in two digits.
std::string formatTime(int32_t seconds);
// The score and time labels are the title bar's: controls/toolbar.cpp has show_score and show_time
// and installs them here, so the rules refresh the labels without knowing the controls. With none
// installed (the model alone) nothing shows.
void setScoreLabelHooks(void (*showScore)(), void (*showTime)());
void refreshScore();  // show_score through the hook
void refreshTime();   // show_time through the hook

// What a move scores.
enum class ScoreEvent {
    DropOnFoundation,      // waste or column onto a foundation
    FoundationToColumn,
    WasteToColumn,
    OtherDrop,             // column to column, foundation to foundation
    SentToFoundation,      // right button
    CardTurnedUp,
    AutoToFoundation,
    HintMove,
    WasteTurnedBack,       // decided from recycleCount, already counted for this recycle
    TimePenalty,           // the shown time became a positive multiple of 10 seconds
    Undo,                  // takes lastMoveScore back
};
// Applies the event's points to the current mode's score: sets scoreDelta, adds it (with the floor
// at 0 where the event has one) and calls refreshScore. Returns the event's points (before the floor,
// so an undo takes back exactly what the move was worth); lastMoveScore is left to the caller,
// which sets it where the move says so.
int32_t scoreEvent(ScoreEvent e);
// The points an event is worth now, without applying them.
int32_t eventPoints(ScoreEvent e);
// Score event of a legal drop from pile `from` onto pile `to`.
ScoreEvent dropScoreEvent(int from, int to);
// Adds one to a statistics counter; a counter at the int32 limit (a hand-edited file) stays there,
// as the score does.
void countOne(int32_t& counter);
// New game and Game replay: a game still in progress counts as played in its own mode. True when it
// was counted (the caller then saves the statistics).
bool countAbandonedGame();
// The bonus lost to t seconds of play: trunc(t * sqrt(t)), 0 for t <= 0. Exact for every int32 t.
int64_t timePenalty(int32_t t);
// The model part of a won game: games and wins counted, the bonus pool less the time penalty paid
// into the score, best score and best time. Returns the bonus paid.
int32_t settleWin();
// Start values: scores, times and clock at 0, the full bonus pool, statistics at their defaults.
void resetScoringState();
