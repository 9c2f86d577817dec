// SPDX-License-Identifier: GPL-3.0-or-later
// The stored files in the whole game, and the way out: settings, statistics and the saved game read
// at start-up, written by the commands, and the exit by its key, its button and termination signals.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "app_harness.h"
#include "controls/commands.h"
#include "controls/settings_panel.h"
#include "engine/scoring.h"
#include "files/file_formats.h"
#include "shell/game_timer.h"
#include "files/settings_file.h"
#include "shell/shutdown.h"
#include "files/stats_file.h"
#include "view/celebration.h"
#include "view/table_view.h"

namespace {

class FilesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        folder = documents + "/Quennel/Solitaire/";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        consumeQuit();
        AppTest::TearDown();
    }

    std::string path(const char* name) const { return folder + name; }
    bool exists(const char* name) const { return std::filesystem::exists(path(name)); }
    std::vector<uint8_t> contents(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void put(const char* name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    void put(const char* name, const std::string& text) const { put(name, std::vector<uint8_t>(text.begin(), text.end())); }

    // The program asked to end (the exit's last step); clears the request for what follows.
    static bool consumeQuit() {
        if (!plat::quitRequested()) return false;
        plat::runEventLoop();  // returns at once, taking the request
        return true;
    }
    // The game after an orderly end, as the real program would be: stopped, then started again.
    void restart() {
        ASSERT_TRUE(consumeQuit());
        appStop();
        started = false;
        startPlaying();
    }
    void newGame() {
        TForm1->injectChar(13);
        settle();
        autoplay = 0;
    }
    // Sends a signal to the game and lets its loop run (in real time: the signal comes through a
    // thread) until the program asks to end or a close request waits, at most two seconds.
    void signalAndWait(int sig) {
        ASSERT_EQ(::kill(::getpid(), sig), 0);
        for (int i = 0; i < 1000 && !plat::quitRequested() && !closePending(); ++i) {
            run(1);
            ::usleep(2000);
        }
    }

    std::string folder;
};

// A snapshot of the table to compare across a restart.
struct Table {
    Card cards[53];
    uint8_t piles[PILE_COUNT][53];
    uint8_t counts[PILE_COUNT];
    plat::RectF rects[53];
    static Table now() {
        Table t;
        std::memcpy(t.cards, cardTable, sizeof cardTable);
        std::memcpy(t.piles, ::piles, sizeof ::piles);
        std::memcpy(t.counts, pileCount, sizeof pileCount);
        for (int c = 1; c <= 52; ++c) t.rects[c] = cardRect(c);
        return t;
    }
};

const std::string START_FILE =
    "draw3\r\n1\r\ninfo\r\ntime\r\nscore\r\nanimation\r\nautoplay\r\nsoundfx\r\nshadow\r\nmessage\r\ndeck two\r\n";

TEST_F(FilesTest, SettingsAreReadAtStartAndWrittenWhole) {
    const std::string file =
        "draw1thou\r\n80\r\ninfo\r\nnone\r\nscore\r\nanimation\r\nautoplay\r\nsoundfx\r\nnone\r\nno message\r\ndeck three\r\n";
    put("sol.ini", file);
    ASSERT_EQ(start(), -1);
    EXPECT_EQ(drawOne + nextDrawOne + statsDrawOne, 3);
    EXPECT_EQ(thoughtful + nextThoughtful + statsThoughtful, 3);
    EXPECT_EQ(cardBack, 80);
    EXPECT_EQ(showInfo, 1);
    EXPECT_EQ(showTime, 0);
    EXPECT_EQ(shadow, 0);
    EXPECT_EQ(noMoreMoves + nextNoMoreMoves, 0);
    EXPECT_EQ(deck, 3);
    EXPECT_EQ(nextDeck, 3);
    EXPECT_TRUE(tableImage->sprite(cardTable[1].layer).picture == pictureList(80));

    // The auto-play switch rewrites the file in full: only line 7 changes.
    autoplay = 0;
    ASSERT_TRUE(writeSettings());
    std::string expected = file;
    expected.replace(expected.find("autoplay"), 8, "none");
    const std::vector<uint8_t> got = contents("sol.ini");
    EXPECT_EQ(std::string(got.begin(), got.end()), expected);
}

TEST_F(FilesTest, AFirstStartWritesTheKnownSettingsFile) {
    ASSERT_EQ(start(), -1);
    EXPECT_FALSE(exists("sol.ini"));
    ASSERT_TRUE(writeSettings());
    const std::vector<uint8_t> got = contents("sol.ini");
    EXPECT_EQ(std::string(got.begin(), got.end()), START_FILE);
}

TEST_F(FilesTest, AWriteThatFailsIsShownAndChangesNothing) {
    ASSERT_EQ(start(), -1);
    // A folder in the file's place: the rename over it fails, whoever runs the test.
    std::filesystem::create_directories(path("sol.ini") + std::string("/x"));
    plat::clearShownMessageBoxes();
    EXPECT_FALSE(writeSettings());
    ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
    EXPECT_NE(plat::shownMessageBoxes()[0].text.find(std::strerror(EISDIR)), std::string::npos)
        << plat::shownMessageBoxes()[0].text;
    EXPECT_TRUE(std::filesystem::is_directory(path("sol.ini")));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "sol.ini") << "left behind: " << entry.path();
}

