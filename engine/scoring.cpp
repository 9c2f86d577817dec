// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scoring.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/card_table.h"

// Holds the score, clock and statistics of each game mode and turns scored events into points.
// scoreEvent looks up an event's points and floor in ruleOf, applies them to the current mode's
// score capped at INT32_MAX, and refreshes the label through whatever hook setScoreLabelHooks
// installed. settleWin counts the game and the win, shrinks winBonus by the time penalty, pays the
// rest into the score and updates the bests. resetScoringState puts every value back to its start.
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
    // Thoughtful adds 2 and Draw Three adds 1, so Thoughtful Draw Three gives index 3.
    return GameMode((thoughtful ? 2 : 0) + (drawOne ? 0 : 1));
}

std::string formatTime(int32_t seconds) {
    // For example, 125 seconds gives "2:" plus ":0"-padded "5", that is "2:05".
    const int32_t s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

namespace {
void (*scoreLabelHook)() = nullptr;
void (*timeLabelHook)() = nullptr;
}  // namespace

void setScoreLabelHooks(void (*showScore)(), void (*showTime)()) {
    scoreLabelHook = showScore;
    timeLabelHook = showTime;
}

void refreshScore() {
    if (scoreLabelHook) scoreLabelHook();
}

void refreshTime() {
    if (timeLabelHook) timeLabelHook();
}

namespace {

struct EventRule {
    int32_t points;
    bool floor;  // a result below 0 becomes 0
};

EventRule ruleOf(ScoreEvent e) {
    switch (e) {
        case ScoreEvent::DropOnFoundation: return {10, true};
        case ScoreEvent::FoundationToColumn: return {-15, true};
        case ScoreEvent::WasteToColumn: return {5, true};
        case ScoreEvent::OtherDrop: return {0, true};
        case ScoreEvent::SentToFoundation: return {10, false};
        case ScoreEvent::CardTurnedUp: return {5, false};
        case ScoreEvent::AutoToFoundation: return {10, false};
        case ScoreEvent::HintMove: return {10, false};
        case ScoreEvent::WasteTurnedBack:
            // Draw One pays for every pass; Draw Three lets the first two go free.
            if (drawOne) return {recycleCount >= 1 ? -100 : 0, true};
            // With Draw Three, recycleCount 1 and 2 cost nothing; the third pass and every later
            // one cost 20.
            return {recycleCount >= 3 ? -20 : 0, true};
        case ScoreEvent::TimePenalty: return {-2, true};
        // The floor keeps an undo from taking the score below 0 even when the move's points came
        // before a floor.
        case ScoreEvent::Undo: return {-lastMoveScore, true};
    }
    return {0, true};
}

}  // namespace

int32_t eventPoints(ScoreEvent e) { return ruleOf(e).points; }

int32_t scoreEvent(ScoreEvent e) {
    const EventRule rule = ruleOf(e);
    scoreDelta = rule.points;
    int32_t& score = gameScore[currentMode()];
    // Widened, so no sum of points can wrap.
    const int64_t sum = int64_t(score) + scoreDelta;
    // For example, a score of 5 with FoundationToColumn gives 5 - 15 = -10, floored to 0.
    score = rule.floor && sum < 0 ? 0 : int32_t(std::min<int64_t>(sum, INT32_MAX));
    refreshScore();
    return rule.points;
}

void countOne(int32_t& counter) {
    if (counter < INT32_MAX) ++counter;
}

bool countAbandonedGame() {
    // No game on the table: nothing is counted, and the caller saves nothing.
    if (!gameInProgress) return false;
    countOne(modeStatistics[currentMode()].games);
    return true;
}

int64_t timePenalty(int32_t t) {
    if (t <= 0) return 0;
    // t * sqrt(t) < 1e14 for any int32, well inside a double's exact integers and an int64.
    return int64_t(std::trunc(double(t) * std::sqrt(double(t))));
}

int32_t settleWin() {
    const GameMode m = currentMode();
    ModeStatistics& stats = modeStatistics[m];
    countOne(stats.games);
    countOne(stats.wins);
    const int32_t t = gameSeconds[m];
    const int64_t penalty = timePenalty(t);
    // For example, 100 seconds cost 1000 of the 5000 bonus, leaving 4000; 300 seconds cost 5196,
    // so the bonus becomes 0.
    winBonus = winBonus < penalty ? 0 : int32_t(winBonus - penalty);
    const int64_t finalScore = std::min<int64_t>(int64_t(gameScore[m]) + winBonus, INT32_MAX);
    gameScore[m] = int32_t(finalScore);
    stats.bestScore = std::max(stats.bestScore, gameScore[m]);
    // bestTime starts at NO_BEST_TIME, so the first win faster than 9999 seconds sets it.
    if (t < stats.bestTime) stats.bestTime = t;
    return winBonus;
}

ScoreEvent dropScoreEvent(int from, int to) {
    // The foundation target is tested first, so a waste-to-foundation drop never falls through to
    // the later cases.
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
