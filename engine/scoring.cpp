#include "engine/scoring.h"

#include "controls/toolbar.h"
#include "engine/card_table.h"

int32_t gameScore[4];
int32_t gameSeconds[4];
int32_t winBonus = START_WIN_BONUS;
double clockStart;
double pauseStart;
uint8_t pausedLastTick;
ModeStatistics modeStatistics[4] = {{0, NO_BEST_TIME, 0, 0},
                                    {0, NO_BEST_TIME, 0, 0},
                                    {0, NO_BEST_TIME, 0, 0},
                                    {0, NO_BEST_TIME, 0, 0}};

GameMode currentMode() {
    return GameMode((thoughtful ? 2 : 0) + (drawOne ? 0 : 1));
}

std::string formatTime(int32_t seconds) {
    const int32_t s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void show_score() {
    if (showScore && gameInProgress) setScoreText(std::to_string(gameScore[currentMode()]));
}

void show_time() {
    if (showTime && gameInProgress) setTimeText(formatTime(gameSeconds[currentMode()]));
}

int32_t scoreEvent(ScoreEvent) {
    return 0;  // the scoring of moves lands with the game clock
}

ScoreEvent dropScoreEvent(int from, int to) {
    if (isFoundation(to) && (isWastePile(from) || isColumn(from))) return ScoreEvent::DropOnFoundation;
    if (isFoundation(from) && isColumn(to)) return ScoreEvent::FoundationToColumn;
    if (isWastePile(from) && isColumn(to)) return ScoreEvent::WasteToColumn;
    return ScoreEvent::OtherDrop;
}

void resetScoringState() {
    for (int m = 0; m < 4; ++m) {
        gameScore[m] = 0;
        gameSeconds[m] = 0;
        modeStatistics[m] = {0, NO_BEST_TIME, 0, 0};
    }
    winBonus = START_WIN_BONUS;
    clockStart = pauseStart = 0;
    pausedLastTick = 0;
}
