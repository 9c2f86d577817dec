// SPDX-License-Identifier: GPL-3.0-or-later
// Which event starts which clips, in order, through the game's real input path; and nothing at all
// with Sound FX off.
#include <algorithm>
#include <functional>

#include "app_harness.h"
#include "controls/panels.h"
#include "controls/toolbar.h"
#include "engine/scoring.h"
#include "platform/sound.h"
#include "tests/common/hand_position.h"
#include "view/celebration.h"
#include "view/deal_animation.h"
#include "view/table_view.h"

namespace {

using handpos::C;
using handpos::card;
using handpos::D;
using handpos::H;
using handpos::PileSpec;
using handpos::S;
using plat::MouseButton;

Point stockSpot() { return {pileX[STOCK] + 61, pileY[STOCK] + 70 + 80}; }

// Nothing moves by itself here until a card is sent up; the waste holds a ten.
std::vector<PileSpec> table() {
    return {
        {WASTE, {card(10, C)}},
        {FOUNDATION_1, {card(1, C)}},  // not the clubs' own: an ace takes its suit's place when free
        {COLUMN_1, {card(13, S)}},
        {COLUMN_2, {card(5, D), card(9, H)}, 1},
        {COLUMN_3, {card(4, S), card(1, H)}, 1},
        {COLUMN_4, {card(6, H), card(2, C)}, 1},
        {COLUMN_5, {card(6, S), card(8, D)}, 2},
    };
}

// The sweep that follows a send takes whatever else fits, so each send has a table of its own where
// nothing else can follow it up.
std::vector<PileSpec> aceFree() {
    std::vector<PileSpec> layout = table();
    layout[1] = {COLUMN_6, {card(1, C), card(7, D)}, 1};  // no clubs foundation for the two
    return layout;
}
std::vector<PileSpec> twoFree() {
    std::vector<PileSpec> layout = table();
    layout[4] = {COLUMN_3, {card(1, H), card(4, S)}, 1};  // the ace of hearts lies covered
    return layout;
}

// The stock is empty: every card not listed lies face down in column 7.
std::vector<PileSpec> emptyStock(std::vector<int> waste) {
    std::vector<PileSpec> layout = table();
    layout[0].cards = waste;
    std::vector<bool> listed(53, false);
    for (const PileSpec& p : layout)
        for (int c : p.cards) listed[size_t(c)] = true;
    PileSpec rest{COLUMN_7, {}, 0};
    for (int c = 1; c <= 52; ++c)
        if (!listed[size_t(c)]) rest.cards.push_back(c);
    rest.down = int(rest.cards.size()) - 1;
    layout.push_back(rest);
    return layout;
}

class SoundEventsTest : public PlayingAppTest {
protected:
    void SetUp() override {
        PlayingAppTest::SetUp();
        noMoreMoves = 0;
    }
    void type(int ch) {
        TForm1->injectChar(ch);
        settle();
    }
    void click(MouseButton b, Point p) {
        TForm1->injectMouseMove(p.x, p.y);
        TForm1->injectMouseDown(b, p.x, p.y);
        run(20);
        TForm1->injectMouseUp(b, p.x, p.y);
        settle();
    }
    void lay(const std::vector<PileSpec>& layout) {
        if (!gameInProgress) type(13);
        resetCardTable();  // card numbers are faces again, as the layout names them
        handpos::layPiles(layout);
        layoutTable();
        run(20);
    }
};

TEST_F(SoundEventsTest, EachEventStartsItsClipsInOrder) {
    using Sd = Sound;
    const std::vector<Sd> deal = {Sd::shuffle, Sd::fis, Sd::fis, Sd::fis, Sd::fis, Sd::fis, Sd::fis, Sd::fis};
    auto with = [](std::vector<Sd> a, const std::vector<Sd>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* event;
        std::function<void()> setup;
        std::function<void()> act;
        std::vector<Sd> clips;
    };
    const Case cases[] = {
        {"New game from its key", [] {}, [&] { type(13); }, with({Sd::Buton}, deal)},
        {"New game, Card Animation off", [] { animation = 0; }, [&] { type(' '); }, {Sd::Buton, Sd::shuffle}},
        {"Game replay from its key", [&] { type(13); }, [&] { type('y'); }, with({Sd::Buton}, deal)},
        {"Game replay with nothing to replay", [] { replayAvailable = 0; }, [&] { type('Y'); }, {Sd::err}},
        {"a card drawn, Draw One", [&] { drawOne = 1; lay(table()); },
         [&] { click(MouseButton::Left, centreOf(topCard(STOCK))); }, {Sd::turn}},
        {"three cards drawn, Draw Three", [&] { drawOne = 0; lay(table()); },
         [&] { click(MouseButton::Left, centreOf(topCard(STOCK))); }, {Sd::turn, Sd::turn, Sd::turn}},
        {"a face-down column top turned by a click", [&] { lay(table()); },
         [&] { click(MouseButton::Left, centreOf(card(8, D))); }, {Sd::turn}},
        {"a card picked up and settling back", [&] { lay(table()); },
         [&] { click(MouseButton::Left, centreOf(card(9, H))); }, {Sd::click_card, Sd::fis2}},
        {"the waste turned back onto the empty stock", [&] { lay(emptyStock({card(10, C), card(3, H)})); },
         [&] { click(MouseButton::Left, stockSpot()); }, {Sd::click_card}},
        {"the empty stock with nothing to turn back", [&] { lay(emptyStock({})); },
         [&] { click(MouseButton::Left, stockSpot()); }, {Sd::err}},
        {"an ace sent up by the right button", [&] { lay(aceFree()); },
         [&] { click(MouseButton::Right, centreOf(card(1, H))); }, {Sd::up, Sd::click_card}},
        {"another card sent up by the right button", [&] { lay(twoFree()); },
         [&] { click(MouseButton::Right, centreOf(card(2, C))); }, {Sd::click_card, Sd::up}},
        {"a toolbar button that can act", [] {}, [] { dispatchPress(MouseButton::Left, 92, 35); }, {Sd::Buton}},
        {"Undo's button with nothing to undo", [] { undoAvailable = 0; },
         [] { dispatchPress(MouseButton::Left, 312, 35); }, {Sd::err}},
        {"a settings panel button",
         [] {
             panelOpen = 1;
             openPanel = SETTINGS_PANEL;
             pauseStart = plat::clock::nowDays();
             Panel2->setVisible(true);
         },
         [] { dispatchPress(MouseButton::Left, 156 + 400, 70 + 43 + 210); }, {Sd::butonel}},
    };
    for (const Case& k : cases)
        for (uint8_t fx : {uint8_t(1), uint8_t(0)}) {
            SCOPED_TRACE(std::string(k.event) + (fx ? "" : ", Sound FX off"));
            animation = 1;
            k.setup();
            soundfx = fx;
            pressReady = 1;
            clearSoundRequests();
            k.act();
            EXPECT_EQ(soundRequests(), fx ? k.clips : std::vector<Sd>{});
            // Back to a table that takes presses.
            soundfx = 1;
            panelOpen = 0;
            Panel2->setVisible(false);
            for (int n = 1; n <= 18; ++n) setButtonState(n, 0);
            pressReady = 1;
            settle();
        }
}

TEST_F(SoundEventsTest, AWinStartsYouwinAndItsStylesTuneTogether) {
    for (uint8_t fx : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(fx ? "Sound FX on" : "Sound FX off");
        std::vector<PileSpec> done;
        for (int f = 0; f < 4; ++f) {
            PileSpec p{FOUNDATION_1 + f, {}, 0};
            for (int r = 1; r <= 13; ++r) p.cards.push_back(card(r, handpos::Suit(f)));
            done.push_back(p);
        }
        lay(done);
        soundfx = fx;
        clearSoundRequests();
        run(100);  // the clock's tick finds the four foundations full
        ASSERT_TRUE(celebrationRunning());
        const Sound tune[] = {Sound::win1, Sound::win2, Sound::win3};
        const std::vector<Sound> expected = {Sound::youwin, tune[celebrationStyle]};
        EXPECT_EQ(soundRequests(), fx ? expected : std::vector<Sound>{});
        soundfx = 1;
        type(13);  // a new game ends the celebration
    }
}

TEST_F(SoundEventsTest, AClipStillSoundingIsNotStartedAgain) {
    plat::recordSoundsStarted(true);
    plat::clearSoundsStarted();
    pressToolbarButton(3);
    pressToolbarButton(5);  // Buton is 0.22 s long: still sounding
    run(300);
    pressToolbarButton(8);
    EXPECT_EQ(soundRequests().size(), 3u);  // asked for three times
    const auto& started = plat::soundsStarted();
    EXPECT_EQ(std::count(started.begin(), started.end(), "Buton"), 2);
    plat::recordSoundsStarted(false);
}

}  // namespace