TEST_F(FilesTest, StatisticsRecordsStandAloneAndAreWrittenWhole) {
    ModeStatistics m[4] = {{1500, 120, 7, 3}, {900, 300, 12, 2}, {0, NO_BEST_TIME, 4, 0}, {2000, 99, 1, 1}};
    std::vector<uint8_t> bytes = encodeStatistics(m);
    bytes[28] = 13;  // games of Klondike Draw Three changed by hand
    put("sol.dat", bytes);
    ASSERT_EQ(start(), -1);
    EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_ONE].bestScore, 1500);
    EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_ONE].wins, 3);
    EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].bestScore, 0);
    EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].bestTime, NO_BEST_TIME);
    EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].games, 0);
    EXPECT_EQ(modeStatistics[THOUGHTFUL_DRAW_ONE].games, 4);
    EXPECT_EQ(modeStatistics[THOUGHTFUL_DRAW_THREE].bestTime, 99);
    EXPECT_EQ(std::filesystem::file_size(path("sol.dat")), 80u) << "read without rewriting";
    EXPECT_EQ(contents("sol.dat"), bytes);

    ASSERT_TRUE(salvaredat());
    m[KLONDIKE_DRAW_THREE] = START_STATISTICS;
    EXPECT_EQ(contents("sol.dat"), encodeStatistics(m));
}

TEST_F(FilesTest, A40ByteStatisticsFileGivesTheKlondikeRecords) {
    ModeStatistics m[4] = {{1500, 120, 7, 3}, {900, 300, 12, 2}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    std::vector<uint8_t> bytes = encodeStatistics(m);
    bytes.resize(40);
    put("sol.dat", bytes);
    ASSERT_EQ(start(), -1);
    EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].games, 12);
    EXPECT_EQ(modeStatistics[THOUGHTFUL_DRAW_ONE].bestTime, NO_BEST_TIME);
    ASSERT_TRUE(salvaredat());
    EXPECT_EQ(contents("sol.dat").size(), 80u);
}

