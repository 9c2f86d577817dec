// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/signals.h"
#include "platform/ui_queue.h"
#include "platform/window.h"

using namespace plat;

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    // Switches to the virtual clock, empties the record of shown boxes and runs pending events, so
    // each test starts with no boxes or events left over from the one before.
    void SetUp() override {
        clock::useVirtual(true);
        clearShownMessageBoxes();
        processEvents();
    }
    // Turns scripting off, so a test that forgets to do so cannot leave later tests answering from
    // a script, and returns to the real clock.
    void TearDown() override {
        scriptMessageBoxes(false);
        clock::useVirtual(false);
    }
};

// Walks the control tree depth first, parent before children, so the labels come out in tree
// order; `texts` relies on that order (title, then each line, then the button).
void collectLabels(Control& c, std::vector<Label*>& out) {
    if (auto* l = dynamic_cast<Label*>(&c)) out.push_back(l);
    for (Control* child : c.children()) collectLabels(*child, out);
}

std::vector<std::string> texts(Window& w) {
    std::vector<Label*> labels;
    collectLabels(w.root(), labels);
    std::vector<std::string> out;
    for (Label* l : labels) out.push_back(l->text());
    return out;
}

// Returns the first label whose text matches exactly, or nullptr; some callers dereference the
// result without checking it.
Label* labelWith(Window& w, const std::string& text) {
    std::vector<Label*> labels;
    collectLabels(w.root(), labels);
    for (Label* l : labels)
        if (l->text() == text) return l;
    return nullptr;
}

// Runs `inside` on the loop of the next box, with its window.
void whileOpen(std::function<void(Window&)> inside) {
    // The task is queued, not run, so it executes on the UI loop that the following `messageBox`
    // call spins, while the box is open. `whileOpen` must therefore be called before `messageBox`.
    // The function is captured by value because `whileOpen` returns before the task runs.
    postToUi([inside] {
        Window* box = openMessageBoxWindow();
        ASSERT_NE(box, nullptr);
        inside(*box);
    });
}

// Moves the pointer first so it is over the control, then presses and releases at the same spot.
// With dx = 0 that spot is the control's centre; dx shifts it sideways, onto the button face
// beside the caption.
void click(Window& w, const Control& c, int dx = 0) {
    const int x = c.windowX() + c.width() / 2 + dx, y = c.windowY() + c.height() / 2;
    w.injectMouseMove(x, y);
    w.injectMouseDown(MouseButton::Left, x, y);
    w.injectMouseUp(MouseButton::Left, x, y);
}

}  // namespace

