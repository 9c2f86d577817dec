// SPDX-License-Identifier: GPL-3.0-or-later
// Typed characters: info text, then the sound, then the release command of the button, through the
// window's real character path.
#include <algorithm>
#include <functional>

#include "app_harness.h"
#include "controls/keyboard.h"
#include "controls/panels.h"
#include "controls/toolbar.h"
#include "engine/scoring.h"
#include "engine/undo.h"
#include "files/program.h"
#include "view/celebration.h"
#include "view/deal_animation.h"

namespace {

// Fixture for typed keys; type() sends one character through the window's character path and then
// runs 20 ms, so the key's command has finished before anything is checked.
class KeyboardTest : public PlayingAppTest {
protected:
    void TearDown() override {
        if (plat::quitRequested()) plat::runEventLoop();  // consume an Exit's request
        AppTest::TearDown();
    }
    void type(int ch) {
        TForm1->injectChar(ch);
        run(20);
    }
    // Until a deal the key started has been laid out.
    static void finishDeal() {
        // Waits in 20 ms steps for at most 20000 ms, stopping once neither a deal nor a busy spell
        // is running, so a deal that never ends fails its checks instead of hanging the test.
        for (int t = 0; t < 20000 && (dealRunning() || busy); t += 20) run(20);
    }
};

// Each value is the situation enter() sets up before a key is typed; Playing is reached
// differently, by typing Enter and waiting for the deal, so enter() has nothing to do for it.
enum class State { Idle, SettingsOpen, StatisticsOpen, Busy, Celebrating, Playing };
// What a key does beyond its text, sound and button: nothing more, a deal begins, or the program
// asks to quit.
enum class Effect { None, Deals, Quits };

// Written into the info line before every key, so a case expecting it proves that the key left the
// line alone.
const char* const UNCHANGED = "-";

// One row of the table: every key in it must give the same text, sounds, button and effect from
// the same starting state.
struct Case {
    std::vector<int> keys;  // each typed on its own, in a fresh state
    State state;
    const char* info;       // UNCHANGED: the line keeps its text
    std::vector<Sound> sounds;
    int button;             // whose release command ran, 0 none
    Effect effect;
};

// As the panels' opening commands do: the clock stands still from now.
void showPanel(plat::Panel* panel, int32_t which) {
    panelOpen = 1;
    openPanel = which;
    pauseStart = plat::clock::nowDays();
    panel->setVisible(true);
}

// Clears replayAvailable in every state but Playing, so Replay only has a game to replay after a
// real deal, as the Idle and Busy rows expect err.
void enter(State s) {
    if (s != State::Playing) replayAvailable = 0;
    switch (s) {
    case State::SettingsOpen: showPanel(Panel2, SETTINGS_PANEL); break;
    case State::StatisticsOpen: showPanel(Panel3, STATISTICS_PANEL); break;
    case State::Busy: busy = 1; break;
    case State::Celebrating: startCelebration(); break;
    default: break;
    }
}

void leave() {
    // Closed as the panels close themselves: a backdrop left on the table would lie between the
    // cards' sprites when the next deal raises them.
    hidePanel(Panel2);
    hidePanel(Panel3);
    // Clears the flags enter() may have raised; stopCelebration(0) ends a celebration if one was
    // started.
    panelOpen = 0;
    busy = 0;
    stopCelebration(0);
}

TEST_F(KeyboardTest, EveryKeyGivesItsTextItsSoundAndItsButtonsCommand) {
    using S = Sound;
    const Case cases[] = {
        {{27}, State::Idle, UNCHANGED, {S::Buton}, 16, Effect::None},
        {{27}, State::SettingsOpen, UNCHANGED, {S::Buton}, 16, Effect::None},
        {{'m', 'M'}, State::Idle, UNCHANGED, {S::Buton}, 17, Effect::None},
        {{13, 32}, State::Idle, "New game", {S::Buton, S::shuffle}, 3, Effect::Deals},
        {{13, 32}, State::Busy, "New game", {S::Buton}, 3, Effect::None},
        {{13, 32}, State::Celebrating, "New game", {S::Buton, S::shuffle}, 3, Effect::Deals},
        {{13, 32}, State::SettingsOpen, UNCHANGED, {S::Buton}, 13, Effect::None},
        {{13, 32}, State::StatisticsOpen, UNCHANGED, {S::Buton}, 14, Effect::None},
        {{'h', 'H'}, State::Busy, "Hint", {S::Buton}, 5, Effect::None},  // the hint refuses while busy
        {{'s', 'S'}, State::Idle, "Settings", {S::Buton}, 7, Effect::None},
        {{8}, State::Idle, "Undo", {S::err}, 6, Effect::None},
        {{'x', 'X'}, State::Idle, "Exit", {S::Buton}, 18, Effect::Quits},
        {{'t', 'T'}, State::Idle, "Statistics", {S::Buton}, 8, Effect::None},
        {{'y', 'Y'}, State::Idle, "Replay", {S::err}, 4, Effect::None},
        {{'y', 'Y'}, State::Playing, "Replay", {S::Buton, S::shuffle}, 4, Effect::Deals},
        {{'y', 'Y'}, State::Busy, "Replay", {S::err}, 4, Effect::None},
        {{'q', 'Q', 'z', 0xE9, '8', '0', 9}, State::Idle, UNCHANGED, {}, 0, Effect::None},
    };
    // Each key of a row is typed from its own fresh state, so 'm' and 'M' cannot affect each
    // other.
    for (const Case& k : cases) {
        for (int key : k.keys) {
            SCOPED_TRACE("key " + std::to_string(key) + " in state " + std::to_string(int(k.state)));
            if (k.state == State::Playing) {
                type(13);
                finishDeal();
            }
            // Every one of the 18 buttons is set to 1 and pressReady to 0, so afterwards a 0 marks
            // the one button whose release ran and pressReady shows whether any did.
            setInfoText(UNCHANGED);
            for (int n = 1; n <= 18; ++n) setButtonState(n, 1);
            pressReady = 0;
            enter(k.state);
            clearSoundRequests();  // a celebration's own music
            // Kept so a key that deals nothing can be shown to leave the game-in-progress flag as
            // it was.
            const uint8_t inProgress = gameInProgress;

            type(key);

            EXPECT_EQ(aaLabel1->text(), k.info);
            const auto& got = soundRequests();
            // The expected sounds must come first; a deal may request more after them, so the
            // count is checked exactly only when no deal began. For example, Enter in Idle gives
            // Buton, then shuffle, then whatever the deal asks for.
            ASSERT_GE(got.size(), k.sounds.size());
            EXPECT_TRUE(std::equal(k.sounds.begin(), k.sounds.end(), got.begin()));
            if (k.effect != Effect::Deals) {
                EXPECT_EQ(got.size(), k.sounds.size());
            }
            for (int n = 1; n <= 18; ++n) {
                if (n == 9 || n == 15) continue;
                EXPECT_EQ(buttonState[n], n == k.button ? 0 : 1) << "button " << n;
            }
            // pressReady ends up at 1 exactly when some button's release command ran, and stays 0
            // for the keys that do nothing.
            EXPECT_EQ(pressReady, k.button ? 1 : 0);
            EXPECT_EQ(dealRunning(), k.effect == Effect::Deals);
            if (k.effect != Effect::Deals) {
                EXPECT_EQ(gameInProgress, inProgress);
            }
            EXPECT_EQ(plat::quitRequested(), k.effect == Effect::Quits);
            // The quit request is consumed, the state left and any deal finished, so the next key
            // starts from a quiet table.
            if (plat::quitRequested()) plat::runEventLoop();
            leave();
            finishDeal();
        }
    }
}

// Eight runs: panel closed or open, autoplay off or on, 'a' or 'A'. With no panel open the label
// shows the switched value, so off becomes "Autoplay is ON".
TEST_F(KeyboardTest, AutoplayKeyShowsTheStateAfterItsCommand) {
    for (bool panel : {false, true})
        for (uint8_t on : {uint8_t(0), uint8_t(1)})
            for (int key : {'a', 'A'}) {
                SCOPED_TRACE(std::string(panel ? "panel open, " : "") + (on ? "on, " : "off, ") + char(key));
                autoplay = on;
                if (panel) enter(State::SettingsOpen);
                clearSoundRequests();
                type(key);
                // The switch itself refuses while a panel is open: the unchanged state shows.
                EXPECT_EQ(aaLabel1->text(), autoplay ? "Autoplay is ON" : "Autoplay is OFF");
                ASSERT_FALSE(soundRequests().empty());
                EXPECT_EQ(soundRequests().front(), Sound::Buton);
                if (panel) {
                    EXPECT_EQ(autoplay, on);
                }
                leave();
            }
}

// Calls FormKeyPress directly, without the window, and sets the undo record by hand; only
// available 1 with count 1 gives Buton, and the row {1, 0} shows that both values are needed.
TEST_F(KeyboardTest, BackspaceSoundsButonOnlyWithSomethingToUndo) {
    const struct {
        uint8_t available, count;
        Sound sound;
    } cases[] = {{1, 1, Sound::Buton}, {1, 0, Sound::err}, {0, 1, Sound::err}, {0, 0, Sound::err}};
    for (const auto& k : cases) {
        undoAvailable = k.available;
        undoCount = k.count;
        clearSoundRequests();
        FormKeyPress(8);
        ASSERT_FALSE(soundRequests().empty());
        EXPECT_EQ(soundRequests().front(), k.sound);
        EXPECT_EQ(aaLabel1->text(), "Undo");
    }
}

// Backspace picks its sound from the undo record as it stands before the undo empties it.
TEST_F(KeyboardTest, BackspaceChoosesItsSoundBeforeTheUndoRuns) {
    // A deal, then a click on the stock, leaves one move to undo, so Backspace finds a full record
    // before the undo clears it.
    type(13);
    finishDeal();
    const Point stock = centreOf(topCard(STOCK));
    TForm1->injectMouseMove(stock.x, stock.y);
    TForm1->injectMouseDown(plat::MouseButton::Left, stock.x, stock.y);
    run(20);
    TForm1->injectMouseUp(plat::MouseButton::Left, stock.x, stock.y);
    finishDeal();
    ASSERT_EQ(undoAvailable, 1);
    ASSERT_GT(undoCount, 0);
    clearSoundRequests();
    type(8);
    finishDeal();
    EXPECT_EQ(undoAvailable, 0) << "the undo ran";
    ASSERT_FALSE(soundRequests().empty());
    EXPECT_EQ(soundRequests().front(), Sound::Buton);
}

// In a game, H reaches the hint: it either plays a move (the table changes, the score gains 10) or,
// with nothing to play, answers with err after the button's own sound.
TEST_F(KeyboardTest, HintKeyInAGameMakesAMoveOrSaysThereIsNone) {
    // Five deals, because any one deal may or may not offer a move for the hint.
    for (int game = 0; game < 5; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        type(13);
        finishDeal();
        // Indexed by card number 1 to 52, as cardTable is, so index 0 goes unused.
        uint8_t before[53];
        for (int c = 1; c <= 52; ++c) before[c] = cardTable[c].pile;
        const int32_t score = gameScore[currentMode()];
        clearSoundRequests();

        type('h');

        bool moved = false;
        for (int c = 1; c <= 52; ++c) moved = moved || cardTable[c].pile != before[c];
        const auto& got = soundRequests();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.front(), Sound::Buton);
        if (moved)
            EXPECT_GE(gameScore[currentMode()], score + 10);
        else
            EXPECT_EQ(got.back(), Sound::err);
        EXPECT_EQ(busy, 0);
    }
}