TEST_F(FilesTest, ExitMidGameSavesItAndTheNextStartRestoresAndDeletesIt) {
    put("sol.ini", std::string("draw1thou\r\n3\r\n") + START_FILE.substr(10));
    startPlaying();
    newGame();
    ASSERT_EQ(currentMode(), THOUGHTFUL_DRAW_ONE);
    gameScore[THOUGHTFUL_DRAW_ONE] = 245;
    recycleCount = 2;
    winBonus = 4850;
    gameSeconds[THOUGHTFUL_DRAW_ONE] = 130;
    clockStart = plat::clock::nowDays() - 130.0 / 24 / 60 / 60;  // the clock agrees, or its guard fires
    const Table before = Table::now();

    TForm1->injectChar('x');
    run(20);
    ASSERT_TRUE(plat::quitRequested());
    EXPECT_EQ(std::filesystem::file_size(path("sol.gam")), 1123u);
    EXPECT_EQ(std::filesystem::file_size(path("sol.dat")), 80u);
    const std::vector<uint8_t> saved = contents("sol.gam");

    restart();
    EXPECT_FALSE(exists("sol.gam"));
    EXPECT_EQ(gameInProgress, 1);
    EXPECT_EQ(replayAvailable, 1);
    EXPECT_EQ(undoAvailable, 0);
    EXPECT_EQ(gameScore[THOUGHTFUL_DRAW_ONE], 245);
    EXPECT_EQ(recycleCount, 2);
    EXPECT_EQ(winBonus, 4850);
    // The clock goes on from the saved time; the splash's three seconds count as play.
    const double elapsed = (plat::clock::nowDays() - clockStart) * 24 * 60 * 60;
    EXPECT_NEAR(elapsed, 130 + 3.1, 0.05);
    EXPECT_EQ(0, std::memcmp(before.piles, piles, sizeof piles));
    EXPECT_EQ(0, std::memcmp(before.counts, pileCount, sizeof pileCount));
    int layer = 0;
    for (int p = 0; p < PILE_COUNT; ++p)
        for (int i = 1; i <= pileCount[p]; ++i) {
            const int c = piles[p][i];
            EXPECT_EQ(cardTable[c].face, before.cards[c].face);
            EXPECT_EQ(cardTable[c].faceDown, before.cards[c].faceDown) << "card " << c;
            EXPECT_EQ(cardTable[c].pile, p);
            EXPECT_EQ(cardTable[c].layer, layer++) << "layers in pile order";
            EXPECT_TRUE(tableImage->sprite(cardTable[c].layer).picture == pictureList(cardPicture(c))) << "card " << c;
            if (isColumn(p)) {
                EXPECT_EQ(cardRect(c).left, before.rects[c].left) << "card " << c;
                EXPECT_EQ(cardRect(c).top, before.rects[c].top) << "card " << c;
            }
        }
    // Another exit writes the game again, the same game.
    TForm1->injectChar('X');
    run(20);
    ASSERT_TRUE(plat::quitRequested());
    const std::vector<uint8_t> again = contents("sol.gam");
    ASSERT_EQ(again.size(), saved.size());
    EXPECT_EQ(0, std::memcmp(again.data() + 312, saved.data() + 312, 1107 - 312)) << "piles and counts";
}

TEST_F(FilesTest, ExitWithNoGameWritesOnlyTheStatistics) {
    startPlaying();
    TForm1->injectChar('X');
    run(20);
    ASSERT_TRUE(plat::quitRequested());
    EXPECT_TRUE(exists("sol.dat"));
    EXPECT_FALSE(exists("sol.gam"));
    EXPECT_FALSE(exists("sol.ini"));
    restart();
    EXPECT_EQ(gameInProgress, 0);
    EXPECT_EQ(pileCount[STOCK], 52);
}

TEST_F(FilesTest, ExitIsRefusedWhileAnActionRunsAndWorksAfterwards) {
    startPlaying();
    TForm1->injectChar(13);
    run(300);  // in the deal animation
    ASSERT_EQ(busy, 1);
    TForm1->injectChar('X');
    run(20);
    EXPECT_FALSE(plat::quitRequested());
    EXPECT_FALSE(exists("sol.dat"));
    settle();
    TForm1->injectChar('X');
    run(20);
    EXPECT_TRUE(plat::quitRequested());
    EXPECT_TRUE(exists("sol.gam"));
}

TEST_F(FilesTest, AFailedWriteKeepsTheProgramRunning) {
    struct Case {
        const char* blocked;  // a folder in this file's place
        bool inGame;
    } cases[] = {{"sol.dat", false}, {"sol.gam", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        startPlaying();
        if (c.inGame) newGame();
        std::filesystem::create_directories(path(c.blocked) + std::string("/x"));
        plat::clearShownMessageBoxes();
        TForm1->injectChar('X');
        run(20);
        EXPECT_FALSE(plat::quitRequested());  // "Exit without saving?" answered No
        ASSERT_EQ(plat::shownMessageBoxes().size(), 2u);
        EXPECT_NE(plat::shownMessageBoxes()[0].text.find(std::strerror(EISDIR)), std::string::npos);
        EXPECT_EQ(plat::shownMessageBoxes()[1].text, "Exit without saving?");
        EXPECT_EQ(busy, 0);
        EXPECT_TRUE(Timer2.enabled());
        // Once the file can be written, the exit goes through.
        std::filesystem::remove_all(path(c.blocked));
        TForm1->injectChar('X');
        run(20);
        EXPECT_TRUE(plat::quitRequested());
        EXPECT_EQ(exists("sol.gam"), c.inGame);
        consumeQuit();
        appStop();
        started = false;
        std::filesystem::remove(path("sol.gam"));
    }
}

TEST_F(FilesTest, ExitDuringTheCelebrationStopsItAndSavesNoGame) {
    startPlaying();
    Timer3.setEnabled(true);
    const int64_t t0 = plat::clock::monotonicMs();
    TForm1->injectChar('X');
    run(20);
    EXPECT_TRUE(plat::quitRequested());
    EXPECT_FALSE(Timer3.enabled());
    EXPECT_GE(plat::clock::monotonicMs() - t0, 300);
    EXPECT_FALSE(exists("sol.gam"));
}

TEST_F(FilesTest, TerminationSignalsAreTheCloseRequest) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        startPlaying();
        newGame();
        signalAndWait(sig);
        EXPECT_TRUE(plat::quitRequested());
        EXPECT_EQ(std::filesystem::file_size(path("sol.gam")), 1123u);
        restart();
        EXPECT_EQ(gameInProgress, 1);
        consumeQuit();
        appStop();
        started = false;
    }
}

