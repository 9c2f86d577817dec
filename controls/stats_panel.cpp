// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/stats_panel.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdio>

#include "controls/form.h"
#include "controls/panels.h"
#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "files/program.h"
#include "platform/file_io.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "view/sounds.h"
#include "files/stats_file.h"
#include "platform/translate.h"

#ifndef TARVO_CONTACT_ADDRESS
#error "TARVO_CONTACT_ADDRESS comes from the build (CMake cache variable of the same name)"
#endif
// Written into the To line of the ratings text that Post Data saves.
const char* const CONTACT_ADDRESS = TARVO_CONTACT_ADDRESS;

// 13 shows the game's name; 16, 23, 17, 24, 18, 19 and 25 show score, best score, time, best time,
// wins, games and win ratio, in that order down the panel.
plat::Label *AntiAliasLabel13, *AntiAliasLabel16, *AntiAliasLabel23, *AntiAliasLabel17, *AntiAliasLabel24,
    *AntiAliasLabel18, *AntiAliasLabel19, *AntiAliasLabel25;
// 29 and 30 choose Klondike or Thoughtful, 20 and 21 Draw One or Draw Three; 16 and 17 are the
// Post Data and Reset Data actions.
plat::ImageControl *Image29, *Image30, *Image20, *Image21, *Image16, *Image17;

namespace {

constexpr uint32_t VALUE_RGB = 0xB0D345;
// Post Data needs this much play behind the numbers.
constexpr int32_t POST_MIN_GAMES = 100;
// Both must be reached: 100 games with only 4 wins is still refused.
constexpr int32_t POST_MIN_WINS = 5;

void setText(plat::Label* label, const std::string& text) {
    if (label) label->setText(text);
}

// These follow the mode being viewed (statsThoughtful, statsDrawOne), which can differ from the
// mode on the table.
void tickChoices() {
    panels::setTicked(Image29, !statsThoughtful);
    panels::setTicked(Image30, statsThoughtful);
    panels::setTicked(Image20, statsDrawOne);
    panels::setTicked(Image21, !statsDrawOne);
}

std::string modeQuestion() {
    // One whole question for each mode, so that each language words the mode as it likes.
    static const char* const questions[2][2] = {
        {TR_NOOP("Clear all the %s - Klondike - Draw Three statistics?"),
         TR_NOOP("Clear all the %s - Klondike - Draw One statistics?")},
        {TR_NOOP("Clear all the %s - Thoughtful - Draw Three statistics?"),
         TR_NOOP("Clear all the %s - Thoughtful - Draw One statistics?")},
    };
    // Rows are indexed by variant and columns by drawing mode: statsThoughtful 1 with statsDrawOne
    // 0 picks the Thoughtful Draw Three question; the game's name fills its %s.
    const char* question = questions[statsThoughtful ? 1 : 0][statsDrawOne ? 1 : 0];
    return plat::withTexts(plat::tr(question), {gameName});
}

}  // namespace

// Maps the viewed variant and drawing mode to one of the four modes whose records are kept apart.
GameMode statsMode() {
    if (statsThoughtful) return statsDrawOne ? THOUGHTFUL_DRAW_ONE : THOUGHTFUL_DRAW_THREE;
    return statsDrawOne ? KLONDIKE_DRAW_ONE : KLONDIKE_DRAW_THREE;
}

