// SPDX-License-Identifier: GPL-3.0-or-later
// The settings and statistics panels on the whole game: opening and its refusals, the backdrop,
// the check pictures through the real pointer path, the card-back chooser, Apply, the statistics
// values, Reset Data and Post Data.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "app_harness.h"
#include "controls/commands.h"
#include "controls/panels.h"
#include "controls/settings_panel.h"
#include "controls/stats_panel.h"
#include "controls/toolbar.h"
#include "engine/scoring.h"
#include "files/program.h"
#include "platform/file_io.h"
#include "shell/loading.h"
#include "view/celebration.h"
#include "view/pointer.h"
#include "view/table_view.h"
#include "controls/window_size.h"

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PanelsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startPlaying();
        plat::sys::recordOpenedTargets(true);
    }
    void TearDown() override {
        plat::sys::recordOpenedTargets(false);
        AppTest::TearDown();
    }

    void newGame() {
        Image37MouseUp();
        settle();
    }
    // A press and release on a control, through the window's press path.
    void click(plat::Control* c) {
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->shown());
        const int x = c->windowX() + c->width() / 2, y = c->windowY() + c->height() / 2;
        pressReady = 1;  // as after the pointer left the last button
        TForm1->injectMouseMove(x, y);
        TForm1->injectMouseDown(plat::MouseButton::Left, x, y);
        run(20);
        TForm1->injectMouseUp(plat::MouseButton::Left, x, y);
        run(20);
    }
    static void openSettings() {
        Image49MouseUp();
        run(20);
    }
    static void apply() {
        Image67MouseUp();
        settle();
    }
    std::string file(const char* name) const { return dataFolder + name; }
    // The picture each card's sprite shows now.
    static bool spritesShow(const std::function<int(const Card&)>& picture) {
        for (int c = 1; c <= 52; ++c)
            if (!(tableImage->sprite(cardTable[c].layer).picture == pictureList(picture(cardTable[c]))))
                return false;
        return true;
    }
    // The faces as they lie, pile by pile (a deal places the same card numbers, with new faces).
    static std::vector<uint8_t> pilesNow() {
        std::vector<uint8_t> all;
        for (int p = 0; p < PILE_COUNT; ++p) {
            all.push_back(255);
            for (int i = 1; i <= pileCount[p]; ++i) all.push_back(cardTable[piles[p][i]].face);
        }
        return all;
    }
};

// ---- Opening, the backdrop, closing ----

TEST_F(PanelsTest, SettingsOpensOverABackdropWithTheOptionsTickedAndApplyTakesItAway) {
    ASSERT_EQ(tableImage->count(), 52);
    openSettings();
    EXPECT_EQ(panelOpen, 1);
    EXPECT_EQ(openPanel, SETTINGS_PANEL);
    EXPECT_EQ(busy, 0);
    EXPECT_TRUE(Panel2->visible());
    EXPECT_FALSE(Panel3->visible());
    EXPECT_EQ(Panel2->left(), 156);
    EXPECT_EQ(Panel2->top(), 43);
    EXPECT_EQ(AntiAliasLabel1->text(), "TarvoSolitaire");
    EXPECT_EQ(AntiAliasLabel13->text(), "TarvoSolitaire");  // both name labels are written at start-up

    // Black rectangle first (layer 52), the shadow picture above it (53).
    ASSERT_EQ(tableImage->count(), 54);
    const plat::Sprite& black = tableImage->sprite(52);
    EXPECT_EQ(black.rect, (plat::RectF{164, 51, 824, 531}));
    EXPECT_EQ(black.picture.pixel(330, 240), 0xFF000000u);
    const plat::Sprite& shade = tableImage->sprite(53);
    EXPECT_EQ(shade.rect, (plat::RectF{144, 31, 872, 574}));
    EXPECT_EQ(shade.picture, pictureList(67));

    // The start values: Klondike, Draw Three, every option on, design two.
    using panels::isTicked;
    for (auto* on : {Image25, Image5, Image7, Image8, Image9, Image10, Image11, Image12, Image27, Image81, Image18})
        EXPECT_TRUE(isTicked(on));
    for (auto* off : {Image26, Image4, Image28, Image83}) EXPECT_FALSE(isTicked(off));
    EXPECT_EQ(Image25->picture(), form::checkSel);
    EXPECT_EQ(Image26->picture(), form::checkNotSel);

    apply();
    EXPECT_EQ(panelOpen, 0);
    EXPECT_FALSE(Panel2->visible());
    EXPECT_EQ(tableImage->count(), 52);
}

TEST_F(PanelsTest, OpeningIsRefusedWhileBusyDraggingOrWithAPanelOpen) {
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> open;
        int32_t openPanelAfter;
    };
    const Case cases[] = {
        {"settings while busy", [] { busy = 1; }, Image49MouseUp, 0},
        {"statistics while busy", [] { busy = 1; }, Image52MouseUp, 0},
        {"settings while dragging", [] { dragging = 1; }, Image49MouseUp, 0},
        {"statistics while dragging", [] { dragging = 1; }, Image52MouseUp, 0},
        {"settings over statistics", Image52MouseUp, Image49MouseUp, STATISTICS_PANEL},
        {"statistics over settings", Image49MouseUp, Image52MouseUp, SETTINGS_PANEL},
        {"settings twice", Image49MouseUp, Image49MouseUp, SETTINGS_PANEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        const bool settingsShown = Panel2->visible(), statsShown = Panel3->visible();
        const int layers = tableImage->count();
        c.open();
        EXPECT_EQ(openPanel, c.openPanelAfter);
        EXPECT_EQ(Panel2->visible(), settingsShown);
        EXPECT_EQ(Panel3->visible(), statsShown);
        EXPECT_EQ(tableImage->count(), layers);
        // Back to a closed table for the next case.
        busy = dragging = 0;
        if (openPanel == SETTINGS_PANEL) Image67MouseUp();
        if (openPanel == STATISTICS_PANEL) Image70MouseUp();
        settle();
        openPanel = 0;
        ASSERT_EQ(panelOpen, 0);
        ASSERT_EQ(tableImage->count(), 52);
    }
}

