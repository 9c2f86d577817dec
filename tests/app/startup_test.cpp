// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <fstream>

#include "app_harness.h"
#include "files/program.h"
#include "platform/scale.h"
#include "controls/toolbar.h"
#include "shell/loading.h"
#include "view/deal_animation.h"
#include "view/celebration.h"
#include "view/table_view.h"
#include "view/geometry.h"

namespace {

TEST_F(AppTest, SplashThenPlayingWindowOnA1280x1024Screen) {
    ASSERT_EQ(start(), -1);
    EXPECT_EQ(TForm1->clientWidth(), 600);
    EXPECT_EQ(TForm1->clientHeight(), 400);
    EXPECT_EQ(TForm1->left(), 340);
    EXPECT_EQ(TForm1->top(), 208);
    EXPECT_TRUE(Image1->visible());
    EXPECT_FALSE(Panel1->visible());
    EXPECT_FALSE(Image321->visible());

    run(2850);  // 28 ticks: still the splash
    EXPECT_EQ(TForm1->clientWidth(), 600);
    EXPECT_FALSE(Timer2.enabled());

    run(250);
    EXPECT_EQ(TForm1->clientWidth(), WINDOW_WIDTH);
    EXPECT_EQ(TForm1->clientHeight(), 768);
    EXPECT_EQ(TForm1->left(), 128);
    EXPECT_EQ(TForm1->top(), 100);
    EXPECT_FALSE(Image1->visible());
    EXPECT_TRUE(Panel1->visible());
    EXPECT_TRUE(Image321->visible());
    EXPECT_EQ(Image321->top(), TOOLBAR_HEIGHT);
    EXPECT_EQ(Image321->width(), TABLE_WIDTH);
    EXPECT_EQ(Image321->height(), TABLE_HEIGHT);
    EXPECT_FALSE(Timer1.enabled());
    EXPECT_TRUE(Timer2.enabled());
    EXPECT_EQ(Timer2.interval(), 50);
    EXPECT_FALSE(Timer3.enabled());  // the celebration's, until a win
    EXPECT_EQ(Timer3.interval(), 30);
    EXPECT_FALSE(Timer4.enabled());  // the deal's, until a game is started
    EXPECT_EQ(aalabel2->text(), "0");
    EXPECT_EQ(aalabel3->text(), "0:00");
    EXPECT_EQ(aaLabel1->text(), "Version  5.0");
    EXPECT_EQ(aalabel4->text(), "TarvoSolitaire");
    EXPECT_EQ(aalabel4->left(), 460);
    EXPECT_EQ(aaLabel1->left(), 399);
    EXPECT_EQ(nmm->left(), 399);
    EXPECT_FALSE(nmm->visible());
}

// The splash's three seconds count from its first frame, however long the start took before it:
// here a question about the screen that the player answers after five seconds (a desktop at 200 %
// whose screen cannot hold the doubled window: the game runs at 1).
TEST_F(AppTest, SplashTicksCountFromItsFirstFrame) {
    plat::sys::overrideScreen(1024, 768);
    plat::sys::overrideLogicalDpi(192);
    plat::pushMessageBoxAnswer(plat::Answer::Yes);
    plat::scriptMessageBoxAnswerMs(5000);
    const int64_t begun = plat::clock::monotonicMs();
    ASSERT_EQ(start(), -1);
    const int64_t shownAt = plat::clock::monotonicMs();
    EXPECT_GE(shownAt - begun, 5000);
    // The splash is on screen: the window's first frame shows its picture.
    ASSERT_TRUE(TForm1->isShown());
    const plat::Bitmap& splash = Image1->picture();
    ASSERT_EQ(splash.width(), SPLASH_WIDTH);
    for (auto [x, y] : {std::pair{300, 200}, {10, 10}, {590, 390}})
        EXPECT_EQ(TForm1->frame().pixel(x, y), splash.pixel(x, y)) << x << "," << y;
    EXPECT_TRUE(Timer1.enabled());
    EXPECT_EQ(Timer1.dueAt(), shownAt + 100);

    run(2950);
    EXPECT_EQ(TForm1->clientWidth(), SPLASH_WIDTH);
    ASSERT_EQ(soundRequests().size(), 1u);  // the tune, on the second tick after the frame
    run(100);
    EXPECT_EQ(TForm1->clientWidth(), WINDOW_WIDTH);
}

// On a machine too slow to decode the pictures within the splash's three seconds the splash stays,
// its loop still running, until they are in; then the table shows at once, with its pictures.
TEST_F(AppTest, TheSplashWaitsForThePicturesTheTableNeeds) {
    loading::holdAfterSplash(true);
    const int status = start();
    loading::holdAfterSplash(false);
    ASSERT_EQ(status, -1);
    run(4000);
    EXPECT_EQ(TForm1->clientWidth(), SPLASH_WIDTH);
    EXPECT_TRUE(Image1->visible());
    EXPECT_FALSE(Image321->visible());
    EXPECT_FALSE(Timer2.enabled());
    EXPECT_TRUE(Timer1.enabled());
    EXPECT_GE(openingTicks, 40);  // the ticks kept coming
    EXPECT_FALSE(plat::quitRequested());

    loading::releaseHold();
    run(1);
    EXPECT_EQ(TForm1->clientWidth(), WINDOW_WIDTH);
    EXPECT_TRUE(Image321->visible());
    EXPECT_TRUE(Timer2.enabled());
    EXPECT_FALSE(Timer1.enabled());
    ASSERT_FALSE(pictureList(cardBack).empty());
    for (int i = 0; i < 52; ++i) EXPECT_TRUE(tableImage->sprite(i).picture == pictureList(cardBack)) << i;
    EXPECT_EQ(tableImage->baseRect({40, 400, 1, 1}).pixel(0, 0), pictureList(FELT_PICTURE).pixel(40, 400));
    EXPECT_FALSE(Image2->picture().empty());  // the title bar's art
}

// Each picture decoded on the worker lands where decoding it inline puts it: the picture list by
// number, the window's art on its controls, every card's picture on its sprite. Of the card designs
// only the one in play is decoded, and nothing of the panels, which decode theirs as one opens.
TEST_F(AppTest, PicturesDecodedOnTheWorkerAreThoseDecodedInline) {
    // An empty list first, so nothing an earlier start loaded can stand in for this one's.
    DecodedPictures blank;
    for (int n = 0; n < PICTURE_COUNT; ++n) blank.numbers.push_back(n);
    blank.pictures.resize(PICTURE_COUNT);
    installPictures(std::move(blank));
    startPlaying();

    const std::string assets = plat::assetFolder();
    const auto picture = [&](const std::string& name) {
        return plat::Bitmap::loadPng(assets + "/pictures/" + name + ".png");
    };
    for (int n = 0; n < PICTURE_COUNT; ++n) {
        const std::string path = picturePath(assets, n);
        if (path.empty() || (designOfPicture(n) != 0 && designOfPicture(n) != deck) || n == PANEL_SHADOW_PICTURE)
            EXPECT_TRUE(pictureList(n).empty()) << n;
        else
            EXPECT_TRUE(pictureList(n) == plat::Bitmap::loadPng(path)) << n;
    }
    EXPECT_TRUE(Image1->picture().empty());  // the splash's, let go once the table shows
    EXPECT_TRUE(Image2->picture() == picture("titlebar"));
    EXPECT_TRUE(Image6->picture() == picture("version"));
    EXPECT_TRUE(nmm->picture() == picture("nmm"));
    EXPECT_TRUE(Image3->picture().empty());
    EXPECT_TRUE(Image13->picture().empty());
    for (int n = 1; n <= 18; ++n) {
        if (!buttonImage[n]) continue;
        const std::string name = "button_" + std::to_string(n == 14 ? 13 : n);
        EXPECT_TRUE(buttonImage[n]->picture() == picture(buttonState[n] ? name + "_lit" : name)) << n;
    }
    for (int c = 1; c <= 52; ++c)
        EXPECT_TRUE(tableImage->sprite(cardTable[c].layer).picture == pictureList(cardPicture(c))) << c;
}

TEST_F(AppTest, IntroPlaysOnTheSecondTickOnlyWithSoundFx) {
    ASSERT_EQ(start(), -1);
    run(150);
    EXPECT_TRUE(soundRequests().empty());
    run(100);
    ASSERT_EQ(soundRequests().size(), 1u);
    EXPECT_EQ(soundRequests()[0], Sound::intro);
    run(3000);
    EXPECT_EQ(soundRequests().size(), 1u);
}

TEST_F(AppTest, NoIntroWithSoundFxOff) {
    ASSERT_EQ(start(), -1);
    soundfx = 0;
    run(3200);
    EXPECT_TRUE(soundRequests().empty());
}

TEST_F(AppTest, FirstStartGivesTheStartValuesAndAFaceDownPack) {
    startPlaying();
    EXPECT_EQ(drawOne, 0);
    EXPECT_EQ(thoughtful, 0);
    EXPECT_EQ(cardBack, 1);
    EXPECT_EQ(deck, 2);
    EXPECT_EQ(gameInProgress, 0);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(pileCount[STOCK], 52);
    // The pack shows as 13 backs climbing one pixel right and up every fourth card.
    int visible = 0;
    for (int i = 0; i < 52; ++i) {
        const plat::RectF r = tableImage->sprite(i).rect;
        EXPECT_DOUBLE_EQ(r.width(), CARD_WIDTH);
        EXPECT_DOUBLE_EQ(r.height(), CARD_HEIGHT);
        if (r.top == -200) continue;
        ++visible;
        EXPECT_EQ((51 - i) % 4, 0);
        EXPECT_DOUBLE_EQ(r.left, 25 + (51 - i) / 4);
        EXPECT_DOUBLE_EQ(r.top, 17 - (51 - i) / 4);
        EXPECT_TRUE(tableImage->sprite(i).picture == pictureList(cardBack));
    }
    EXPECT_EQ(visible, 13);
    // The data folder was made.
    EXPECT_TRUE(std::filesystem::is_directory(documents + "/Quennel/Solitaire"));
    EXPECT_EQ(dataFolder, documents + "/Quennel/Solitaire/");
}

TEST_F(AppTest, TableIgnoresClicksBeforeTheFirstGame) {
    startPlaying();
    const plat::RectF before = tableImage->sprite(51).rect;
    TForm1->injectMouseMove(80, TOOLBAR_HEIGHT + 90);
    TForm1->injectMouseDown(plat::MouseButton::Left, 80, TOOLBAR_HEIGHT + 90);
    run(100);
    TForm1->injectMouseUp(plat::MouseButton::Left, 80, TOOLBAR_HEIGHT + 90);
    run(500);
    EXPECT_EQ(pileCount[STOCK], 52);
    EXPECT_EQ(pileCount[WASTE], 0);
    EXPECT_TRUE(tableImage->sprite(51).rect == before);
}

struct CheckCase {
    const char* name;
    int width, height, depth, dpi;
    std::vector<plat::Answer> answers;
    int status;  // -1: the game runs
    std::vector<std::string> asked;
    double scale = 1;  // the screen scale it runs at
};

class StartupChecks : public AppTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(StartupChecks, AskOrEndAsTheEnvironmentRequires) {
    const CheckCase& c = GetParam();
    plat::sys::overrideScreen(c.width, c.height);
    plat::sys::overrideColourDepth(c.depth);
    plat::sys::overrideLogicalDpi(c.dpi);
    for (plat::Answer a : c.answers) plat::pushMessageBoxAnswer(a);
    EXPECT_EQ(start(), c.status);
    ASSERT_EQ(plat::shownMessageBoxes().size(), c.asked.size());
    for (size_t i = 0; i < c.asked.size(); ++i) EXPECT_EQ(plat::shownMessageBoxes()[i].text, c.asked[i]);
    if (c.status < 0) {
        EXPECT_DOUBLE_EQ(plat::screenScale(), c.scale);
        EXPECT_EQ(TForm1->frame().scale(), plat::drawScale());
    }
}

const std::string VIDEO = "Minimum video mode required is 1024x768! Continue?";
const std::string DPI = "Your screen resolution is not 96 DPI! Continue?";
const std::string COLOUR = "Minimum color quality is 16 bits per pixel!";

INSTANTIATE_TEST_SUITE_P(
    Environment, StartupChecks,
    ::testing::Values(CheckCase{"exact1024x768", 1024, 768, 24, 96, {}, -1, {}},
                      CheckCase{"depth16passes", 1280, 1024, 16, 96, {}, -1, {}},
                      CheckCase{"depth15ends", 1280, 1024, 15, 96, {}, 1, {COLOUR}},
                      CheckCase{"small800x600Yes", 800, 600, 24, 96, {plat::Answer::Yes}, -1, {VIDEO}},
                      CheckCase{"small800x600No", 800, 600, 24, 96, {plat::Answer::No}, 0, {VIDEO}},
                      // The game draws at the desktop's scale: 120 DPI is 1.25, and 1280 x 960 fits.
                      CheckCase{"dpi120DrawnAtItsScale", 1280, 1024, 24, 120, {}, -1, {}, 1.25},
                      CheckCase{"dpi192On4k", 3840, 2160, 24, 192, {}, -1, {}, 2},
                      // 2048 x 1536 does not fit: asked, and on Yes the largest scale that fits.
                      CheckCase{"dpi192TooLargeYes", 1280, 1024, 24, 192, {plat::Answer::Yes}, -1, {DPI}, 1.25},
                      CheckCase{"dpi192TooLargeNo", 1280, 1024, 24, 192, {plat::Answer::No}, 0, {DPI}},
                      CheckCase{"dpi480OverFour", 4096, 3072, 24, 480, {plat::Answer::Yes}, -1, {DPI}, 4},
                      CheckCase{"bothAskedInOrder", 800, 600, 24, 144, {plat::Answer::Yes, plat::Answer::Yes}, -1,
                                {VIDEO, DPI}}),
    [](const auto& info) { return std::string(info.param.name); });

// With no home folder the game has no data folder: it says so, and what to set, in the box and on
// stderr (where a player starting it from a terminal looks).
TEST_F(AppTest, UnknownHomeEndsWithTheErrorAndTouchesNothing) {
    plat::sys::overrideDocumentsFolder(std::nullopt);
    testing::internal::CaptureStderr();
    EXPECT_EQ(start(), 1);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
    const std::string boxText = plat::shownMessageBoxes()[0].text;
    EXPECT_EQ(plat::shownMessageBoxes()[0].kind, plat::BoxKind::Error);
    for (const std::string& told : {boxText, stderrText}) {
        EXPECT_NE(told.find("home folder is unknown"), std::string::npos) << told;
        EXPECT_NE(told.find("Set HOME"), std::string::npos) << told;
        EXPECT_EQ(told.find("Windows"), std::string::npos) << told;
    }
    EXPECT_FALSE(std::filesystem::exists(documents));
}

// A missing picture, window picture or clip is named in an error box and ends the program.
class MissingAsset : public AppTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingAsset, IsNamedAndEndsTheProgram) {
    const std::filesystem::path partial = home / "assets";
    std::filesystem::copy(std::getenv("TARVO_TEST_ASSET_DIR"), partial,
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(partial / GetParam());
    plat::setAssetFolder(partial.string());
    EXPECT_EQ(start(), 1);
    ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
    const std::string name = std::filesystem::path(GetParam()).filename().string();
    EXPECT_NE(plat::shownMessageBoxes()[0].text.find(name), std::string::npos) << plat::shownMessageBoxes()[0].text;
    EXPECT_EQ(plat::shownMessageBoxes()[0].kind, plat::BoxKind::Error);
}

// The panels' pictures too, though they are decoded only when a panel opens.
INSTANTIATE_TEST_SUITE_P(Files, MissingAsset,
                         ::testing::Values("pictures/073.png", "pictures/button_17_lit.png", "sounds/fis2.wav",
                                           "pictures/panel.png", "pictures/067.png"));

TEST_F(AppTest, APictureThatCannotBeDecodedWhileTheSplashShowsEndsTheProgram) {
    const std::filesystem::path partial = home / "assets";
    std::filesystem::copy(std::getenv("TARVO_TEST_ASSET_DIR"), partial,
                          std::filesystem::copy_options::recursive);
    { std::ofstream(partial / "pictures" / "120.png", std::ios::trunc) << "not a picture"; }
    plat::setAssetFolder(partial.string());
    ASSERT_EQ(start(), -1);  // the file is there; the splash shows
    run(150);
    ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
    EXPECT_NE(plat::shownMessageBoxes()[0].text.find("120.png"), std::string::npos)
        << plat::shownMessageBoxes()[0].text;
    EXPECT_TRUE(plat::quitRequested());
    EXPECT_EQ(plat::runEventLoop(), 1);
}

TEST_F(AppTest, DataFolderThatCannotBeMadeIsNotReported) {
    // A plain file where the documents folder should be: nothing can be created below it.
    std::filesystem::create_directories(home);
    { std::ofstream(documents) << "not a folder"; }
    EXPECT_EQ(start(), -1);
    EXPECT_TRUE(plat::shownMessageBoxes().empty());
}

TEST_F(AppTest, WindowsNameIsUnknownOnLinux) { EXPECT_EQ(windowsName(), "Unknown"); }

}  // namespace
