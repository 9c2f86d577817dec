// The score module's own pieces: the game mode and the time text.
#include "game_fixture.h"

using namespace gametest;

TEST_F(GameTest, FormatTimeShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        int32_t seconds;
        const char* text;
    };
    for (Case k : {Case{0, "0:00"}, Case{9, "0:09"}, Case{59, "0:59"}, Case{70, "1:10"}, Case{125, "2:05"},
                   Case{4500, "75:00"}, Case{9999, "166:39"}})
        EXPECT_EQ(formatTime(k.seconds), k.text);
}

TEST_F(GameTest, CurrentModeFollowsVariantAndDrawingMode) {
    struct Case {
        uint8_t thoughtful, drawOne;
        GameMode mode;
    };
    for (Case k : {Case{0, 1, KLONDIKE_DRAW_ONE}, Case{0, 0, KLONDIKE_DRAW_THREE}, Case{1, 1, THOUGHTFUL_DRAW_ONE},
                   Case{1, 0, THOUGHTFUL_DRAW_THREE}}) {
        thoughtful = k.thoughtful;
        drawOne = k.drawOne;
        EXPECT_EQ(currentMode(), k.mode);
    }
}