// The percentage is rounded to two decimals and its point is replaced with the locale's separator:
// 7 wins of 9 games give 77.777..., printed 77.78, shown as "77,78 %" with a comma. No games give
// "0.00 %".
std::string formatWinRatio(int32_t wins, int32_t games, const std::string& decimalSeparator) {
    char digits[64];
    const double ratio = games > 0 ? double(wins) * 100.0 / double(games) : 0.0;
    std::snprintf(digits, sizeof digits, "%.2f", ratio);
    std::string text = digits;
    if (const size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return text + " %";
}

// The empty locale name takes the user's numeric locale from the environment; a failed lookup or
// an empty radix falls back to a point, and the locale object is freed once its separator is
// copied.
std::string localeDecimalSeparator() {
    locale_t user = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
    if (user == locale_t(0)) return ".";
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    std::string separator = radix && *radix ? radix : ".";
    freelocale(user);
    return separator;
}

// A mode never finished shows 0:00 as its best time instead of the no-best value.
void showStatistics() {
    const GameMode m = statsMode();
    const ModeStatistics& s = modeStatistics[m];
    // Only the mode on the table has a game; the others show none.
    const bool current = m == currentMode();
    setText(AntiAliasLabel16, std::to_string(current ? gameScore[m] : 0));
    setText(AntiAliasLabel17, formatTime(current ? gameSeconds[m] : 0));
    setText(AntiAliasLabel23, std::to_string(s.bestScore));
    setText(AntiAliasLabel24, s.bestTime == NO_BEST_TIME ? "0:00" : formatTime(s.bestTime));
    setText(AntiAliasLabel18, std::to_string(s.wins));
    setText(AntiAliasLabel19, std::to_string(s.games));
    setText(AntiAliasLabel25, formatWinRatio(s.wins, s.games, localeDecimalSeparator()));
}

// Statistics (button 8): the latch and the button are reset before the panel is asked to open.
void Image52MouseUp() {
    pressReady = 1;
    setButtonState(8, 0);
    openStatistics();
}

// Close (button 14); closeStatistics ignores it unless the statistics panel is the one open.
void Image70MouseUp() {
    pressReady = 1;
    setButtonState(14, 0);
    closeStatistics();
}

// The viewed mode starts as the mode in play, so the panel first shows the current game's numbers.
void openStatistics() {
    if (!panelMayOpen()) return;
    beginOpeningPanel(STATISTICS_PANEL);
    showPanel(Panel3, AntiAliasLabel13);
    statsDrawOne = drawOne;
    statsThoughtful = thoughtful;
    showStatistics();
    tickChoices();
    finishOpeningPanel();
}

void closeStatistics() {
    // Only an open statistics panel closes: the settings panel is never closed from here.
    if (!panelOpen || openPanel != STATISTICS_PANEL) return;
    hidePanel(Panel3);
    // hidePanel leaves panelOpen to its caller, so it is cleared here.
    panelOpen = 0;
}

// Only the viewed mode's record is reset, to start values with no best time, after a Yes to the
// question naming that mode; it is saved and shown again at once.
void resetData() {
    if (plat::messageBox(plat::BoxKind::Confirmation, APPLICATION_TITLE, modeQuestion(),
                         plat::BoxButtons::YesNo) != plat::Answer::Yes)
        return;
    modeStatistics[statsMode()] = {0, NO_BEST_TIME, 0, 0};
    salvaredat();
    showStatistics();
}

// Folds the five numbers in this fixed order into a 32-bit value: each is mixed in by xor, then
// the value is multiplied and offset with unsigned wraparound, and its high bits are xored into
// its low bits. The drawing mode enters as 1 or 3.
uint32_t ratingsControlCode(int32_t bestScore, int32_t bestTime, int32_t wins, int32_t games, bool drawOne) {
    uint32_t h = 2166136261u;
    for (int32_t v : {bestScore, bestTime, wins, games, drawOne ? 1 : 3}) {
        h = (h ^ uint32_t(v)) * 16777619u + 1013904223u;
        h ^= h >> 15;
    }
    return h;
}

// Recomputes the code from the same five values and compares it with the given one.
bool ratingsControlCodeMatches(int32_t bestScore, int32_t bestTime, int32_t wins, int32_t games, bool drawOne,
                               uint32_t code) {
    return ratingsControlCode(bestScore, bestTime, wins, games, drawOne) == code;
}

// Every line, the last included, ends in CR LF; the best time is written as its plain number, not
// formatted as the panel shows it.
std::string ratingsText(const ModeStatistics& s, bool thoughtful, bool drawOne, const std::string& contact) {
    const std::string lines[] = {
        "Send the entire text below",
        "To: " + contact,
        "Subject:  Tarvo Solitaire ratings",
        "",
        "",
        "",
        thoughtful ? "Thoughtful" : "Klondike",
        drawOne ? "Draw one" : "Draw three",
        "Best score:   " + std::to_string(s.bestScore),
        "Best time:   " + std::to_string(s.bestTime),
        "Wins:   " + std::to_string(s.wins),
        "Games:   " + std::to_string(s.games),
        "Control code:   " + std::to_string(ratingsControlCode(s.bestScore, s.bestTime, s.wins, s.games, drawOne)),
    };
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Below the thresholds nothing is written: an error sound and a message instead. Otherwise the
// text is saved atomically in the data folder; a write error is shown and the file is not opened,
// else it is opened with the desktop's default program.
void postData() {
    const ModeStatistics& s = modeStatistics[statsMode()];
    if (s.games < POST_MIN_GAMES || s.wins < POST_MIN_WINS) {
        showStatistics();
        playSound(Sound::err);
        plat::messageBox(plat::BoxKind::Information, APPLICATION_TITLE, plat::tr("You have to play or win more games!"),
                         plat::BoxButtons::Ok);
        return;
    }
    const std::string path = dataFolder + RATINGS_FILE;
    const std::string text = ratingsText(s, statsThoughtful, statsDrawOne, CONTACT_ADDRESS);
    if (const int err = plat::writeFileAtomically(path, text.data(), text.size()); err != 0) {
        errorBox(plat::systemErrorText(err));
        return;
    }
    plat::sys::openWithDesktop(path);
}

void createStatsPanelControls(plat::Panel& panel) {
    using panels::LabelStyle;
    using panels::makeLabel;
    AntiAliasLabel13 = panels::makeHeading(panel, plat::tr("Game Statistics"));
    makeLabel(panel, 58, 98, 90, 25, plat::tr("Display"), LabelStyle{.bold = true, .rgb = panels::HEADING_RGB});
    makeLabel(panel, 58, 300, 90, 22, plat::tr("Actions"), LabelStyle{.bold = true, .rgb = panels::HEADING_RGB});

    struct Choice {
        plat::ImageControl** control;
        int left, top, captionTop;
        const char* caption;
        void (*release)();
    };
    const Choice choices[] = {
        {&Image29, 58, 135, 138, TR_NOOP("Klondike"), [] { statsThoughtful = 0; }},
        {&Image30, 58, 175, 178, TR_NOOP("Thoughtful"), [] { statsThoughtful = 1; }},
        {&Image20, 242, 135, 138, TR_NOOP("Draw One"), [] { statsDrawOne = 1; }},
        {&Image21, 242, 174, 178, TR_NOOP("Draw Three"), [] { statsDrawOne = 0; }},
    };
    // Each release sets its choice, re-ticks the pair and refreshes the numbers for the newly
    // viewed mode.
    for (const Choice& k : choices)
        *k.control = panels::makeCheck(
            panel, k.left, k.top, plat::tr(k.caption),
            [release = k.release] {
                release();
                tickChoices();
                showStatistics();
            },
            k.captionTop);
    // Action pictures keep their own art, which applyPanelArt puts back through the actions list.
    Image16 = panels::makeAction(panel, 58, 337, plat::tr("Post Data"), form::actionPost, postData);
    Image17 = panels::makeAction(panel, 242, 337, plat::tr("Reset Data"), form::actionReset, resetData);

    const char* captions[] = {TR_NOOP("Score"), TR_NOOP("Best Score"), TR_NOOP("Time"),     TR_NOOP("Best Time"),
                              TR_NOOP("Wins"),  TR_NOOP("Games"),      TR_NOOP("Win Ratio")};
    // Captions are right-aligned to end at x 537 and stand 40 pixels apart from y 100; the values
    // below start at x 543, 2 pixels higher on each row.
    for (int i = 0; i < 7; ++i)
        makeLabel(panel, 537 - 120, 100 + 40 * i, 120, 16, plat::tr(captions[i]),
                  LabelStyle{.align = plat::Align::Right});
    const LabelStyle value{.pixelHeight = 16, .bold = true, .rgb = VALUE_RGB, .align = plat::Align::Right};
    AntiAliasLabel16 = makeLabel(panel, 543, 98, 80, 16, "0", value);
    AntiAliasLabel23 = makeLabel(panel, 543, 138, 80, 16, "0", value);
    AntiAliasLabel17 = makeLabel(panel, 543, 178, 80, 16, "0:00", value);
    AntiAliasLabel24 = makeLabel(panel, 543, 218, 80, 16, "0:00", value);
    AntiAliasLabel18 = makeLabel(panel, 543, 258, 80, 16, "0", value);
    AntiAliasLabel19 = makeLabel(panel, 543, 298, 80, 16, "0", value);
    AntiAliasLabel25 = makeLabel(panel, 536, 338, 105, 16, "0.00 %", value);
    // The close button is kept above the panel's pictures.
    if (buttonImage[14]) buttonImage[14]->bringToFront();
}

// Only the pointers are cleared; the form releases the controls themselves.
void forgetStatsPanelControls() {
    for (plat::Label** l : {&AntiAliasLabel13, &AntiAliasLabel16, &AntiAliasLabel23, &AntiAliasLabel17,
                            &AntiAliasLabel24, &AntiAliasLabel18, &AntiAliasLabel19, &AntiAliasLabel25})
        *l = nullptr;
    for (plat::ImageControl** i : {&Image29, &Image30, &Image20, &Image21, &Image16, &Image17}) *i = nullptr;
}

void setStatsPanelName(const std::string& name) {
    if (AntiAliasLabel13) AntiAliasLabel13->setText(name);
}
