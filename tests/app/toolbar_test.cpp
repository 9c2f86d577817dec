// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar and title bar: the press dispatcher, the buttons' looks and commands, the hints on
// the info line, dragging the window by the strip, and the web page.
#include <algorithm>
#include <fstream>
#include <functional>

#include "app_harness.h"
#include "controls/panels.h"
#include "controls/toolbar.h"
#include "engine/scoring.h"
#include "engine/undo.h"
#include "view/celebration.h"
#include "view/deal_animation.h"
#include "view/pointer.h"
#include "view/table_view.h"
#include "controls/window_size.h"

namespace {

using plat::MouseButton;

// Adds to PlayingAppTest a press, a move and a release made through the window's injected input,
// each followed by a short run of the app, and two static helpers that read and reset the press
// dispatcher's globals, so one test can run a table of presses that must not see each other's
// state.
class ToolbarTest : public PlayingAppTest {
protected:
    // Character 13 (Enter) starts a new deal; settle lets the deal run out, so the piles are
    // complete before the test looks at them.
    void newGame() {
        TForm1->injectChar(13);
        settle();
    }
    // The pointer moves there first, so hover state matches the press; the button is left down for
    // a later move or release.
    void press(MouseButton b, Point p) {
        TForm1->injectMouseMove(p.x, p.y);
        TForm1->injectMouseDown(b, p.x, p.y);
        run(20);
    }
    void moveTo(Point p) {
        TForm1->injectMouseMove(p.x, p.y);
        run(20);
    }
    // The move comes before the release so the release lands at p; settle lets any command the
    // release starts finish before the checks.
    void release(MouseButton b, Point p) {
        TForm1->injectMouseMove(p.x, p.y);
        TForm1->injectMouseUp(b, p.x, p.y);
        settle();
    }
    // The dispatcher's own state back to "ready", between the cases of a table.
    static void ready() {
        // pressReady is the latch an accepted press clears (the cases expect 0 after
        // dispatchPress); without setting it back, the next case's press would be refused.
        pressReady = 1;
        windowDragging = 0;
        resizing = 0;
        // Button states as the tests read them: 0 normal, 1 hover, 2 pressed; buttons are numbered
        // 1 to 18.
        for (int n = 1; n <= 18; ++n) setButtonState(n, 0);
        // Emptied so each case counts only the sounds its own press requests.
        clearSoundRequests();
    }
    // Gives the lowest-numbered button in the pressed state, or 0 when none is pressed.
    static int pressedButton() {
        for (int n = 1; n <= 18; ++n)
            if (buttonState[n] == 2) return n;
        return 0;
    }
};

// A point beside every card and button: the bare table, and the bare strip.
constexpr Point BARE_TABLE{1010, 70 + 600};
// On the strip, off every button and label, so a press there starts a window drag.
constexpr Point BARE_STRIP{600, 30};
// Inside button 3, which spans x 70 to 115 and y 13 to 58 in the window.
constexpr Point NEW_GAME_BUTTON{92, 35};

// Window rows 0 to 69 are the strip and row 70 is the table's first; dispatchPress returns true
// for strip and grip presses and false for table presses, and clears the latch in every case here.
TEST_F(ToolbarTest, DispatcherAnswersEachPressByWhereItFalls) {
    struct Case {
        const char* what;
        MouseButton button;
        Point at;
        bool passOn;
        int pressed;        // the button given the pressed look, 0 none
        bool drags;         // a window drag starts
        bool resizes;       // the corner grip starts
    };
    // Button edges are inclusive (button 3 is 46 pixels wide, 70 to 115), so one pixel outside
    // already falls to a window drag; the grip corner begins at table point (965, 669) and takes
    // any button, the middle one included.
    const Case cases[] = {
        {"button 3, its top-left pixel", MouseButton::Left, {70, 13}, true, 3, false, false},
        {"button 3, its right and bottom edge", MouseButton::Left, {115, 58}, true, 3, false, false},
        {"one pixel right of button 3", MouseButton::Left, {116, 30}, true, 0, true, false},
        {"one pixel below button 3", MouseButton::Left, {90, 59}, true, 0, true, false},
        {"button 4 by the right button", MouseButton::Right, {125, 13}, true, 4, false, false},
        {"button 10, far edge", MouseButton::Middle, {895, 58}, true, 10, false, false},
        {"button 16, its top-left pixel", MouseButton::Left, {923, 5}, true, 16, false, false},
        {"button 18, its right and bottom edge", MouseButton::Left, {1019, 31}, true, 18, false, false},
        {"one pixel right of button 18", MouseButton::Left, {1020, 31}, true, 0, true, false},
        {"one pixel below button 17", MouseButton::Left, {960, 32}, true, 0, true, false},
        {"the last row of the strip", MouseButton::Left, {600, 69}, true, 0, true, false},
        {"the first row of the table", MouseButton::Left, {600, 70}, false, 0, false, false},
        {"the grip corner's first pixel", MouseButton::Left, {965, 70 + 669}, true, 0, false, true},
        {"left of the grip corner", MouseButton::Left, {964, 70 + 697}, false, 0, false, false},
        {"above the grip corner", MouseButton::Left, {1023, 70 + 668}, false, 0, false, false},
        {"the grip corner by the middle button", MouseButton::Middle, {1023, 70 + 697}, true, 0, false, true},
    };
    // Each case starts from ready(), so flags left by the previous case cannot pass for this one's
    // result.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ready();
        EXPECT_EQ(dispatchPress(k.button, k.at.x, k.at.y), k.passOn);
        EXPECT_EQ(pressReady, 0);
        EXPECT_EQ(pressedButton(), k.pressed);
        EXPECT_EQ(windowDragging, k.drags);
        EXPECT_EQ(resizing, k.resizes);
        // The pointer is recorded for every press in table coordinates: the press at (600, 70)
        // gives dragX 600 and dragY 0.
        EXPECT_EQ(dragX, k.at.x);
        EXPECT_EQ(dragY, k.at.y - 70);
        if (k.pressed) {
            // The pressed look moves the button's image one pixel right and down, and exactly one
            // sound is requested with it.
            EXPECT_EQ(buttonImage[k.pressed]->left(), buttonX[k.pressed] + 1);  // sunk one pixel
            EXPECT_EQ(buttonImage[k.pressed]->top(), buttonY[k.pressed] + 1);
            EXPECT_EQ(soundRequests().size(), 1u);
        } else {
            EXPECT_TRUE(soundRequests().empty());
        }
    }
    ready();
}

