// SPDX-License-Identifier: GPL-3.0-or-later
// One call gives every module its start values: a module left out of resetAllModules keeps what the
// last game or test left in it.
#include <functional>
#include <string>

#include "files/program.h"
#include "files/settings_file.h"
#include "files/stored_file.h"
#include "tests/common/deal_helpers.h"
#include "tests/common/game_fixture.h"
#include "view/animation.h"
#include "view/celebration.h"
#include "view/geometry.h"
#include "controls/window_size.h"

using namespace gametest;

// Each case pushes one module's globals off their start values, calls resetAllModules, then checks
// the start values. The cases share the same globals and run in array order, so each disturbance
// starts from the state the previous reset left.
TEST_F(GameTest, ResetAllModulesGivesEveryModuleItsStartValues) {
    // Between disturb and expectStart only the reset runs, so every value expectStart reads must
    // come from resetAllModules itself.
    struct Case {
        const char* module;
        std::function<void()> disturb;
        std::function<void()> expectStart;
    };
    const Case cases[] = {
        {"model",
         [] { animation = 0, moveCount = 5, busy = 1, pickedLayer = 7, pileCount[STOCK] = 3; },
         [] {
             EXPECT_EQ(animation, 1);
             EXPECT_EQ(moveCount, 0);
             EXPECT_EQ(busy, 0);
             EXPECT_EQ(pickedLayer, -1);
             // The stock's start count is 52, so the reset refills the stock rather than only
             // zeroing counts.
             EXPECT_EQ(pileCount[STOCK], 52);
         }},
        {"scoring",
         [] { gameScore[1] = 40, winBonus = 3, modeStatistics[2].wins = 6; },
         [] {
             EXPECT_EQ(gameScore[1], 0);
             EXPECT_EQ(winBonus, START_WIN_BONUS);
             EXPECT_EQ(modeStatistics[2].wins, 0);
             // bestTime is checked without being disturbed, so this also catches a reset that
             // zeroes the entry instead of setting NO_BEST_TIME.
             EXPECT_EQ(modeStatistics[2].bestTime, NO_BEST_TIME);
         }},
        {"undo", [] { undoCount = 3, undoFrom = 9; }, [] {
             EXPECT_EQ(undoCount, 0);
             EXPECT_EQ(undoFrom, 0);
         }},
        {"random", [] { setRandomSeam([](int) { return 7; }); }, [] { EXPECT_EQ(Random(1), 0); }},
        {"table view",
         [] { fanOffset[COLUMN_3] = 12, cardWidth = 9, pileY[COLUMN_1] = 5; },
         [] {
             EXPECT_EQ(fanOffset[COLUMN_3], FAN_STEP);
             EXPECT_EQ(cardWidth, CARD_WIDTH);
             EXPECT_EQ(pileY[COLUMN_1], COLUMN_ROW_Y);
         }},
        {"animation", [] { flipSteps[3] = 0; }, [] { EXPECT_EQ(flipSteps[3], 9); }},
        {"pointer",
         [] { hoverLayer = 4, highlightShown = 1, shadowShown = 1; },
         [] {
             EXPECT_EQ(hoverLayer, -1);
             EXPECT_EQ(highlightShown, 0);
             EXPECT_EQ(shadowShown, 0);
         }},
        {"deal animation",
         [] { Timer4.setEnabled(true), dealColumn = COLUMN_5, dealTickBusy = 1; },
         [] {
             EXPECT_FALSE(Timer4.enabled());
             EXPECT_EQ(dealColumn, COLUMN_1);
             EXPECT_EQ(dealTickBusy, 0);
         }},
        {"celebration",
         [] { Timer3.setInterval(5), Timer3.setEnabled(true); },
         [] {
             EXPECT_FALSE(Timer3.enabled());
             EXPECT_EQ(Timer3.interval(), 30);
         }},
        {"window size", [] { maximized = 1, extraX = 40; }, [] {
             EXPECT_EQ(maximized, 0);
             EXPECT_EQ(extraX, 0);
         }},
        {"sounds", [] { playSound(Sound::turn); }, [] { EXPECT_TRUE(soundRequests().empty()); }},
        {"toolbar",
         [] { pressReady = 0, infoTicks = 9, windowDragging = 1; },
         [] {
             EXPECT_EQ(pressReady, 1);
             EXPECT_EQ(infoTicks, 0);
             EXPECT_EQ(windowDragging, 0);
         }},
        {"search", [] { searchResultReady = 1, searchResult = 1; },
         [] {
             EXPECT_EQ(searchResultReady, 0);
             EXPECT_EQ(searchResult, 0);
         }},
        {"start-up",
         [] { gameName = "x", openingTicks = 12, Timer2.setEnabled(true); },
         [] {
             EXPECT_EQ(gameName, "TarvoSolitaire");
             EXPECT_EQ(openingTicks, 0);
             EXPECT_FALSE(Timer2.enabled());
         }},
        {"stored files",
         [this] {
             // A symbolic link that points at itself makes the open fail, and after that failed
             // read the file is reported as kept.
             std::filesystem::create_symlink(folder / "sol.dat", folder / "sol.dat");  // cannot be opened
             readStoredFile("sol.dat", 80);
             EXPECT_TRUE(storedFileKept("sol.dat"));
             // The link is removed before the reset, so the later check sees only what
             // resetAllModules cleared, and later cases meet no leftover file.
             std::filesystem::remove(folder / "sol.dat");
         },
         [] { EXPECT_FALSE(storedFileKept("sol.dat")); }},
        {"settings file",
         [this] {
             // A directory that holds another entry, placed where the settings file should go,
             // makes writeSettings fail and leaves a write pending.
             std::filesystem::create_directories(folder / "sol.ini" / "inside");
             EXPECT_FALSE(writeSettings());
             EXPECT_TRUE(settingsWritePending());
             std::filesystem::remove_all(folder / "sol.ini");
         },
         [] { EXPECT_FALSE(settingsWritePending()); }},
    };
    for (const Case& k : cases) {
        // SCOPED_TRACE adds the module name to every failure in this iteration, because the
        // expectations themselves do not name the case.
        SCOPED_TRACE(k.module);
        k.disturb();
        resetAllModules();
        k.expectStart();
    }
}

// A deal that could not be stored marks the file on disk as stale, so replay shuffles instead of
// dealing an older game; a new run of the game starts with that mark cleared.
TEST_F(GameTest, ResetAllModulesForgetsAStaleDealFile) {
    namespace fs = std::filesystem;
    // A folder where the file must go: the write fails and marks the deal file stale.
    fs::create_directories(folder / "solr.dat" / "inside");
    // ASSERT rather than EXPECT: if the write succeeded, the file would not be marked stale and
    // the rest of the test would prove nothing.
    ASSERT_FALSE(writeDealFile());
    fs::remove_all(folder / "solr.dat");

    // The reset must clear the stale mark; otherwise readDealFile below would shuffle instead of
    // reading the pack written next.
    resetAllModules();
    dealtest::writeBytes(dealFilePath(), dealtest::dealFileOf(dealtest::reversedPack()));
    readDealFile();
    // The file holds the pack reversed, so card c must get face 53 - c: card 1 gets 52 and card 52
    // gets 1. A shuffled deal would almost never match all 52.
    for (int c = 1; c <= 52; ++c) EXPECT_EQ(cardTable[c].face, 53 - c) << "card " << c;
}
