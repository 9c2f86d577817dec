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
#include "engine/scoring.h"
#include "shell/file_formats.h"
#include "shell/settings_file.h"
#include "shell/shutdown.h"
#include "shell/stats_file.h"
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
        EXPECT_FALSE(plat::quitRequested());
        ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
        EXPECT_NE(plat::shownMessageBoxes()[0].text.find(std::strerror(EISDIR)), std::string::npos);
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

}  // namespace
