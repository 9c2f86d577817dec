// SPDX-License-Identifier: GPL-3.0-or-later
// "Winnable deals only" in the whole game: the settings panel's box, its file, and the deals New
// game makes with it on (each one the solver wins in the game's mode) and off (the shuffle of old).
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app_harness.h"
#include "controls/commands.h"
#include "controls/settings_panel.h"
#include "controls/toolbar.h"
#include "engine/deal.h"
#include "engine/deal_solver.h"
#include "engine/random.h"
#include "engine/winnable_deals.h"

namespace {

class WinnableTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        folder = documents + "/Quennel/Solitaire/";
        std::filesystem::create_directories(folder);
    }

    std::string path(const char* name) const { return folder + name; }
    std::string contents(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void put(const char* name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    void click(plat::Control* c) {
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->shown());
        const int x = c->windowX() + c->width() / 2, y = c->windowY() + c->height() / 2;
        pressReady = 1;
        TForm1->injectMouseMove(x, y);
        TForm1->injectMouseDown(plat::MouseButton::Left, x, y);
        run(20);
        TForm1->injectMouseUp(plat::MouseButton::Left, x, y);
        run(20);
    }
    // The settings panel opened, these boxes clicked, and applied.
    void changeSettings(std::initializer_list<plat::ImageControl**> boxes) {
        Image49MouseUp();
        run(20);
        for (auto** box : boxes) click(*box);
        Image67MouseUp();
        settle();
    }
    static void newGame() {
        Image37MouseUp();
        settle();
    }
    // The faces of the pack as dealt, cards 1..52.
    static std::vector<int> faces() {
        std::vector<int> f;
        for (int c = 1; c <= 52; ++c) f.push_back(cardTable[c].face);
        return f;
    }
    // The table as the New game dealt it, solved.
    static Verdict verdictOfTheDeal() {
        SolveLimits limits;
        limits.seconds = 20;
        return solveTable(limits).verdict;
    }

    std::string folder;
};

}  // namespace

// Off (the start value), New game shuffles exactly as it always has: the same faces from the same seed.
TEST_F(WinnableTest, OffTheShuffleIsTheOneOfOld) {
    startPlaying();
    ASSERT_EQ(winnableOnly, 0);
    for (uint64_t seed : {1u, 21u, 4242u}) {
        randomSeed(seed);
        newGame();
        const std::vector<int> dealt = faces();
        randomSeed(seed);
        resetCardTable();
        shuffleDeck();
        EXPECT_EQ(faces(), dealt) << "seed " << seed;
    }
    EXPECT_FALSE(std::filesystem::exists(path("solw.ini")));
}

// The box in the panel turns it on: the choice is stored in its own file (sol.ini keeps its eleven
// lines), and every New game, in each of the four modes, deals a game the solver wins; Game replay
// deals it again. Back off, the file says so and the next shuffle is an ordinary one.
TEST_F(WinnableTest, OnEveryNewGameIsOneTheSolverWins) {
    startPlaying();
    autoplay = 0;
    changeSettings({&winnableCheck});
    ASSERT_EQ(winnableOnly, 1);
    EXPECT_EQ(contents("solw.ini"), "winnable\r\n");
    const std::string ini = contents("sol.ini");
    EXPECT_EQ(std::count(ini.begin(), ini.end(), '\n'), 11) << ini;

    struct Mode {
        plat::ImageControl** variant;
        plat::ImageControl** drawing;
        uint8_t thoughtful, drawOne;
    } modes[] = {{&Image25, &Image4, 0, 1}, {&Image25, &Image5, 0, 0}, {&Image26, &Image4, 1, 1}, {&Image26, &Image5, 1, 0}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(testing::Message() << "thoughtful " << int(m.thoughtful) << ", draw one " << int(m.drawOne));
        changeSettings({m.variant, m.drawing});  // a game in progress: Apply deals in the new mode
        ASSERT_EQ(thoughtful, m.thoughtful);
        ASSERT_EQ(drawOne, m.drawOne);
        EXPECT_EQ(verdictOfTheDeal(), Verdict::Winnable);
        // Meanwhile the next one is found, and New game takes it.
        finishWinnableSearch();
        plat::processEvents();
        EXPECT_TRUE(winnableDealReady());
        newGame();
        EXPECT_EQ(verdictOfTheDeal(), Verdict::Winnable);
        const std::vector<int> dealt = faces();
        Image40MouseUp();  // Game replay
        settle();
        EXPECT_EQ(faces(), dealt);
    }

    changeSettings({&winnableCheck});
    EXPECT_EQ(winnableOnly, 0);
    EXPECT_EQ(contents("solw.ini"), "any deal\r\n");
    EXPECT_FALSE(winnableDealReady());
    randomSeed(77);
    newGame();
    const std::vector<int> dealt = faces();
    randomSeed(77);
    resetCardTable();
    shuffleDeck();
    EXPECT_EQ(faces(), dealt);
}

// The option's file as the player may find it: only "winnable" turns it on; anything else, or a file
// that cannot be read, leaves it off, and the file is left as it was.
TEST_F(WinnableTest, TheFileTurnsItOnOnlyWhenItSaysSo) {
    const struct {
        const char* text;
        uint8_t on;
    } cases[] = {
        {"winnable\r\n", 1}, {"winnable\n", 1}, {"winnable", 1}, {"", 0},
        {"any deal\r\n", 0}, {"Winnable\r\n", 0}, {"winnable deals\r\n", 0}, {"\xff\xfe\x00garbage", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        put("solw.ini", c.text);
        startPlaying();
        EXPECT_EQ(winnableOnly, c.on);
        EXPECT_EQ(nextWinnableOnly, c.on);
        EXPECT_EQ(contents("solw.ini"), c.text) << "the file was changed";
        appStop();
        started = false;
        resetWinnableDealsState();
    }
}

TEST_F(WinnableTest, AFileThatCannotBeReadLeavesItOffAndIsNotWrittenOver) {
    std::filesystem::create_symlink(path("solw.ini"), path("solw.ini"));  // not even root opens it
    startPlaying();
    EXPECT_EQ(winnableOnly, 0);
    EXPECT_FALSE(plat::shownMessageBoxes().empty()) << "the player was not told";
    plat::clearShownMessageBoxes();
    changeSettings({&winnableCheck});
    EXPECT_TRUE(std::filesystem::is_symlink(path("solw.ini"))) << "written over";
}

TEST_F(WinnableTest, AMissingFileLeavesItOff) {
    startPlaying();
    EXPECT_EQ(winnableOnly, 0);
    EXPECT_TRUE(plat::shownMessageBoxes().empty());
    EXPECT_FALSE(std::filesystem::exists(path("solw.ini")));
}