TEST_F(FilesTest, ACloseRequestWhileBusyExitsOnceTheActionHasFinished) {
    startPlaying();
    TForm1->injectChar(13);
    run(300);
    ASSERT_EQ(busy, 1);
    signalAndWait(SIGTERM);
    EXPECT_FALSE(plat::quitRequested());
    EXPECT_TRUE(closePending());
    EXPECT_FALSE(exists("sol.gam"));
    for (int t = 0; t < 20000 && !plat::quitRequested(); t += 10) run(10);
    EXPECT_TRUE(plat::quitRequested());
    EXPECT_FALSE(closePending());
    EXPECT_EQ(std::filesystem::file_size(path("sol.gam")), 1123u);
    // The game saved is the one dealt whole, not one caught in the middle of the deal.
    SavedGame g;
    const std::vector<uint8_t> bytes = contents("sol.gam");
    ASSERT_TRUE(decodeSavedGame(bytes.data(), bytes.size(), g));
    // Auto-play may already have sent a dealt ace up, so the columns and foundations hold 28 together.
    int dealt = 0;
    for (int p = FOUNDATION_1; p <= FOUNDATION_4; ++p) dealt += g.pileCount[p];
    for (int p = COLUMN_1; p <= COLUMN_7; ++p) dealt += g.pileCount[p];
    EXPECT_EQ(dealt, 28);
    EXPECT_EQ(g.pileCount[STOCK], 24);
}

TEST_F(FilesTest, ADamagedSavedGameIsTreatedAsAbsentAndDeleted) {
    std::vector<uint8_t> bytes(1123, 0);
    put("sol.gam", bytes);
    startPlaying();
    EXPECT_FALSE(exists("sol.gam"));
    EXPECT_EQ(gameInProgress, 0);
    EXPECT_EQ(replayAvailable, 0);
    EXPECT_EQ(pileCount[STOCK], 52);
    for (int c = 1; c <= 52; ++c) EXPECT_EQ(cardTable[c].face, c);
}

TEST_F(FilesTest, FilesOfRandomBytesStillGiveAPlayableGame) {
    std::mt19937 random(12);
    for (size_t size : {size_t(0), size_t(7), size_t(80), size_t(1123), size_t(5000)}) {
        SCOPED_TRACE(size);
        for (const char* name : {"sol.ini", "sol.dat", "sol.gam", "solr.dat"}) {
            std::vector<uint8_t> bytes(size);
            for (uint8_t& b : bytes) b = uint8_t(random());
            put(name, bytes);
        }
        startPlaying();
        EXPECT_TRUE(isCardBack(cardBack));
        EXPECT_TRUE(deck >= 1 && deck <= 3);
        EXPECT_EQ(gameInProgress, 0);
        newGame();
        EXPECT_EQ(gameInProgress, 1);
        bool seen[53] = {};
        for (int c = 1; c <= 52; ++c) {
            EXPECT_FALSE(seen[cardTable[c].face]);
            seen[cardTable[c].face] = true;
        }
        appStop();
        started = false;
    }
}

// ---- Files the game did not write, and files it cannot read ----

