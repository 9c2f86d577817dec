// SPDX-License-Identifier: GPL-3.0-or-later
// The auto-play switch: what it shows, when it runs a cascade and when it does nothing at all.
#include "controls/commands.h"
#include "controls/toolbar.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

TEST_F(GameTest, ToggleAutoplay) {
    struct Case {
        const char* name;
        uint8_t before, dragging, panelOpen;
        uint8_t after;
        const char* info;  // "": nothing shown
        bool cardsGoUp;
    };
    const Case cases[] = {
        {"switched on", 0, 0, 0, 1, "Autoplay is ON", true},
        {"switched off", 1, 0, 0, 0, "Autoplay is OFF", false},
        {"during a drag", 0, 1, 0, 0, "", false},
        {"with a panel open", 0, 0, 1, 0, "", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        lay({{COLUMN_4, {card(1, D)}}, {COLUMN_6, {card(3, S), card(2, D)}, 1}});
        autoplay = k.before;
        dragging = k.dragging;
        panelOpen = k.panelOpen;
        toggleAutoplay();
        EXPECT_EQ(autoplay, k.after);
        EXPECT_EQ(infoText, k.info);
        EXPECT_EQ(pileCount[FOUNDATION_3], k.cardsGoUp ? 2 : 0);
        EXPECT_EQ(cardTable[card(3, S)].faceDown, k.cardsGoUp ? 0 : 1);
        EXPECT_EQ(busy, 0);
    }
}

TEST_F(GameTest, ToggleAutoplayMovesNothingWhileBusyOrWithNoGame) {
    for (int busyNow : {1, 0}) {
        restart();
        lay({{COLUMN_4, {card(1, D)}}});
        gameInProgress = uint8_t(busyNow);  // the busy case has a game, the other has none
        busy = uint8_t(busyNow);
        autoplay = 0;
        toggleAutoplay();
        EXPECT_EQ(autoplay, 1);
        EXPECT_EQ(pileCount[COLUMN_4], 1);
        EXPECT_EQ(busy, busyNow);
    }
}