// Each hold is set, three presses (a button, the bare strip, the bare table) must all be refused
// without touching the latch, and the hold is then undone.
TEST_F(ToolbarTest, DispatcherRefusesEveryPressWhileSomethingHoldsTheWindow) {
    struct Case {
        const char* what;
        std::function<void(bool)> hold;  // true: hold, false: let go
    };
    const Case cases[] = {
        {"busy", [](bool on) { busy = on; }},
        {"dragging cards", [](bool on) { dragging = on; }},
        {"dragging the window", [](bool on) { windowDragging = on; }},
        {"resizing", [](bool on) { resizing = on; }},
        {"the latch clear", [](bool on) { pressReady = !on; }},
        {"the celebration", [](bool on) { on ? startCelebration() : stopCelebration(0); }},
        {"the deal", [](bool on) { Timer4.setEnabled(on); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ready();
        k.hold(true);
        clearSoundRequests();
        // Read after the hold, because the "latch clear" case itself sets it to 0; a refused press
        // must leave it as it found it either way.
        const uint8_t latch = pressReady;
        for (Point p : {NEW_GAME_BUTTON, BARE_STRIP, BARE_TABLE}) {
            EXPECT_FALSE(dispatchPress(MouseButton::Left, p.x, p.y));
            EXPECT_EQ(pressedButton(), 0);
            EXPECT_EQ(pressReady, latch);
        }
        EXPECT_TRUE(soundRequests().empty());
        // Even a refused press records where the pointer is: dragX holds the last point tried.
        EXPECT_EQ(dragX, BARE_TABLE.x);  // the pointer's place is still taken
        k.hold(false);
        // A drag flag set by the hold is not one the press started.
        EXPECT_EQ(windowDragging, 0);
    }
    ready();
}

// Replay (button 4) sounds err unless replayAvailable is set; undo (button 6) sounds err unless
// undoAvailable is set and undoCount is nonzero, as the four button 6 rows show; buttons 3 and 5
// always give the normal sound.
TEST_F(ToolbarTest, ReplayAndUndoButtonsSoundErrWhenTheyCannotAct) {
    struct Case {
        int button;
        bool replay, undo;
        uint8_t undoCount;
        Sound sound;
    };
    const Case cases[] = {
        {4, false, false, 0, Sound::err},    {4, true, false, 0, Sound::Buton},
        {6, false, false, 0, Sound::err},    {6, false, true, 0, Sound::err},
        {6, false, false, 3, Sound::err},    {6, false, true, 1, Sound::Buton},
        {3, false, false, 0, Sound::Buton},  {5, false, false, 0, Sound::Buton},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("button " + std::to_string(k.button));
        ready();
        replayAvailable = k.replay;
        undoAvailable = k.undo;
        undoCount = k.undoCount;
        pressToolbarButton(k.button);
        EXPECT_EQ(soundRequests(), std::vector<Sound>{k.sound});
        EXPECT_EQ(buttonState[k.button], 2);
    }
    // With sound effects off no request is made at all, yet the button still takes the pressed
    // look.
    soundfx = 0;
    ready();
    pressToolbarButton(3);
    EXPECT_TRUE(soundRequests().empty());
    EXPECT_EQ(buttonState[3], 2);  // the look does not depend on the sound
    ready();
}

// Buttons 11 to 13 answer only on the settings panel (Panel2) and button 14 only on the statistics
// panel (Panel3); every press on an open panel returns true, and the butonel sound comes only when
// a button is hit.
TEST_F(ToolbarTest, PanelButtonsAnswerOnlyOnTheOpenPanel) {
    struct Case {
        plat::Panel* panel;
        Point at;  // window point
        int pressed;
    };
    // The panels lie at (156, 43) on the table.
    const int px = 156, py = 70 + 43;
    const Case cases[] = {
        {Panel2, {px + 394, py + 203}, 11},
        {Panel2, {px + 607 + 45, py + 203 + 45}, 12},
        {Panel2, {px + 333, py + 436 + 45}, 13},
        {Panel2, {px + 333 + 46, py + 436}, 0},
        {Panel3, {px + 333 + 45, py + 436 + 45}, 14},
        {Panel3, {px + 394, py + 203}, 0},  // the settings panel's arrow is not there
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("pressed " + std::to_string(k.pressed));
        ready();
        // The panel is opened by hand through its flags, the pause's start and the visible
        // control, all undone at the end of each case.
        panelOpen = 1;
        openPanel = k.panel == Panel2 ? SETTINGS_PANEL : STATISTICS_PANEL;
        pauseStart = plat::clock::nowDays();
        k.panel->setVisible(true);
        EXPECT_TRUE(dispatchPress(MouseButton::Left, k.at.x, k.at.y));
        EXPECT_EQ(pressedButton(), k.pressed);
        EXPECT_EQ(soundRequests(), k.pressed ? std::vector<Sound>{Sound::butonel} : std::vector<Sound>{});
        k.panel->setVisible(false);
        panelOpen = 0;
    }
    ready();
}

// The top card of column 7 is pressed three ways: by the middle button, by the left button, and
// while its sprite covers the grip corner.
TEST_F(ToolbarTest, TablePressesReachTheTableWithShiftAndMiddleOnesDoNothing) {
    newGame();
    const int c = topCard(COLUMN_7);
    const Point at = centreOf(c);
    ready();
    EXPECT_FALSE(dispatchPress(MouseButton::Middle, at.x, at.y));
    EXPECT_EQ(dragging, 0);
    EXPECT_EQ(pickedLayer, -1);
    EXPECT_TRUE(soundRequests().empty());
    // Releasing the middle press through the table's handler (table coordinates, hence y minus 70)
    // gives the latch back.
    Image321MouseUp(MouseButton::Middle, {}, at.x, at.y - 70, -1);
    EXPECT_EQ(pressReady, 1);

    // The left button lifts the card: the dispatcher handed the press on with a Shift-only set.
    ready();
    // The left press lifts the card: dragging is set and pickedLayer is the card's layer, and
    // releasing on the same spot puts it back on top of column 7.
    EXPECT_FALSE(dispatchPress(MouseButton::Left, at.x, at.y));
    EXPECT_EQ(dragging, 1);
    EXPECT_EQ(pickedLayer, cardTable[c].layer);
    Image321MouseUp(MouseButton::Left, {}, at.x, at.y - 70, -1);
    settle();
    EXPECT_EQ(topCard(COLUMN_7), c);

    // A card in the grip corner takes the press from the grip.
    ready();
    // The sprite now covers table rect 960..1082 by 600..764, over the grip corner; a press at
    // table (1020, 690) lies in both, and the card wins, so resizing stays 0.
    tableImage->setRect(cardTable[c].layer, {960, 600, 1082, 764});
    EXPECT_FALSE(dispatchPress(MouseButton::Middle, 1020, 70 + 690));
    EXPECT_EQ(resizing, 0);
    Image321MouseUp(MouseButton::Middle, {}, 1020, 690, -1);
    ready();
}

// A press the table took and released anywhere gives the latch back, and never runs a button's
// command on the way.
TEST_F(ToolbarTest, NoTablePressIsLostWhenReleasedOverTheTitleBar) {
    // Each case presses on the table, releases somewhere over the strip or outside the window, and
    // checks that the latch comes back and no button's command ran.
    newGame();
    const int c = topCard(COLUMN_7);
    struct Case {
        const char* what;
        MouseButton button;
        Point at;
        Point releasedAt;
    };
    // A window point inside the stock pile's spot; the stock case first draws the stock empty, so
    // the press lands on a bare spot.
    const Point stockSpot{pileX[STOCK] + 61, pileY[STOCK] + 70 + 80};
    const Case cases[] = {
        {"bare felt, over the title-bar picture", MouseButton::Left, BARE_TABLE, BARE_STRIP},
        {"bare felt, over the name", MouseButton::Left, BARE_TABLE, {511, 20}},
        {"bare felt, over the New game button", MouseButton::Left, BARE_TABLE, NEW_GAME_BUTTON},
        {"bare felt, right button, outside the window", MouseButton::Right, BARE_TABLE, {1100, -40}},
        {"a card by the middle button, over the info line", MouseButton::Middle, centreOf(c), {511, 50}},
        {"a card by the middle button, over the Exit button", MouseButton::Middle, centreOf(c), {1005, 17}},
        {"the stock spot, over the title bar", MouseButton::Left, stockSpot, BARE_STRIP},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // rfind with position 0 is a starts-with test, picking out the stock case by its label.
        if (std::string(k.what).rfind("the stock spot", 0) == 0) {
            // Draw the whole stock, so its spot is bare.
            const Point stock{pileX[STOCK] + 61, pileY[STOCK] + 70 + 30};
            // Clicks the stock until pileCount[STOCK] reaches 0.
            while (pileCount[STOCK] > 0) {
                press(MouseButton::Left, stock);
                release(MouseButton::Left, stock);
            }
        }
        // A release over New game must not start a game, so gameInProgress must be the same
        // afterwards.
        const uint8_t before = gameInProgress;
        press(k.button, k.at);
        EXPECT_EQ(pressReady, 0);
        release(k.button, k.releasedAt);
        EXPECT_EQ(pressReady, 1);
        EXPECT_EQ(windowDragging, 0);
        EXPECT_EQ(before, gameInProgress);
        // No deal running shows New game did not run; the quit check covers the Exit button.
        EXPECT_FALSE(dealRunning()) << "a button's command ran";
        EXPECT_FALSE(plat::quitRequested());
        // The next press anywhere is taken.
        moveTo(BARE_STRIP);
        clearSoundRequests();
        // The latch is back, so a press on button 3 is taken at once: pressed look and the normal
        // sound.
        EXPECT_TRUE(dispatchPress(MouseButton::Left, NEW_GAME_BUTTON.x, NEW_GAME_BUTTON.y));
        EXPECT_EQ(buttonState[3], 2);
        EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::Buton});
        ready();
    }
}