// Start-up clears what a crashed write left (hidden, marked temporaries) and nothing of the
// player's, and only once the player has chosen to play: a No to a screen question touches no file.
TEST_F(FilesTest, StartUpRemovesOnlyItsOwnTemporariesOnceThePlayerGoesOn) {
    const char* temporaries[] = {".sol.dat.tmp-a1B2c3", ".sol.ini.tmp-ZZ9zz9", ".sol.gam.tmp-000000",
                                 ".solr.dat.tmp-Qw3rty"};
    const char* players[] = {"sol.dat.backup", "sol.gam.backup", "sol.dat.202406", "sol.ini.000000", "sol.ini.a1B2c3"};
    for (plat::Answer answer : {plat::Answer::No, plat::Answer::Yes}) {
        SCOPED_TRACE(answer == plat::Answer::Yes ? "Yes" : "No");
        for (const char* name : temporaries) put(name, std::string("half"));
        for (const char* name : players) put(name, std::string("mine"));
        plat::sys::overrideLogicalDpi(480);  // a scale past 4: the screen question is asked
        plat::pushMessageBoxAnswer(answer);
        const int status = start();
        EXPECT_EQ(status, answer == plat::Answer::Yes ? -1 : 0);
        for (const char* name : temporaries) EXPECT_EQ(exists(name), answer == plat::Answer::No) << name;
        for (const char* name : players) EXPECT_EQ(contents(name), std::vector<uint8_t>({'m', 'i', 'n', 'e'})) << name;
        if (started) appStop();
        started = false;
    }
}

// A stored file that exists but cannot be opened (here a link to itself, which even root cannot
// open; without root, a file without read permission does the same) is the player's all the same:
// the player is told, with the system's text and the path, and the game leaves it alone. The writes
// during play pass it by without a word (the player knows), but report that nothing was written; at
// the exit what cannot be saved is told as a failed save is, the other files are saved, and the
// player is asked.
TEST_F(FilesTest, AStoredFileThatCannotBeReadIsLeftAloneAndTheExitSaysItCannotBeSaved) {
    for (const char* kept : {"sol.ini", "sol.dat", "sol.gam"}) {
        SCOPED_TRACE(kept);
        const std::string name = kept;
        std::filesystem::remove(path(kept));
        std::filesystem::create_symlink(path(kept), path(kept));
        plat::clearShownMessageBoxes();
        startPlaying();
        ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
        const std::string told = plat::shownMessageBoxes()[0].text;
        EXPECT_EQ(plat::shownMessageBoxes()[0].kind, plat::BoxKind::Error);
        EXPECT_NE(told.find(path(kept)), std::string::npos) << told;
        EXPECT_NE(told.find(std::strerror(ELOOP)), std::string::npos) << told;
        newGame();
        EXPECT_EQ(writeSettings(), name != "sol.ini");
        EXPECT_EQ(salvaredat(), name != "sol.dat");
        EXPECT_EQ(plat::shownMessageBoxes().size(), 1u) << "a write during play was told again";
        for (const char* other : {"sol.dat", "sol.gam"})
            if (name != other) std::filesystem::remove(path(other));  // so the exit's writes show
        plat::pushMessageBoxAnswer(plat::Answer::Ok);
        plat::pushMessageBoxAnswer(plat::Answer::Yes);
        TForm1->injectChar('X');
        run(20);
        ASSERT_EQ(plat::shownMessageBoxes().size(), 3u);
        const plat::ShownBox& skipped = plat::shownMessageBoxes()[1];
        EXPECT_EQ(skipped.kind, plat::BoxKind::Error);
        EXPECT_NE(skipped.text.find("Cannot write " + path(kept)), std::string::npos) << skipped.text;
        EXPECT_EQ(plat::shownMessageBoxes()[2].text, "Exit without saving?");
        EXPECT_TRUE(consumeQuit());
        EXPECT_TRUE(std::filesystem::is_symlink(path(kept))) << "written over or removed";
        // The file passed by stops nothing: the others, the game in progress too, are saved.
        for (const char* other : {"sol.dat", "sol.gam"})
            if (name != other) {
                EXPECT_TRUE(std::filesystem::is_regular_file(path(other))) << other;
            }
        appStop();
        started = false;
        for (const char* file : {kept, "sol.gam", "sol.dat"}) std::filesystem::remove(path(file));
    }
}