TEST_F(PanelsTest, StatisticsStaysOpenUnderASettingsPressAndItsOwnCloseStillWorks) {
    Image52MouseUp();
    Image49MouseUp();
    Image67MouseUp();  // Apply of a settings panel that is not open changes nothing
    EXPECT_EQ(panelOpen, 1);
    EXPECT_TRUE(Panel3->visible());
    EXPECT_FALSE(Panel2->visible());
    EXPECT_FALSE(std::filesystem::exists(file("sol.ini")));
    Image70MouseUp();
    EXPECT_EQ(panelOpen, 0);
    EXPECT_FALSE(Panel3->visible());
    EXPECT_EQ(tableImage->count(), 52);
}

TEST_F(PanelsTest, OpeningDuringTheCelebrationStopsItAndClearsItsSpritesFirst) {
    startCelebration();  // as after a win: four aces above the cards, the timer running
    ASSERT_EQ(tableImage->count(), 56);
    const double before = plat::clock::nowDays();
    openSettings();
    EXPECT_FALSE(Timer3.enabled());
    EXPECT_GE((plat::clock::nowDays() - before) * 86400000.0, 449.0);
    ASSERT_EQ(tableImage->count(), 54);  // the cards and the backdrop, nothing of the celebration
    EXPECT_EQ(tableImage->sprite(52).rect.left, 164);
    EXPECT_EQ(tableImage->sprite(53).picture, pictureList(67));
    EXPECT_EQ(panelOpen, 1);
}

TEST_F(PanelsTest, TheBackdropFollowsTheTableOffset) {
    extraX = 200;
    extraY = 100;
    Image52MouseUp();
    EXPECT_EQ(tableImage->sprite(52).rect.left, 364);
    EXPECT_EQ(tableImage->sprite(52).rect.top, 151);
    EXPECT_EQ(tableImage->sprite(53).rect.left, 344);
    EXPECT_EQ(tableImage->sprite(53).rect.top, 131);
    EXPECT_EQ(Panel3->left(), 356);
    EXPECT_EQ(Panel3->top(), 143);
    Image70MouseUp();
    EXPECT_EQ(tableImage->count(), 52);
}

// ---- The panels' pictures, held only while a panel is open ----

// Nothing of the panels' background or of the shadow behind them (item 67) on the controls, in
// the picture list or on the table.
void expectPanelPicturesLetGo() {
    EXPECT_TRUE(Image3->picture().empty());
    EXPECT_TRUE(Image13->picture().empty());
    EXPECT_TRUE(pictureList(PANEL_SHADOW_PICTURE).empty());
    EXPECT_EQ(tableImage->count(), 52);
}

// Both shown as the loader decodes their files at draw scale s: the background on both panels, the
// shadow in the list and on the table above the black.
void expectPanelPicturesShown(int s) {
    ASSERT_EQ(plat::drawScale(), s);
    const std::string assets = plat::assetFolder();
    const plat::Bitmap art = plat::Bitmap::loadPng(form::panelArtFile(assets));
    const plat::Bitmap shadow = plat::Bitmap::loadPng(picturePath(assets, PANEL_SHADOW_PICTURE));
    ASSERT_EQ(art.scale(), s);
    ASSERT_EQ(shadow.scale(), s);
    EXPECT_TRUE(Image3->picture() == art);
    EXPECT_TRUE(Image13->picture() == art);
    EXPECT_TRUE(pictureList(PANEL_SHADOW_PICTURE) == shadow);
    ASSERT_EQ(tableImage->count(), 54);
    EXPECT_TRUE(tableImage->sprite(53).picture == shadow);
    EXPECT_EQ(tableImage->sprite(53).rect, (plat::RectF{144, 31, 872, 574}));
}

// Each panel opened, closed and opened again, at 1 and after changes of scale made while none was
// open: the pictures are decoded at the scale of the opening and let go at the closing.
TEST_F(AppTest, ThePanelsPicturesAreHeldOnlyWhileAPanelIsOpen) {
    plat::sys::overrideScreen(3840, 2400);
    startPlaying();
    struct Case {
        const char* name;
        double scale;
        void (*open)();
        void (*close)();
    };
    const Case cases[] = {
        {"settings at 1", 1, Image49MouseUp, Image67MouseUp},
        {"statistics at 1", 1, Image52MouseUp, Image70MouseUp},
        {"statistics at 2", 2, Image52MouseUp, Image70MouseUp},
        {"settings at 2", 2, Image49MouseUp, Image67MouseUp},
        {"settings at 1 again", 1, Image49MouseUp, Image67MouseUp},
    };
    expectPanelPicturesLetGo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (plat::screenScale() != c.scale) {
            TForm1->injectScaleChange(c.scale);
            run(100);
            ASSERT_FALSE(loading::redrawing());
            expectPanelPicturesLetGo();  // the redraw decodes nothing of them
        }
        c.open();
        run(20);
        ASSERT_EQ(panelOpen, 1);
        expectPanelPicturesShown(int(c.scale));
        c.close();
        settle();
        ASSERT_EQ(panelOpen, 0);
        expectPanelPicturesLetGo();
    }
}