// Button 3's state goes pressed (2), normal (0) once the pointer leaves, hover (1) on its return,
// and the release off the button still starts the game: a full deal puts 7 cards in column 7.
TEST_F(ToolbarTest, AButtonPressedAndReleasedElsewhereStillRunsItsCommand) {
    ASSERT_EQ(gameInProgress, 0);
    press(MouseButton::Left, NEW_GAME_BUTTON);
    EXPECT_EQ(buttonState[3], 2);
    EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::Buton});
    moveTo(BARE_TABLE);
    EXPECT_EQ(buttonState[3], 0);  // left: normal again
    moveTo(NEW_GAME_BUTTON);
    EXPECT_EQ(buttonState[3], 1);  // back over it with the button still down: hover, not pressed
    moveTo(BARE_TABLE);
    release(MouseButton::Left, BARE_TABLE);
    EXPECT_EQ(gameInProgress, 1);
    EXPECT_EQ(pileCount[COLUMN_7], 7);
    EXPECT_EQ(buttonState[3], 0);
    EXPECT_EQ(pressReady, 1);
}

// While the celebration runs a button press gets hover only and no sound, a release off the button
// runs nothing, and the strip does not drag the window; a release on New game still starts a game
// and ends the celebration.
TEST_F(ToolbarTest, DuringTheCelebrationAButtonReleaseStillRunsItsCommand) {
    startCelebration();
    clearSoundRequests();
    press(MouseButton::Left, NEW_GAME_BUTTON);
    EXPECT_EQ(buttonState[3], 1);  // hover only: no pressed look
    EXPECT_TRUE(soundRequests().empty());
    release(MouseButton::Left, BARE_TABLE);
    EXPECT_EQ(gameInProgress, 0);  // released off the button: no command
    const int left = TForm1->left();
    press(MouseButton::Left, BARE_STRIP);
    EXPECT_EQ(windowDragging, 0);  // nor can the window be dragged
    moveTo({BARE_STRIP.x + 20, BARE_STRIP.y});
    release(MouseButton::Left, {BARE_STRIP.x + 20, BARE_STRIP.y});
    EXPECT_EQ(TForm1->left(), left);
    press(MouseButton::Left, NEW_GAME_BUTTON);
    release(MouseButton::Left, NEW_GAME_BUTTON);
    EXPECT_EQ(gameInProgress, 1);  // the new game, which ends the celebration
    EXPECT_FALSE(celebrationRunning());
}