// A FIFO (or a link to one) named like a stored file is not read: start-up and Game replay go on at
// once (with no writer, a blocking open would wait for ever), as if the file were absent.
TEST_F(FilesTest, FilesThatAreNotRegularFilesAreNotReadAndBlockNothing) {
    ::alarm(60);  // a hang fails the test
    struct Case {
        const char* name;
        bool viaLink;
    } cases[] = {{"sol.ini", false}, {"sol.dat", false}, {"sol.gam", false}, {"solr.dat", false},
                 {"sol.ini", true},  {"sol.dat", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.viaLink ? " as a link" : ""));
        const std::string fifo = c.viaLink ? folder + "fifo" : path(c.name);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << std::strerror(errno);
        if (c.viaLink) std::filesystem::create_symlink(fifo, path(c.name));
        plat::clearShownMessageBoxes();
        startPlaying();
        EXPECT_TRUE(plat::shownMessageBoxes().empty());
        EXPECT_EQ(drawOne, 0);
        EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].games, 0);
        EXPECT_EQ(gameInProgress, 0);
        newGame();
        if (std::string(c.name) == "solr.dat") {
            // The deal just written replaced it; a FIFO put back in its place is not replayed.
            std::filesystem::remove(path(c.name));
            ASSERT_EQ(::mkfifo(path(c.name).c_str(), 0644), 0);
            Image40MouseUp();
            settle();
            EXPECT_EQ(gameInProgress, 1);
        }
        EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "a FIFO that was never read was removed";
        appStop();
        started = false;
        for (const char* name : {"sol.ini", "sol.dat", "sol.gam", "solr.dat", "fifo"}) std::filesystem::remove(path(name));
    }
    ::alarm(0);
}

// ---- A way out when the files cannot be written ----

// After the error box of a failed save the player is asked whether to exit without saving, however
// the exit was asked for: Yes ends the program, No keeps the game running.
TEST_F(FilesTest, AFailedSaveAtExitAsksWhetherToExitWithoutSaving) {
    struct Case {
        const char* way;
        void (*ask)();
    } ways[] = {
        {"X key", [] { TForm1->injectChar('X'); }},
        {"Exit button", [] { Image78MouseUp(); }},
        {"window's close", [] { TForm1->injectCloseRequest(); }},
    };
    for (const Case& way : ways) {
        for (plat::Answer answer : {plat::Answer::No, plat::Answer::Yes}) {
            SCOPED_TRACE(std::string(way.way) + (answer == plat::Answer::Yes ? ", Yes" : ", No"));
            startPlaying();
            newGame();
            std::filesystem::create_directories(path("sol.dat") + std::string("/x"));  // the folder stays unwritable for it
            plat::clearShownMessageBoxes();
            plat::pushMessageBoxAnswer(plat::Answer::Ok);
            plat::pushMessageBoxAnswer(answer);
            way.ask();
            run(20);
            ASSERT_EQ(plat::shownMessageBoxes().size(), 2u);
            EXPECT_EQ(plat::shownMessageBoxes()[0].kind, plat::BoxKind::Error);
            EXPECT_EQ(plat::shownMessageBoxes()[1].text, "Exit without saving?");
            EXPECT_EQ(plat::shownMessageBoxes()[1].kind, plat::BoxKind::Confirmation);
            EXPECT_EQ(plat::shownMessageBoxes()[1].buttons, plat::BoxButtons::YesNo);
            EXPECT_EQ(plat::quitRequested(), answer == plat::Answer::Yes);
            EXPECT_FALSE(exists("sol.gam")) << "the exit stops at the first file that fails";
            if (answer == plat::Answer::Yes) {
                EXPECT_EQ(plat::runEventLoop(), 0);
            } else {
                EXPECT_EQ(busy, 0);
                EXPECT_EQ(gameInProgress, 1);
            }
            appStop();
            started = false;
            std::filesystem::remove_all(path("sol.dat"));
        }
    }
}

// A logout's signal cannot wait for an answer: the files are tried once, what fails goes to stderr
// with no box, and the program ends (status 1: not everything was saved).
TEST_F(FilesTest, ATerminationSignalTriesTheSaveOnceAndEnds) {
    startPlaying();
    newGame();
    std::filesystem::create_directories(path("sol.dat") + std::string("/x"));
    plat::clearShownMessageBoxes();
    testing::internal::CaptureStderr();
    signalAndWait(SIGTERM);
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(plat::quitRequested());
    EXPECT_TRUE(plat::shownMessageBoxes().empty());
    EXPECT_NE(told.find(path("sol.dat")), std::string::npos) << told;
    EXPECT_NE(told.find(std::strerror(EISDIR)), std::string::npos) << told;
    EXPECT_EQ(plat::runEventLoop(), 1);
    // A close request by the window manager afterwards is the player's again, and may ask.
    appStop();
    started = false;
    startPlaying();
    newGame();
    plat::clearShownMessageBoxes();
    TForm1->injectCloseRequest();
    run(20);
    EXPECT_EQ(plat::shownMessageBoxes().size(), 2u);
    EXPECT_FALSE(plat::quitRequested());
}