// The scale changes under the open settings panel, up and back: its pictures follow with the rest
// of the window's art. A design ticked meanwhile leaves the shadow in the list.
TEST_F(AppTest, AnOpenPanelsPicturesFollowAScaleChange) {
    plat::sys::overrideScreen(3840, 2400);
    startPlaying();
    Image49MouseUp();
    run(20);
    expectPanelPicturesShown(1);
    const int x = Image83->windowX() + 5, y = Image83->windowY() + 5;  // Deck Three
    pressReady = 1;
    TForm1->injectMouseMove(x, y);
    TForm1->injectMouseDown(plat::MouseButton::Left, x, y);
    TForm1->injectMouseUp(plat::MouseButton::Left, x, y);
    run(100);
    ASSERT_EQ(nextDeck, 3);
    expectPanelPicturesShown(1);
    for (int s : {2, 1}) {
        SCOPED_TRACE(s);
        TForm1->injectScaleChange(s);
        run(100);
        ASSERT_FALSE(loading::redrawing());
        expectPanelPicturesShown(s);
    }
    Image67MouseUp();
    settle();
    expectPanelPicturesLetGo();
}

// A file of the panels' pictures goes while the game runs: the panel opens without that picture
// and closes as ever, the other picture shown, and one whose file is back shows again.
TEST_F(AppTest, APanelOpensWithoutAPictureWhoseFileWent) {
    namespace fs = std::filesystem;
    // A copy of the assets to take files from; the game runs at 1, so the other scales' are left out.
    const fs::path partial = home / "assets";
    fs::create_directories(partial);
    for (const fs::directory_entry& e : fs::directory_iterator(std::getenv("TARVO_TEST_ASSET_DIR")))
        if (!e.path().filename().string().starts_with("pictures@"))
            fs::copy(e.path(), partial / e.path().filename(), fs::copy_options::recursive);
    plat::setAssetFolder(partial.string());
    startPlaying();
    struct Case {
        const char* file;
        bool artShown, shadowShown;
    };
    const Case cases[] = {{"panel.png", false, true}, {"067.png", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = partial / "pictures" / c.file, away = home / c.file;
        fs::rename(file, away);
        TForm1->injectChar('S');
        settle();
        ASSERT_EQ(panelOpen, 1);
        EXPECT_TRUE(Panel2->visible());
        EXPECT_EQ(Image3->picture().empty(), !c.artShown);
        EXPECT_EQ(pictureList(PANEL_SHADOW_PICTURE).empty(), !c.shadowShown);
        EXPECT_EQ(tableImage->count(), c.shadowShown ? 54 : 53);  // the black either way
        TForm1->present();
        TForm1->injectChar(13);  // Apply
        settle();
        EXPECT_EQ(panelOpen, 0);
        expectPanelPicturesLetGo();
        fs::rename(away, file);
    }
    EXPECT_TRUE(plat::shownMessageBoxes().empty());
}

// ---- The check pictures ----

TEST_F(PanelsTest, CheckPicturesSwitchAtOnceOrOnlyChooseForApply) {
    struct Case {
        const char* name;
        plat::ImageControl** picture;
        uint8_t* changes;   // what the release changes
        uint8_t expected;   // its value afterwards
        uint8_t* untouched; // the live option that must wait for Apply (or null)
    };
    const Case cases[] = {
        {"Card Animation", &Image7, &animation, 0, nullptr},
        {"Game Autoplay", &Image8, &autoplay, 0, nullptr},
        {"Show Info", &Image9, &showInfo, 0, nullptr},
        {"Show Time", &Image10, &showTime, 0, nullptr},
        {"Show Score", &Image11, &showScore, 0, nullptr},
        {"Card Shadow", &Image18, &shadow, 0, nullptr},
        {"No More Moves", &Image27, &nextNoMoreMoves, 0, &noMoreMoves},
        {"Thoughtful", &Image26, &nextThoughtful, 1, &thoughtful},
        {"Draw One", &Image4, &nextDrawOne, 1, &drawOne},
        {"Deck Three", &Image83, &nextDeck, 3, &deck},
        {"Deck One", &Image28, &nextDeck, 1, &deck},
    };
    openSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint8_t live = c.untouched ? *c.untouched : 0;
        click(*c.picture);
        EXPECT_EQ(*c.changes, c.expected);
        if (c.untouched) {
            EXPECT_EQ(*c.untouched, live);
        }
        EXPECT_EQ(panels::isTicked(*c.picture), c.expected != 0);
    }
    // The pairs and the designs: only the chosen one of each group is ticked.
    EXPECT_FALSE(panels::isTicked(Image25));
    EXPECT_FALSE(panels::isTicked(Image5));
    EXPECT_TRUE(panels::isTicked(Image28));
    EXPECT_FALSE(panels::isTicked(Image81));
    EXPECT_FALSE(panels::isTicked(Image83));
    // Show Time and Show Score: the labels change only at Apply.
    EXPECT_TRUE(aalabel2->visible());
    EXPECT_TRUE(aalabel3->visible());
    apply();
    EXPECT_FALSE(aalabel2->visible());
    EXPECT_FALSE(aalabel3->visible());
}

