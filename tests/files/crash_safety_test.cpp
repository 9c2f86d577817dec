// SPDX-License-Identifier: GPL-3.0-or-later
// A crash at any moment of a write leaves each stored file either as it was or as it was meant to
// be: a child rewrites the three files in a loop and is killed at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/card_table.h"
#include "engine/scoring.h"
#include "files/program.h"
#include "shell/saved_game.h"
#include "files/settings_file.h"
#include "shell/startup.h"
#include "files/stats_file.h"
#include "files/stored_file.h"

namespace {

const char* const FILES[] = {"sol.ini", "sol.dat", "sol.gam"};

// Two states that differ in every file.
void setState(bool second) {
    resetModelState();
    resetScoringState();
    gameInProgress = 1;
    if (second) {
        cardBack = 80;
        shadow = 0;
        modeStatistics[KLONDIKE_DRAW_THREE] = {2147483647, 9999, 1, 1};
        cardTable[52].faceDown = 0;
        gameScore[currentMode()] = 245;
        winBonus = 4850;
    }
}

// Starting with file `first`, so every file is the one being written at some kills.
void writeAll(int first = 0) {
    for (int i = 0; i < 3; ++i) {
        const int f = (first + i) % 3;
        if (!(f == 0 ? writeSettings() : f == 1 ? salvaredat() : saveGame())) std::_Exit(3);
    }
}

std::vector<uint8_t> contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Set by CRASH_KILLS for a longer run.
int killCount() {
    const char* n = std::getenv("CRASH_KILLS");
    return n ? std::max(1, std::atoi(n)) : 500;
}

TEST(CrashSafety, AKilledWriterLeavesTheOldOrTheNewFile) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarvo-crash-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    dataFolder = folder.string() + "/";

    // The two contents of each file, as the writers make them.
    std::vector<uint8_t> versions[2][3];
    for (int v = 0; v < 2; ++v) {
        setState(v == 1);
        writeAll();
        for (int f = 0; f < 3; ++f) versions[v][f] = contents(dataFolder + FILES[f]);
    }
    for (int f = 0; f < 3; ++f) ASSERT_NE(versions[0][f], versions[1][f]) << FILES[f];

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayUs(0, 8000);
    bool seen[2][3] = {};
    const int kills = killCount();
    const auto started = std::chrono::steady_clock::now();
    for (int k = 0; k < kills; ++k) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (bool second = k % 2 == 0;; second = !second) {
                setState(second);
                writeAll(k % 3);
            }
        }
        ::usleep(useconds_t(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
        for (int f = 0; f < 3; ++f) {
            const std::vector<uint8_t> now = contents(dataFolder + FILES[f]);
            const bool first = now == versions[0][f], second = now == versions[1][f];
            ASSERT_TRUE(first || second) << FILES[f] << " is neither version after kill " << k << " (" << now.size()
                                         << " bytes)";
            seen[second][f] = true;
        }
    }
    // Each file was rewritten between kills, or the test proved nothing.
    for (int f = 0; f < 3; ++f) EXPECT_TRUE(seen[0][f] && seen[1][f]) << FILES[f];
    // What the kills left half written goes at the next start; the files themselves stay.
    removeLeftoverTemporaries();
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(folder)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"sol.dat", "sol.gam", "sol.ini"}));
    for (int f = 0; f < 3; ++f) {
        const std::vector<uint8_t> now = contents(dataFolder + FILES[f]);
        EXPECT_TRUE(now == versions[0][f] || now == versions[1][f]) << FILES[f];
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("seconds", std::to_string(seconds));
    std::filesystem::remove_all(folder);
}

}  // namespace