// Queued answers are taken in order. With the queue empty, a YesNo box answers No and an Ok box
// answers Ok. Every call is recorded, including ones that omit the buttons argument, which are
// recorded as Ok.
TEST_F(MessageBoxTest, ScriptedBoxesTakeTheNextAnswerAndAreRecorded) {
    scriptMessageBoxes(true);
    pushMessageBoxAnswer(Answer::Yes);
    EXPECT_EQ(messageBox(BoxKind::Confirmation, "T1", "Continue?", BoxButtons::YesNo), Answer::Yes);
    EXPECT_EQ(messageBox(BoxKind::Confirmation, "T2", "Again?", BoxButtons::YesNo), Answer::No);
    EXPECT_EQ(messageBox(BoxKind::Error, "T3", "Broken"), Answer::Ok);
    pushMessageBoxAnswer(Answer::Closed);
    EXPECT_EQ(messageBox(BoxKind::Information, "T4", "Note"), Answer::Closed);

    const std::vector<ShownBox>& shown = shownMessageBoxes();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].kind, BoxKind::Confirmation);
    EXPECT_EQ(shown[0].title, "T1");
    EXPECT_EQ(shown[0].text, "Continue?");
    EXPECT_EQ(shown[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(shown[2].kind, BoxKind::Error);
    EXPECT_EQ(shown[2].buttons, BoxButtons::Ok);
    EXPECT_EQ(shown[3].title, "T4");
    EXPECT_EQ(mainWindow(), nullptr);  // nothing was shown
    clearShownMessageBoxes();
    EXPECT_TRUE(shownMessageBoxes().empty());
}

// The timer's 50 ms interval has passed after the 60 ms virtual sleep. A scripted box still runs
// the event loop, so exactly one tick is delivered during the call.
TEST_F(MessageBoxTest, TimersTickDuringAScriptedBox) {
    scriptMessageBoxes(true);
    Timer t;
    int ticks = 0;
    t.setInterval(50);
    t.onTimer = [&] { ++ticks; };
    t.setEnabled(true);
    clock::sleepMs(60);
    messageBox(BoxKind::Information, "Tarvo Solitaire", "Tick");
    EXPECT_EQ(ticks, 1);
}

// Carriage return (13) picks the first button, Yes or Ok. Escape (27) gives No with YesNo but
// Closed with Ok alone.
TEST_F(MessageBoxTest, KeysAnswerTheBox) {
    struct Case {
        BoxButtons buttons;
        int key;
        Answer answer;
    };
    for (const Case& c : {Case{BoxButtons::YesNo, 13, Answer::Yes}, Case{BoxButtons::YesNo, 27, Answer::No},
                          Case{BoxButtons::Ok, 13, Answer::Ok}, Case{BoxButtons::Ok, 27, Answer::Closed}}) {
        whileOpen([&](Window& box) {
            box.injectChar('q');  // other keys do nothing
            box.injectChar(c.key);
        });
        EXPECT_EQ(messageBox(BoxKind::Confirmation, "Tarvo Solitaire", "Continue?", c.buttons), c.answer) << c.key;
        // No box window remains after the answer, so the next iteration's `whileOpen` finds the
        // new box rather than a stale one.
        EXPECT_EQ(openMessageBoxWindow(), nullptr);
    }
    whileOpen([](Window& box) { box.injectCloseRequest(); });
    EXPECT_EQ(messageBox(BoxKind::Confirmation, "Tarvo Solitaire", "Continue?", BoxButtons::YesNo), Answer::Closed);
}

TEST_F(MessageBoxTest, AClickIsAPressAndAReleaseOnTheSameButton) {
    whileOpen([](Window& box) {
        Label* yes = labelWith(box, "Yes");
        Label* no = labelWith(box, "No");
        ASSERT_TRUE(yes && no);
        const int x = yes->windowX() + 5, y = yes->windowY() + 5;
        box.injectMouseDown(MouseButton::Left, x, y);  // pressed on Yes, let go over No: nothing
        box.injectMouseUp(MouseButton::Left, no->windowX() + 5, y);
        box.injectMouseDown(MouseButton::Right, x, y);  // the right button does nothing
        box.injectMouseUp(MouseButton::Right, x, y);
        click(box, *no, 20);  // on the button's face beside its caption
    });
    EXPECT_EQ(messageBox(BoxKind::Confirmation, "Tarvo Solitaire", "Continue?", BoxButtons::YesNo), Answer::No);

    whileOpen([](Window& box) { click(box, *labelWith(box, "OK")); });
    EXPECT_EQ(messageBox(BoxKind::Error, "Tarvo Solitaire", "Broken"), Answer::Ok);
}

// A logout's signal is the main window's close request, and nobody may be there to answer a box:
// the box ends as if closed and the close request, which waited behind it, runs once it is gone.
TEST_F(MessageBoxTest, ATerminationSignalClosesTheOpenBoxAndThenReachesTheMainWindow) {
    // The real clock: the box's loop sleeps until the signal's watcher thread wakes it.
    clock::useVirtual(false);
    Window main("Tarvo Solitaire");
    main.setClientSize(100, 100);
    main.show();
    int closes = 0;
    bool boxOpenAtClose = true;
    // `boxOpenAtClose` starts true, so a close request that never arrives also fails the check
    // below.
    main.onCloseRequest = [&] {
        ++closes;
        boxOpenAtClose = openMessageBoxWindow() != nullptr;
    };
    // Turns SIGTERM into a close request on the main window; the next line's comment and the loop
    // below depend on that.
    closeOnTerminationSignals();
    // Were the signal to leave the box open, Enter answers it after a while, and not as closed.
    Timer fallback;
    fallback.setInterval(2000);
    fallback.onTimer = [] {
        if (Window* box = openMessageBoxWindow()) box->injectChar(13);
    };
    fallback.setEnabled(true);
    for (BoxButtons buttons : {BoxButtons::YesNo, BoxButtons::Ok}) {
        closes = 0;
        // The signal is raised from inside the box's own loop, so the box is open when it arrives.
        whileOpen([](Window&) { std::raise(SIGTERM); });
        EXPECT_EQ(messageBox(BoxKind::Confirmation, "Tarvo Solitaire", "Exit without saving?", buttons),
                  Answer::Closed);
        // Waits up to 100 × 10 ms for the close request that was held back behind the box.
        for (int i = 0; i < 100 && closes == 0; ++i) waitAndProcess(10);
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(boxOpenAtClose);
        EXPECT_TRUE(takeTerminationSignal());  // the game hears that the request came from a signal
    }
}

TEST_F(MessageBoxTest, ShowsTitleAndEveryLineBeforeTheMainWindowExists) {
    std::vector<std::string> seen;
    // A non-null marker, so the check below fails if the task never ran and never overwrote it.
    Window* mainDuring = reinterpret_cast<Window*>(1);
    int width = 0;
    whileOpen([&](Window& box) {
        seen = texts(box);
        mainDuring = mainWindow();
        width = box.clientWidth();
        box.injectChar(13);
    });
    // Lines are split at "\r\n", and each becomes its own label between the title and the OK
    // button.
    const std::string text = "Computer:  Desktop PC\r\nMouse:       Enabled\r\nWindows:   7";
    EXPECT_EQ(messageBox(BoxKind::Information, "System Data", text), Answer::Ok);
    EXPECT_EQ(seen, (std::vector<std::string>{"System Data", "Computer:  Desktop PC", "Mouse:       Enabled",
                                              "Windows:   7", "OK"}));
    EXPECT_EQ(mainDuring, nullptr);  // a box is never the main window
    EXPECT_GE(width, 300);
}

TEST_F(MessageBoxTest, TheMainWindowTicksAndRepaintsButIgnoresInputWhileABoxIsOpen) {
    Window main("Tarvo Solitaire");
    main.setClientSize(100, 100);
    main.show();
    Panel panel(&main.root());
    panel.setBounds(0, 0, 100, 100);
    panel.colour = 0xFF000080;
    // `closesDuring` starts at -1, so it shows whether the third tick ran at all.
    int presses = 0, chars = 0, closes = 0, closesDuring = -1;
    panel.onMouseDown = [&](const MouseEvent&) { ++presses; };
    main.onChar = [&](int) { ++chars; };
    main.onCloseRequest = [&] { ++closes; };

    Timer t;
    int ticks = 0;
    t.setInterval(50);
    // Each tick runs inside the box's loop. On the first tick, input aimed at the main window must
    // be dropped, and the repaint request must still be honoured. On the third tick, the new
    // colour is checked and the box is answered.
    t.onTimer = [&] {
        ++ticks;
        Window* box = openMessageBoxWindow();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(mainWindow(), &main);
        if (ticks == 1) {
            main.injectMouseDown(MouseButton::Left, 50, 50);
            main.injectMouseUp(MouseButton::Left, 50, 50);
            main.injectChar('n');
            main.injectCloseRequest();  // waits until the box is gone
            panel.colour = 0xFF00C000;
            panel.invalidate();
        }
        if (ticks == 3) {
            EXPECT_EQ(main.frame().pixel(50, 50), 0xFF00C000u);
            closesDuring = closes;
            box->injectChar(13);
        }
    };
    t.setEnabled(true);
    EXPECT_EQ(messageBox(BoxKind::Confirmation, "Tarvo Solitaire", "Continue?", BoxButtons::YesNo), Answer::Yes);
    // The box closed on the third tick, so its loop stopped and no further tick was delivered.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(chars, 0);
    EXPECT_EQ(closesDuring, 0);
    // The timer is disabled before events are processed, so that only the held-back close request
    // runs. It must run exactly once.
    t.setEnabled(false);
    processEvents();
    EXPECT_EQ(closes, 1);

    main.injectMouseDown(MouseButton::Left, 50, 50);  // input flows again, with no stale capture
    main.injectMouseUp(MouseButton::Left, 50, 50);
    processEvents();
    EXPECT_EQ(presses, 1);
}