TEST_F(PanelsTest, APressOnSoundFxSoundsAsSoundFxStoodBeforeIt) {
    openSettings();
    clearSoundRequests();
    click(Image12);  // on: the press is heard, then it is switched off
    EXPECT_EQ(soundfx, 0);
    EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::butonel});
    click(Image12);  // off: silent press, switched on
    EXPECT_EQ(soundfx, 1);
    EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::butonel});
}

// The latch as it really runs: nothing opens it between the presses but the controls themselves.
// Every press on a panel's picture clicks, including the first one after Sound FX comes back on.
TEST_F(PanelsTest, EveryPressOnAPanelClicksWithTheLatchLeftToTheControls) {
    struct Press {
        const char* name;
        plat::ImageControl** control;
        std::vector<Sound> sounds;
    };
    const Press settings[] = {
        {"Card Animation", &Image7, {Sound::butonel}},
        {"Game Autoplay", &Image8, {Sound::butonel}},
        {"Show Info", &Image9, {Sound::butonel}},
        {"Sound FX off", &Image12, {Sound::butonel}},
        {"Sound FX on", &Image12, {}},  // pressed while it was off
        {"the next check picture", &Image10, {Sound::butonel}},
        {"Deck Two", &Image81, {Sound::butonel}},
        {"next back", &buttonImage[12], {Sound::butonel}},
        {"a check picture after a panel button", &Image11, {Sound::butonel}},
        {"Apply", &buttonImage[13], {Sound::butonel}},
    };
    const Press statistics[] = {
        {"Thoughtful", &Image30, {Sound::butonel}},
        {"Draw One", &Image20, {Sound::butonel}},
        {"Klondike", &Image29, {Sound::butonel}},
        {"close", &buttonImage[14], {Sound::butonel}},
    };
    auto pressAll = [](const auto& presses) {
        for (const Press& p : presses) {
            SCOPED_TRACE(p.name);
            plat::Control* c = *p.control;
            ASSERT_TRUE(c->shown());
            const int x = c->windowX() + c->width() / 2, y = c->windowY() + c->height() / 2;
            clearSoundRequests();
            TForm1->injectMouseMove(x, y);
            TForm1->injectMouseDown(plat::MouseButton::Left, x, y);
            run(20);
            EXPECT_EQ(soundRequests(), p.sounds);
            TForm1->injectMouseUp(plat::MouseButton::Left, x, y);
            run(20);
        }
    };
    openSettings();
    pressAll(settings);
    EXPECT_EQ(panelOpen, 0);
    EXPECT_EQ(showTime, 0);
    EXPECT_EQ(nextDeck, 2);
    Image52MouseUp();
    run(20);
    ASSERT_EQ(openPanel, STATISTICS_PANEL);
    pressAll(statistics);
    EXPECT_EQ(panelOpen, 0);
}

// ---- The card-back chooser and its preview ----

TEST(CardBackCycle, NextAndPreviousWalkTheSixteenBacks) {
    struct Case {
        int from, next, previous;
    };
    const Case cases[] = {{1, 2, 85}, {7, 8, 6}, {8, 78, 7}, {78, 79, 8}, {85, 1, 84}, {9, 9, 9}, {0, 0, 0}, {86, 86, 86}};
    for (const Case& c : cases) {
        EXPECT_EQ(nextCardBack(c.from), c.next) << c.from;
        EXPECT_EQ(previousCardBack(c.from), c.previous) << c.from;
    }
}

TEST_F(PanelsTest, TheChooserChangesThePreviewAtOnceAndTheTableAtApply) {
    openSettings();
    ASSERT_EQ(cardBack, 1);
    for (int i = 0; i < 8; ++i) Image64MouseUp();
    EXPECT_EQ(cardBack, 78);
    for (int i = 0; i < 8; ++i) Image64MouseUp();
    EXPECT_EQ(cardBack, 1);
    Image61MouseUp();
    EXPECT_EQ(cardBack, 85);
    for (int i = 0; i < 7; ++i) Image61MouseUp();
    EXPECT_EQ(cardBack, 78);
    Image61MouseUp();
    EXPECT_EQ(cardBack, 8);

    // The preview shows the chosen back on its frame; the table's backs wait for Apply.
    const plat::Bitmap& preview = previewImage->sprite(0).picture;
    EXPECT_EQ(previewImage->base(), pictureList(68));
    EXPECT_EQ(preview.pixel(61, 82), pictureList(8).pixel(61, 82));
    EXPECT_TRUE(spritesShow([](const Card&) { return 1; }));
    apply();
    EXPECT_TRUE(spritesShow([](const Card&) { return 8; }));
}

TEST_F(PanelsTest, CardShadowAddsAndRemovesThePreviewsShadowAtOnce) {
    openSettings();
    // A point in the shadow's band, right of the card: frame plus shadow, or the frame alone.
    auto band = [] { return previewImage->sprite(0).picture.pixel(127, 100); };
    const uint32_t withShadow = band();
    click(Image18);
    ASSERT_EQ(shadow, 0);
    const uint32_t without = band();
    EXPECT_NE(withShadow, without);
    plat::Bitmap frameTwice(132, 174, 0);
    frameTwice.drawBlended(pictureList(68), 0, 0);
    frameTwice.drawBlended(pictureList(68), 0, 0);
    EXPECT_EQ(without, frameTwice.pixel(127, 100));
    click(Image18);
    EXPECT_EQ(band(), withShadow);
}

// ---- Apply ----