// Apply with another drawing mode deals a game in that mode, then writes "sol.ini". When that write
// failed, the exit writes the settings again before the game, so the game comes back in its mode.
TEST_F(FilesTest, ASettingsWriteThatFailedIsMadeGoodAtExitBeforeTheGame) {
    startPlaying();
    newGame();
    ASSERT_EQ(drawOne, 0);
    std::filesystem::create_directories(path("sol.ini") + std::string("/x"));
    plat::clearShownMessageBoxes();
    Image49MouseUp();
    run(20);
    nextDrawOne = 1;  // the Draw One check picture's choice
    Image67MouseUp();
    settle();
    autoplay = 0;
    ASSERT_EQ(drawOne, 1);
    ASSERT_EQ(gameInProgress, 1);
    ASSERT_EQ(plat::shownMessageBoxes().size(), 1u) << "the failed write was told";
    EXPECT_TRUE(settingsWritePending());

    // Still unwritable: the exit stops before the game is written under a file of the old mode.
    plat::clearShownMessageBoxes();
    TForm1->injectChar('X');
    run(20);
    EXPECT_FALSE(plat::quitRequested());
    ASSERT_EQ(plat::shownMessageBoxes().size(), 2u);
    EXPECT_NE(plat::shownMessageBoxes()[0].text.find(path("sol.ini")), std::string::npos);
    EXPECT_FALSE(exists("sol.gam"));

    std::filesystem::remove_all(path("sol.ini"));
    const Table before = Table::now();
    TForm1->injectChar('X');
    run(20);
    ASSERT_TRUE(plat::quitRequested());
    EXPECT_EQ(contents("sol.ini")[4], '1') << "draw1";
    restart();
    EXPECT_EQ(drawOne, 1);
    EXPECT_EQ(gameInProgress, 1);
    EXPECT_EQ(0, std::memcmp(before.counts, pileCount, sizeof pileCount));
}

TEST_F(FilesTest, AnExitDoesNotRewriteSettingsThatWereWritten) {
    startPlaying();
    ASSERT_TRUE(writeSettings());
    std::filesystem::remove(path("sol.ini"));
    TForm1->injectChar('X');
    run(20);
    ASSERT_TRUE(plat::quitRequested());
    EXPECT_FALSE(exists("sol.ini"));
}

// ---- Counters at the top of their range ----

// A hand-edited "sol.dat" with matching check words may hold counters at the int32 limit; the next
// game counted stops there (as the score does) instead of wrapping to a negative count.
TEST_F(FilesTest, StatisticsCountersStopAtTheirLimit) {
    struct Case {
        const char* how;
        void (*count)();
        bool winCounted;
    } cases[] = {
        {"an abandoned game", [] { Image37MouseUp(); }, false},
        {"a win", [] { winSequence(); }, true},
        {"the clock guard", [] { clockGuard(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ModeStatistics m[4] = {START_STATISTICS, {100, 300, INT32_MAX, INT32_MAX}, START_STATISTICS,
                               START_STATISTICS};
        put("sol.dat", encodeStatistics(m));
        startPlaying();
        ASSERT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].games, INT32_MAX);
        newGame();
        plat::clearShownMessageBoxes();
        c.count();
        settle();
        EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].games, INT32_MAX);
        EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].wins, INT32_MAX);
        // Stored with a matching check word: read back as it is.
        ModeStatistics back[4] = {START_STATISTICS, START_STATISTICS, START_STATISTICS, START_STATISTICS};
        const std::vector<uint8_t> bytes = contents("sol.dat");
        decodeStatistics(bytes.data(), bytes.size(), back);
        EXPECT_EQ(back[KLONDIKE_DRAW_THREE].games, INT32_MAX);
        EXPECT_EQ(back[KLONDIKE_DRAW_THREE].wins, INT32_MAX);
        EXPECT_EQ(back[KLONDIKE_DRAW_THREE].bestScore, c.winCounted ? modeStatistics[KLONDIKE_DRAW_THREE].bestScore : 100);
        consumeQuit();
        appStop();
        started = false;
        std::filesystem::remove(path("sol.dat"));
    }
}

}  // namespace