TEST_F(KeyboardTest, ShowInfoOffKeepsTheLineButKeysStillActAndSound) {
    // With showInfo off the line keeps its start-up text, yet the same keys still deal and still
    // request sounds.
    showInfo = 0;
    type('h');
    type(13);
    EXPECT_EQ(aaLabel1->text(), "Version  5.0");
    EXPECT_TRUE(dealRunning());
    EXPECT_EQ(soundRequests().front(), Sound::Buton);
}

TEST_F(KeyboardTest, SoundFxOffKeysAreSilent) {
    // Nine keys, Enter among them, and not one sound request while soundfx is 0.
    soundfx = 0;
    for (int key : {27, int('m'), int('h'), int('s'), int('a'), 8, int('t'), int('y'), 13}) type(key);
    EXPECT_TRUE(soundRequests().empty());
}

// The box text follows tabletPC and mousePresent line by line; the key requests no sound and
// leaves the info line as it was.
TEST_F(KeyboardTest, IShowsTheSystemDataBoxWithItsExactLines) {
    const struct {
        uint8_t tablet, mouse;
        const char* text;
    } cases[] = {
        {0, 1, "Computer:  Desktop PC\r\nMouse:       Enabled\r\nWindows:   Unknown"},
        {1, 0, "Computer:  Tablet PC\r\nMouse:       Disabled\r\nWindows:   Unknown"},
    };
    for (const auto& k : cases) {
        for (int key : {'i', 'I'}) {
            tabletPC = k.tablet;
            mousePresent = k.mouse;
            plat::clearShownMessageBoxes();
            clearSoundRequests();
            setInfoText(UNCHANGED);
            type(key);
            // Exactly one box per key, so a second box or no box at all fails here.
            ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
            const plat::ShownBox& box = plat::shownMessageBoxes()[0];
            EXPECT_EQ(box.title, "System Data");
            EXPECT_EQ(box.text, k.text);
            EXPECT_EQ(box.buttons, plat::BoxButtons::Ok);
            EXPECT_TRUE(soundRequests().empty());
            EXPECT_EQ(aaLabel1->text(), UNCHANGED);
        }
    }
}

}  // namespace