// The list holds the faces of the design in play and of the one ticked only: a design ticked is
// decoded beside the game, Apply shows it whether or not that decoding has ended, and the design
// left leaves the list.
TEST_F(PanelsTest, ATickedDesignIsDecodedForApplyAndTheOneLeftIsDropped) {
    struct Case {
        const char* name;
        plat::ImageControl** tick;
        uint8_t design;
        bool applyAtOnce;  // in the same turn of the loop as the tick
    };
    const Case cases[] = {
        {"Deck One, decoded before Apply", &Image28, 1, false},
        {"Deck Three, applied at once", &Image83, 3, true},
        {"Deck One again, applied at once", &Image28, 1, true},
        {"Deck Two, decoded before Apply", &Image81, 2, false},
    };
    const std::string assets = plat::assetFolder();
    const auto facesAre = [&](int d) {
        for (int n : designPictures(d))
            if (!(pictureList(n) == plat::Bitmap::loadPng(picturePath(assets, n)))) return false;
        return true;
    };
    const auto noFaceOf = [](int d) {
        for (int n : designPictures(d))
            if (!pictureList(n).empty()) return false;
        return true;
    };
    newGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = deck;
        openSettings();
        if (c.applyAtOnce) {
            // The tick's events in one turn of the loop, and Apply straight after it.
            const int x = (*c.tick)->windowX() + 5, y = (*c.tick)->windowY() + 5;
            pressReady = 1;
            TForm1->injectMouseMove(x, y);
            TForm1->injectMouseDown(plat::MouseButton::Left, x, y);
            TForm1->injectMouseUp(plat::MouseButton::Left, x, y);
            plat::processEvents();
            ASSERT_EQ(nextDeck, c.design);
        } else {
            click(*c.tick);
            EXPECT_TRUE(facesAre(c.design)) << "decoded while the panel is open";
            EXPECT_TRUE(facesAre(before)) << "the design in play stays until Apply";
        }
        apply();
        EXPECT_EQ(deck, c.design);
        EXPECT_TRUE(facesAre(c.design));
        for (int d = 1; d <= 3; ++d) {
            if (d != c.design) {
                EXPECT_TRUE(noFaceOf(d)) << "design " << d;
            }
        }
        EXPECT_TRUE(spritesShow([](const Card& k) { return cardPicture(int(&k - cardTable)); }));
    }
}

TEST_F(PanelsTest, ApplyTakesTheChoicesOverAsTheGameAllows) {
    struct Case {
        const char* name;
        bool gameFirst;
        std::vector<plat::ImageControl**> choose;
        bool newGameDealt;
        uint8_t drawOneAfter, thoughtfulAfter, deckAfter;
    };
    const Case cases[] = {
        {"nothing changed", true, {}, false, 0, 0, 2},
        {"Draw One and Deck Three during a game", true, {&Image4, &Image83}, true, 1, 0, 3},
        {"Thoughtful with no game", false, {&Image26}, false, 0, 1, 2},
        {"Deck One with no game", false, {&Image28}, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawOne = nextDrawOne = thoughtful = nextThoughtful = 0;
        deck = nextDeck = 2;
        gameInProgress = 0;
        if (c.gameFirst) newGame();
        const auto dealBefore = pilesNow();
        const int32_t gamesBefore = modeStatistics[KLONDIKE_DRAW_THREE].games;
        std::filesystem::remove(file("sol.ini"));

        openSettings();
        for (auto** picture : c.choose) click(*picture);
        apply();

        EXPECT_EQ(panelOpen, 0);
        EXPECT_EQ(drawOne, c.drawOneAfter);
        EXPECT_EQ(thoughtful, c.thoughtfulAfter);
        EXPECT_EQ(deck, c.deckAfter);
        EXPECT_EQ(gameInProgress, c.gameFirst ? 1 : 0);
        EXPECT_EQ(pilesNow() != dealBefore, c.newGameDealt);
        // The abandoned game counts in its own mode.
        EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].games, gamesBefore + (c.newGameDealt ? 1 : 0));
        EXPECT_EQ(pileY[WASTE], c.drawOneAfter ? 17 : 12);
        EXPECT_TRUE(spritesShow([](const Card& k) { return cardPicture(int(&k - cardTable)); }));
        // Apply stores the choices: line 1 the drawing mode, line 11 the design.
        std::ifstream in(file("sol.ini"), std::ios::binary);
        const std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(ini.rfind(c.drawOneAfter ? "draw1" : "draw3", 0), 0u) << ini;
        const char* deckLine = c.deckAfter == 1 ? "deck one" : c.deckAfter == 3 ? "deck three" : "deck two";
        EXPECT_NE(ini.find(std::string("\r\n") + deckLine + "\r\n"), std::string::npos) << ini;
    }
}

TEST_F(PanelsTest, ThoughtfulChosenWithNoGameDealsThoughtfulAtTheNextNewGame) {
    openSettings();
    click(Image26);
    apply();
    EXPECT_EQ(gameInProgress, 0);
    EXPECT_EQ(pileCount[STOCK], 52);
    newGame();
    EXPECT_EQ(thoughtful, 1);
    for (int p = COLUMN_1; p <= COLUMN_7; ++p)
        for (int i = 1; i <= pileCount[p]; ++i) EXPECT_EQ(cardTable[piles[p][i]].faceDown, 0);
}

TEST_F(PanelsTest, TheDesignChosenDuringAGameShowsOnEveryFaceUpCardAtApply) {
    newGame();
    openSettings();
    click(Image83);
    EXPECT_TRUE(spritesShow([](const Card& k) { return k.faceDown ? 1 : k.face + 85; }));
    apply();
    EXPECT_TRUE(spritesShow([](const Card& k) { return k.faceDown ? 1 : k.face + 137; }));
}