// Each point shows its hint on the info line; the setup sets the state that some hints read
// (autoplay, maximized, the mode) before the pointer arrives.
TEST_F(ToolbarTest, HoveringShowsEachButtonsHintAndLabelsShowTheirs) {
    struct Case {
        Point at;
        std::function<void()> setup;
        const char* hint;
    };
    const Case cases[] = {
        {{257, 35}, [] { autoplay = 1; }, "Autoplay is ON"},
        {{257, 35}, [] { autoplay = 0; }, "Autoplay is OFF"},
        {{37, 35}, [] {}, "Change background color"},
        {NEW_GAME_BUTTON, [] {}, "Start a new game"},
        {{147, 35}, [] {}, "Game replay"},
        {{202, 35}, [] {}, "Hint"},
        {{312, 35}, [] {}, "Undo last move"},
        {{707, 35}, [] {}, "Game settings"},
        {{762, 35}, [] {}, "Game statistics"},
        {{872, 35}, [] {}, "Game webpage"},
        {{935, 17}, [] {}, "Minimize window"},
        {{970, 17}, [] { maximized = 0; }, "Maximize window"},
        {{970, 17}, [] { maximized = 1; }, "Restore window"},
        {{1005, 17}, [] {}, "Exit game"},
        {{935, 50}, [] {}, "Score"},
        {{990, 50}, [] {}, "Time"},
        {{511, 20}, [] { thoughtful = 0, drawOne = 0; }, "Klondike - Draw three"},
        {{511, 20}, [] { thoughtful = 0, drawOne = 1; }, "Klondike - Draw one"},
        {{511, 20}, [] { thoughtful = 1, drawOne = 0; }, "Thoughtful - Draw three"},
        {{511, 20}, [] { thoughtful = 1, drawOne = 1; }, "Thoughtful - Draw one"},
    };
    // Checked once before the loop, since the first hint hides it for good.
    ASSERT_TRUE(Image6->visible());  // the version icon, until the first other message
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hint);
        // Leaving to the bare strip first makes each hover a fresh entry, so its hint is written
        // again even when the point repeats.
        moveTo(BARE_STRIP);
        k.setup();
        moveTo(k.at);
        EXPECT_EQ(aaLabel1->text(), k.hint);
        EXPECT_GE(infoTicks, 48);  // just set: the clock has ticked at most twice
        EXPECT_FALSE(Image6->visible());
    }
    moveTo(BARE_STRIP);
    // Once the pointer has left, the buttons it hovered (1, 3 and 17 among them) are back to
    // normal.
    for (int n : {1, 3, 17}) EXPECT_EQ(buttonState[n], 0);
}

