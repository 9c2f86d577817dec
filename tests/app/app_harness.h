// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole game headless: SDL's dummy drivers, the virtual clock, scripted message boxes, a
// temporary documents folder and a 1280 x 1024 screen at 96 DPI unless a test says otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "controls/form.h"
#include "engine/card_table.h"
#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "platform/scale.h"
#include "platform/system.h"
#include "shell/app.h"
#include "shell/reset.h"
#include "view/sounds.h"
#include "shell/startup.h"
#include "view/geometry.h"
#include "view/table_view.h"

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::clock::useVirtual(true);
        plat::scriptMessageBoxes(true);
        plat::scriptMessageBoxAnswerMs(0);
        plat::clearShownMessageBoxes();
        home = std::filesystem::temp_directory_path() /
               ("tarvo-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(home);
        documents = (home / "Documents").string();
        plat::sys::overrideDocumentsFolder(documents);
        plat::sys::overrideScreen(1280, 1024);
        plat::sys::overrideColourDepth(24);
        plat::sys::overrideLogicalDpi(96);
        const char* assets = std::getenv("TARVO_TEST_ASSET_DIR");
        ASSERT_NE(assets, nullptr) << "TARVO_TEST_ASSET_DIR must name the generated assets";
        plat::setAssetFolder(assets);
        resetAllModules();
        recordSoundRequests(true);
    }

    void TearDown() override {
        if (started) appStop();
        plat::sys::overrideDocumentsFolder(std::nullopt, true);
        plat::sys::overrideScreen(-1, -1);
        plat::sys::overrideColourDepth(-1);
        plat::sys::overrideLogicalDpi(-1);
        scaleOverride.reset();
        plat::setScreenScale(1);
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }

    // appStart's result: -1 when the game runs.
    int start() {
        const int status = appStart();
        started = status < 0;
        return status;
    }
    // Start-up, then past the three-second splash to the playing window.
    void startPlaying() {
        ASSERT_EQ(start(), -1);
        plat::runFor(3100);
    }
    static void run(int ms) { plat::runFor(ms); }
    // Runs until no action holds the table (a deal, an animation), at most maxMs.
    static void settle(int maxMs = 20000) {
        plat::runFor(20);  // let injected input reach its handlers first
        for (int t = 0; t < maxMs && (busy || dragging); t += 10) plat::runFor(10);
        plat::runFor(50);
    }

    std::filesystem::path home;
    std::string documents;
    bool started = false;
    static inline int counter = 0;
};

// A window point.
struct Point {
    int x, y;
};

// Window point at the middle of the upper part of card c's sprite (the part a fanned card shows).
inline Point centreOf(int c) {
    const plat::RectF r = tableImage->sprite(cardTable[c].layer).rect;
    return {int(r.left + 61), int(r.top + 30) + TOOLBAR_HEIGHT};
}

// Past the splash on the playing window, nothing moving by itself, no sound asked for yet.
class PlayingAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startPlaying();
        autoplay = 0;
        clearSoundRequests();  // the opening's intro
    }
};