TEST_F(PanelsTest, NoMoreMovesSwitchedOffHidesTheWarningAtApply) {
    newGame();
    nmm->setVisible(true);
    openSettings();
    click(Image27);
    EXPECT_TRUE(nmm->visible());
    apply();
    EXPECT_FALSE(nmm->visible());
    EXPECT_EQ(noMoreMoves, 0);
}

TEST_F(PanelsTest, AScoreLabelSwitchedBackOnShowsTheScoreOfNow) {
    newGame();
    openSettings();
    click(Image11);
    apply();
    gameScore[currentMode()] = 125;
    show_score();
    EXPECT_FALSE(aalabel2->visible());
    openSettings();
    click(Image11);
    apply();
    EXPECT_TRUE(aalabel2->visible());
    EXPECT_EQ(aalabel2->text(), "125");
}

// ---- Statistics ----

TEST(WinRatio, TwoDecimalsWithTheGivenSeparator) {
    struct Case {
        int32_t wins, games;
        const char* separator;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, ".", "0.00 %"},    {3, 0, ".", "0.00 %"},    {3, -2, ".", "0.00 %"},  {7, 9, ".", "77.78 %"},
        {1, 3, ".", "33.33 %"},   {5, 5, ".", "100.00 %"},  {2, 3, ".", "66.67 %"},  {7, 9, ",", "77,78 %"},
        {0, 12, ",", "0,00 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatWinRatio(c.wins, c.games, c.separator), c.text) << c.wins << "/" << c.games;
}

// A locale with a decimal comma, built for the test (none may be installed).
TEST(WinRatio, TheUsersLocaleGivesTheSeparator) {
    const auto dir = std::filesystem::temp_directory_path() / ("tarvo-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string made = "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    if (std::system(made.c_str()) != 0) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "localedef could not build de_DE";
    }
    const char* oldLocpath = std::getenv("LOCPATH");
    const char* oldAll = std::getenv("LC_ALL");
    const std::string keepLocpath = oldLocpath ? oldLocpath : "", keepAll = oldAll ? oldAll : "";
    setenv("LOCPATH", dir.c_str(), 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    const std::string comma = localeDecimalSeparator();
    setenv("LC_ALL", "C", 1);
    const std::string point = localeDecimalSeparator();
    oldLocpath ? setenv("LOCPATH", keepLocpath.c_str(), 1) : unsetenv("LOCPATH");
    oldAll ? setenv("LC_ALL", keepAll.c_str(), 1) : unsetenv("LC_ALL");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(comma, ",");
    EXPECT_EQ(point, ".");
}

TEST_F(PanelsTest, StatisticsShowTheChosenModesCounters) {
    unsetenv("LC_ALL");
    setenv("LC_NUMERIC", "C", 1);
    modeStatistics[KLONDIKE_DRAW_ONE] = {1500, 125, 9, 7};
    modeStatistics[THOUGHTFUL_DRAW_ONE] = {900, 4500, 3, 1};
    modeStatistics[THOUGHTFUL_DRAW_THREE] = {4000, 300, 5, 5};
    newGame();  // Klondike, Draw Three: the mode on the table
    gameScore[KLONDIKE_DRAW_THREE] = 35;
    gameSeconds[KLONDIKE_DRAW_THREE] = 70;
    Image52MouseUp();
    ASSERT_EQ(panelOpen, 1);
    EXPECT_EQ(openPanel, STATISTICS_PANEL);
    EXPECT_EQ(AntiAliasLabel13->text(), "TarvoSolitaire");

    struct Case {
        const char* name;
        plat::ImageControl** choose;
        const char *score, *bestScore, *time, *bestTime, *wins, *games, *ratio;
    };
    const Case cases[] = {
        {"the mode on the table, never won", nullptr, "35", "0", "1:10", "0:00", "0", "0", "0.00 %"},
        {"Klondike Draw One", &Image20, "0", "1500", "0:00", "2:05", "7", "9", "77.78 %"},
        {"Thoughtful Draw One", &Image30, "0", "900", "0:00", "75:00", "1", "3", "33.33 %"},
        {"Thoughtful Draw Three", &Image21, "0", "4000", "0:00", "5:00", "5", "5", "100.00 %"},
        {"Klondike Draw Three again", &Image29, "35", "0", "1:10", "0:00", "0", "0", "0.00 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.choose) click(*c.choose);
        EXPECT_EQ(AntiAliasLabel16->text(), c.score);
        EXPECT_EQ(AntiAliasLabel23->text(), c.bestScore);
        EXPECT_EQ(AntiAliasLabel17->text(), c.time);
        EXPECT_EQ(AntiAliasLabel24->text(), c.bestTime);
        EXPECT_EQ(AntiAliasLabel18->text(), c.wins);
        EXPECT_EQ(AntiAliasLabel19->text(), c.games);
        EXPECT_EQ(AntiAliasLabel25->text(), c.ratio);
        EXPECT_EQ(panels::isTicked(Image29), !statsThoughtful);
        EXPECT_EQ(panels::isTicked(Image30), statsThoughtful == 1);
        EXPECT_EQ(panels::isTicked(Image20), statsDrawOne == 1);
        EXPECT_EQ(panels::isTicked(Image21), !statsDrawOne);
    }
    // Choosing a mode to show never changes the game's.
    EXPECT_EQ(drawOne, 0);
    EXPECT_EQ(thoughtful, 0);
    unsetenv("LC_NUMERIC");
}

TEST_F(PanelsTest, ResetDataAsksAndClearsOnlyTheShownModeWhenTheAnswerIsYes) {
    const ModeStatistics kept{1500, 125, 9, 7}, thoughtfulOne{900, 400, 3, 1};
    for (auto& m : modeStatistics) m = kept;
    modeStatistics[THOUGHTFUL_DRAW_ONE] = thoughtfulOne;
    Image52MouseUp();
    click(Image30);
    click(Image20);

    plat::pushMessageBoxAnswer(plat::Answer::No);
    click(Image17);
    ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(plat::shownMessageBoxes()[0].text, "Clear all the TarvoSolitaire - Thoughtful - Draw One statistics?");
    EXPECT_EQ(plat::shownMessageBoxes()[0].buttons, plat::BoxButtons::YesNo);
    EXPECT_EQ(modeStatistics[THOUGHTFUL_DRAW_ONE].games, 3);
    EXPECT_FALSE(std::filesystem::exists(file("sol.dat")));

    plat::pushMessageBoxAnswer(plat::Answer::Yes);
    click(Image17);
    const ModeStatistics& r = modeStatistics[THOUGHTFUL_DRAW_ONE];
    EXPECT_EQ(r.bestScore, 0);
    EXPECT_EQ(r.bestTime, NO_BEST_TIME);
    EXPECT_EQ(r.wins, 0);
    EXPECT_EQ(r.games, 0);
    for (GameMode m : {KLONDIKE_DRAW_ONE, KLONDIKE_DRAW_THREE, THOUGHTFUL_DRAW_THREE}) EXPECT_EQ(modeStatistics[m].games, 9);
    // ...and saves them at once.
    ASSERT_TRUE(std::filesystem::exists(file("sol.dat")));
    EXPECT_EQ(std::filesystem::file_size(file("sol.dat")), 80u);
    EXPECT_EQ(AntiAliasLabel24->text(), "0:00");
    EXPECT_EQ(AntiAliasLabel19->text(), "0");
}

TEST_F(PanelsTest, ResetDataBoxClosedWithoutAnAnswerKeepsTheCounters) {
    modeStatistics[KLONDIKE_DRAW_THREE] = {1500, 125, 9, 7};
    Image52MouseUp();
    plat::pushMessageBoxAnswer(plat::Answer::Closed);
    click(Image17);
    EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].games, 9);
}

TEST(RatingsControlCode, KnownValuesAndAnyEditedNumberFailsTheCheck) {
    // Worked out by hand from the documented rule.
    EXPECT_EQ(ratingsControlCode(0, 9999, 0, 0, true), 322957891u);
    EXPECT_EQ(ratingsControlCode(4520, 188, 12, 140, false), 2310228337u);
    EXPECT_NE(ratingsControlCode(4520, 188, 12, 140, false), ratingsControlCode(4520, 188, 12, 140, true));
    struct Edit {
        int32_t s, t, w, g;
        bool one;
    };
    const Edit edits[] = {{4521, 188, 12, 140, false}, {4520, 187, 12, 140, false}, {4520, 188, 13, 140, false},
                          {4520, 188, 12, 141, false}, {4520, 188, 12, 140, true},   {188, 4520, 12, 140, false}};
    const uint32_t code = ratingsControlCode(4520, 188, 12, 140, false);
    EXPECT_TRUE(ratingsControlCodeMatches(4520, 188, 12, 140, false, code));
    for (const Edit& e : edits) EXPECT_FALSE(ratingsControlCodeMatches(e.s, e.t, e.w, e.g, e.one, code));
}

TEST_F(PanelsTest, PostDataNeedsAHundredGamesAndFiveWins) {
    struct Case {
        int32_t wins, games;
        bool posted;
    };
    const Case cases[] = {{5, 99, false}, {4, 100, false}, {5, 100, true}};
    Image52MouseUp();
    click(Image20);  // Klondike, Draw One
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wins) + " of " + std::to_string(c.games));
        std::filesystem::remove(file(RATINGS_FILE));
        plat::clearShownMessageBoxes();
        clearSoundRequests();
        modeStatistics[KLONDIKE_DRAW_ONE] = {4520, 188, c.games, c.wins};
        click(Image16);
        if (!c.posted) {
            EXPECT_FALSE(std::filesystem::exists(file(RATINGS_FILE)));
            ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
            EXPECT_EQ(plat::shownMessageBoxes()[0].kind, plat::BoxKind::Information);
            EXPECT_EQ(plat::shownMessageBoxes()[0].text, "You have to play or win more games!");
            EXPECT_EQ(soundRequests(), (std::vector<Sound>{Sound::butonel, Sound::err}));
            EXPECT_EQ(AntiAliasLabel19->text(), std::to_string(c.games));  // shown afresh
            continue;
        }
        EXPECT_TRUE(plat::shownMessageBoxes().empty());
        const std::string expected = std::string("Send the entire text below\r\n") + "To: " + CONTACT_ADDRESS +
                                     "\r\n"
                                     "Subject:  Tarvo Solitaire ratings\r\n"
                                     "\r\n\r\n\r\n"
                                     "Klondike\r\n"
                                     "Draw one\r\n"
                                     "Best score:   4520\r\n"
                                     "Best time:   188\r\n"
                                     "Wins:   5\r\n"
                                     "Games:   100\r\n"
                                     "Control code:   " +
                                     std::to_string(ratingsControlCode(4520, 188, 5, 100, true)) + "\r\n";
        EXPECT_EQ(readText(file(RATINGS_FILE)), expected);
        EXPECT_EQ(plat::sys::lastStartedProgram(), "xdg-open");
        EXPECT_EQ(plat::sys::lastOpenedTarget(), file(RATINGS_FILE));
    }
}