// With showInfo off, hovering still sets the hover state, but the image stays at x 70 and the info
// line keeps the version text and icon.
TEST_F(ToolbarTest, WithShowInfoOffHoveringLightsTheButtonButKeepsTheLine) {
    showInfo = 0;
    moveTo(NEW_GAME_BUTTON);
    EXPECT_EQ(buttonState[3], 1);
    EXPECT_EQ(buttonImage[3]->left(), 70);
    EXPECT_EQ(aaLabel1->text(), "Version  5.0");
    EXPECT_TRUE(Image6->visible());
}

// Each case presses on a strip point, moves four times by (10, 5), and expects the window to have
// moved (40, 20) in all, with the normal position saved on release.
TEST_F(ToolbarTest, DraggingTheStripOrItsLabelsMovesTheWindowWithThePointer) {
    struct Case {
        const char* what;
        Point from;
    };
    const Case cases[] = {
        {"the version icon", {455, 48}},  // first: the first message hides it
        {"the title-bar picture", BARE_STRIP},
        {"the name", {500, 20}},
        {"the score", {930, 50}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int left = TForm1->left(), top = TForm1->top();
        press(MouseButton::Left, k.from);
        EXPECT_EQ(windowDragging, 1);
        // The window follows each step; the pointer then lies on the same strip point again.
        for (int i = 1; i <= 4; ++i) {
            TForm1->injectMouseMove(k.from.x + 10, k.from.y + 5);
            run(20);
            EXPECT_EQ(TForm1->left(), left + 10 * i);
            EXPECT_EQ(TForm1->top(), top + 5 * i);
        }
        // A press while the window moves is swallowed.
        EXPECT_FALSE(dispatchPress(MouseButton::Right, NEW_GAME_BUTTON.x, NEW_GAME_BUTTON.y));
        release(MouseButton::Left, k.from);
        EXPECT_EQ(windowDragging, 0);
        EXPECT_EQ(pressReady, 1);
        // The window's normal position is updated to where the drag left it.
        EXPECT_EQ(normalLeft, left + 40);
        EXPECT_EQ(normalTop, top + 20);
        // Moves after the release leave the window where it is.
        moveTo({k.from.x + 30, k.from.y});
        EXPECT_EQ(TForm1->left(), left + 40);
    }
}

// A cleared latch is set again just by the pointer leaving the title-bar picture for the table.
TEST_F(ToolbarTest, LeavingTheTitleBarPictureGivesTheLatchBack) {
    pressReady = 0;
    moveTo(BARE_STRIP);
    moveTo(BARE_TABLE);
    EXPECT_EQ(pressReady, 1);
}

// The web page button works even while busy is set; the press gets only the hover look, and the
// release opens the page with xdg-open.
TEST_F(ToolbarTest, TheWebPageButtonOpensTheShippedPageWithTheDesktopsHandler) {
    plat::sys::recordOpenedTargets(true);
    busy = 1;  // nothing stops it
    press(MouseButton::Left, {872, 35});
    EXPECT_EQ(buttonState[10], 1);  // refused press: hover, no pressed look
    release(MouseButton::Left, {872, 35});
    busy = 0;
    plat::sys::recordOpenedTargets(false);
    EXPECT_EQ(plat::sys::lastStartedProgram(), "xdg-open");
    const std::string url = plat::sys::lastOpenedTarget();
    const std::string prefix = "file://";
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    EXPECT_EQ(url, siteAddress() + "/solitaire.htm");
    std::ifstream page(url.substr(prefix.size()));
    ASSERT_TRUE(page) << "the page is not where the address points: " << url;
    const std::string text{std::istreambuf_iterator<char>(page), {}};
    // The page must mention the modes, the No More Moves option, the Backspace key, the ini file
    // name and +10.
    for (const char* part : {"Klondike", "Thoughtful", "No More Moves", "Backspace", "sol.ini", "+10"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST_F(ToolbarTest, SiteAddressIsAnEscapedFileAddressOfTheAssetFolder) {
    const struct {
        const char* folder;
        const char* address;
    } cases[] = {
        {"/usr/share/tarvo-solitaire", "file:///usr/share/tarvo-solitaire"},
        {"/home/me/My Games/tarvo/", "file:///home/me/My%20Games/tarvo"},
        {"/opt/j\xC3\xA1t\xC3\xA9k#1/a%b", "file:///opt/j%C3%A1t%C3%A9k%231/a%25b"},
    };
    for (const auto& k : cases) {
        plat::setAssetFolder(k.folder);
        EXPECT_EQ(siteAddress(), k.address);
    }
    // Puts the asset folder back from the environment so later tests find their files.
    plat::setAssetFolder(std::getenv("TARVO_TEST_ASSET_DIR"));
}

}  // namespace