TEST_F(PanelsTest, PostDataThatCannotWriteSaysWhyAndOpensNothing) {
    modeStatistics[KLONDIKE_DRAW_THREE] = {4520, 188, 120, 6};
    const std::string keep = dataFolder;
    // A data folder that is a plain file: the write fails whoever runs the test.
    const std::string blocker = documents + "/not-a-folder";
    std::ofstream(blocker) << "x";
    dataFolder = blocker + "/";
    Image52MouseUp();
    click(Image16);
    dataFolder = keep;
    ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(plat::shownMessageBoxes()[0].kind, plat::BoxKind::Error);
    EXPECT_EQ(plat::shownMessageBoxes()[0].text, plat::systemErrorText(ENOTDIR));
    EXPECT_NE(plat::sys::lastOpenedTarget(), blocker + "/" + RATINGS_FILE);
    EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].games, 120);
}

}  // namespace

namespace {

// ---- Keys and buttons ----

TEST_F(PanelsTest, KeysOpenThePanelsAndEnterOrSpaceClosesTheOneThatIsOpen) {
    struct Step {
        int key;
        uint8_t panelOpenAfter;
        int32_t openPanelAfter;
    };
    const Step steps[] = {
        {'s', 1, SETTINGS_PANEL},   // opens the settings panel
        {'T', 1, SETTINGS_PANEL},   // refused: a panel is open
        {13, 0, SETTINGS_PANEL},    // Enter applies and closes it
        {'t', 1, STATISTICS_PANEL}, // opens the statistics panel
        {'S', 1, STATISTICS_PANEL}, // refused
        {32, 0, STATISTICS_PANEL},  // Space closes it
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        clearSoundRequests();
        TForm1->injectChar(s.key);
        settle();
        EXPECT_EQ(panelOpen, s.panelOpenAfter);
        EXPECT_EQ(openPanel, s.openPanelAfter);
        EXPECT_EQ(Panel2->visible(), s.panelOpenAfter && s.openPanelAfter == SETTINGS_PANEL);
        EXPECT_EQ(Panel3->visible(), s.panelOpenAfter && s.openPanelAfter == STATISTICS_PANEL);
        EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::Buton});
    }
    EXPECT_EQ(gameInProgress, 0);  // Enter and Space closed the panels rather than dealing
    EXPECT_EQ(tableImage->count(), 52);
}

TEST_F(PanelsTest, ThePanelsButtonsOpenChooseAndClose) {
    click(buttonImage[7]);
    ASSERT_EQ(openPanel, SETTINGS_PANEL);
    ASSERT_EQ(panelOpen, 1);
    clearSoundRequests();
    click(buttonImage[12]);
    EXPECT_EQ(cardBack, 2);
    EXPECT_EQ(soundRequests(), std::vector<Sound>{Sound::butonel});
    click(buttonImage[11]);
    click(buttonImage[11]);
    EXPECT_EQ(cardBack, 85);
    click(buttonImage[13]);
    EXPECT_EQ(panelOpen, 0);
    EXPECT_TRUE(spritesShow([](const Card&) { return 85; }));

    click(buttonImage[8]);
    ASSERT_EQ(openPanel, STATISTICS_PANEL);
    EXPECT_TRUE(Panel3->visible());
    click(buttonImage[14]);
    EXPECT_EQ(panelOpen, 0);
    EXPECT_FALSE(Panel3->visible());
}

}  // namespace

namespace {

// ---- The clock's pause ----

TEST_F(PanelsTest, TheClockStandsStillWhileAPanelIsOpenAndGoesOnWhereItStood) {
    struct Case {
        const char* name;
        void (*open)();
        void (*close)();
    };
    const Case cases[] = {
        {"settings", [] { TForm1->injectChar('S'); }, [] { TForm1->injectChar(13); }},
        {"statistics", [] { TForm1->injectChar('T'); }, [] { TForm1->injectChar(32); }},
    };
    newGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(5000);
        const int32_t before = gameSeconds[currentMode()];
        ASSERT_GT(before, 0);
        c.open();
        run(60000);
        ASSERT_EQ(panelOpen, 1);
        EXPECT_EQ(gameSeconds[currentMode()], before);
        c.close();
        settle();
        ASSERT_EQ(panelOpen, 0);
        run(2000);
        EXPECT_GE(gameSeconds[currentMode()], before + 1);
        EXPECT_LE(gameSeconds[currentMode()], before + 3);
    }
}

TEST_F(PanelsTest, ANewGameFromApplyStartsItsClockAfreshAfterALongPause) {
    newGame();
    run(5000);
    openSettings();
    click(Image4);  // Draw One: Apply deals a new game
    run(60000);
    apply();
    run(3000);
    EXPECT_EQ(drawOne, 1);
    EXPECT_EQ(gameInProgress, 1);
    EXPECT_TRUE(plat::shownMessageBoxes().empty());  // no "Time error!"
    // About 3 s; the new game first waits for the search worker to end, and that real wait passes
    // virtual time at the machine's pace, so allow a little more. The fault this guards against is
    // the minute under the panel landing on the new game's clock.
    EXPECT_GE(gameSeconds[currentMode()], 2);
    EXPECT_LE(gameSeconds[currentMode()], 10);
}

}  // namespace
