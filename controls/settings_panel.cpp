// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/settings_panel.h"

#include "controls/commands.h"
#include "controls/form.h"
#include "controls/panels.h"
#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "engine/scoring.h"
#include "engine/solver.h"
#include "engine/winnable_deals.h"
#include "files/settings_file.h"
#include "files/winnable_file.h"
#include "view/sounds.h"
#include "view/animation.h"
#include "view/geometry.h"
#include "view/table_view.h"
#include "platform/translate.h"

// Set by createSettingsPanelControls and cleared by forgetSettingsPanelControls; every use here
// checks it for null first, so naming the game works even before the window's controls exist.
plat::Label* AntiAliasLabel1;
plat::LayeredControl* Image322;
// Each is assigned through its CHECKS row when the panel is built and set back to null when it is
// forgotten; panels::setTicked on a null one finds no entry and does nothing.
plat::ImageControl *Image25, *Image26, *Image4, *Image5, *Image7, *Image8, *Image9, *Image10, *Image11,
    *Image12, *Image27, *Image28, *Image81, *Image83, *Image18, *winnableCheck;

namespace {

// Any non-zero value becomes 0 and 0 becomes 1, so an option stored as some other number still
// toggles cleanly.
void flip(uint8_t& option) { option = !option; }

// Every check picture shows the choice in force: the pending ones for variant, drawing mode,
// warning and design, the live flags for the rest.
void tickSettingsChecks() {
    using panels::setTicked;
    // The options chosen between two values are shown as a pair of opposite checks, so exactly one
    // of each pair is ticked; of the three design checks one is ticked only while nextDeck is 1, 2
    // or 3.
    setTicked(Image25, !nextThoughtful);
    setTicked(Image26, nextThoughtful);
    setTicked(Image4, nextDrawOne);
    setTicked(Image5, !nextDrawOne);
    setTicked(Image7, animation);
    setTicked(Image8, autoplay);
    setTicked(Image9, showInfo);
    setTicked(Image10, showTime);
    setTicked(Image11, showScore);
    setTicked(Image12, soundfx);
    setTicked(Image27, nextNoMoreMoves);
    setTicked(Image28, nextDeck == 1);
    setTicked(Image81, nextDeck == 2);
    setTicked(Image83, nextDeck == 3);
    setTicked(Image18, shadow);
    setTicked(winnableCheck, nextWinnableOnly);
}

// Only the pending design changes here; deck itself takes it at Apply, where Image67MouseUp copies
// nextDeck into it.
void chooseDesign(uint8_t d) {
    nextDeck = d;
    followDesignChoice();
}

// One row per check picture: where the created control is stored, its place on the panel, its
// caption as an untranslated key (translated when the panel is built) and what its release does
// before all checks are re-ticked.
struct CheckSpec {
    plat::ImageControl** control;
    int left, top;
    const char* caption;
    void (*release)();
};

// The paired choices set a value instead of flipping it, so a second click on the ticked side
// leaves the choice as it was.
const CheckSpec CHECKS[] = {
    {&Image25, 58, 135, TR_NOOP("Klondike"), [] { nextThoughtful = 0; }},
    {&Image26, 58, 175, TR_NOOP("Thoughtful"), [] { nextThoughtful = 1; }},
    {&Image4, 242, 135, TR_NOOP("Draw One"), [] { nextDrawOne = 1; }},
    {&Image5, 242, 175, TR_NOOP("Draw Three"), [] { nextDrawOne = 0; }},
    {&Image7, 58, 215, TR_NOOP("Card Animation"), [] { flip(animation); }},
    {&Image8, 58, 255, TR_NOOP("Game Autoplay"), [] { flip(autoplay); }},
    {&Image9, 58, 295, TR_NOOP("Show Info"), [] { flip(showInfo); }},
    {&Image10, 242, 215, TR_NOOP("Show Time"), [] { flip(showTime); }},
    {&Image11, 242, 255, TR_NOOP("Show Score"), [] { flip(showScore); }},
    {&Image12, 242, 295, TR_NOOP("Sound FX"), [] { flip(soundfx); }},
    {&Image27, 58, 335, TR_NOOP("No More Moves"), [] { flip(nextNoMoreMoves); }},
    // The design ticked starts decoding at once, so that Apply shows it without a wait.
    {&Image28, 242, 335, TR_NOOP("Deck One"), [] { chooseDesign(1); }},
    {&Image81, 58, 375, TR_NOOP("Deck Two"), [] { chooseDesign(2); }},
    {&Image83, 242, 375, TR_NOOP("Deck Three"), [] { chooseDesign(3); }},
    {&Image18, 460, 335, TR_NOOP("Card Shadow"), [] {
         // The preview is drawn with or without the shadow picture according to shadow, so it is
         // redrawn right after the flip.
         flip(shadow);
         drawCardBackPreview();
     }},
    {&winnableCheck, 460, 375, TR_NOOP("Winnable deals only"), [] { flip(nextWinnableOnly); }},
};

// The chooser's cycle: the first set of backs, then the second, and round again.
constexpr int BACK_COUNT = 2 * BACKS_PER_SET;
// Index 0 to BACKS_PER_SET - 1 counts through the first set from FIRST_BACKS; index BACKS_PER_SET
// maps to SECOND_BACKS, and so on to the last of the second set.
constexpr int backAt(int i) { return i < BACKS_PER_SET ? FIRST_BACKS + i : SECOND_BACKS + i - BACKS_PER_SET; }

// Finds the back's place in the cycle and moves by step; adding BACK_COUNT before the remainder
// keeps a step of -1 from index 0 positive, giving BACK_COUNT - 1, the last back of the second
// set. A back not in the cycle is returned unchanged.
int stepCardBack(int back, int step) {
    for (int i = 0; i < BACK_COUNT; ++i)
        if (backAt(i) == back) return backAt((i + step + BACK_COUNT) % BACK_COUNT);
    return back;
}

// A label not yet made is skipped.
void showLabel(plat::Label* label, bool on) {
    if (label) label->setVisible(on);
}

}  // namespace

int nextCardBack(int back) { return stepCardBack(back, 1); }
int previousCardBack(int back) { return stepCardBack(back, -1); }

// Nothing is drawn until the preview exists with at least one layer. The base is only replaced
// when it differs from the frame, then a new picture is composed from the frame size: frame, the
// shadow blended three times over (or the frame again), and the current back on top, and it
// replaces layer 0.
void drawCardBackPreview() {
    if (!previewImage || previewImage->count() < 1) return;
    const plat::Bitmap& frame = pictureList(PREVIEW_FRAME_PICTURE);
    if (!(previewImage->base() == frame)) previewImage->setBase(frame);
    plat::Bitmap picture(frame.width(), frame.height(), 0);
    picture.drawBlended(frame, 0, 0);
    if (shadow)
        for (int i = 0; i < 3; ++i) picture.drawBlended(pictureList(SHADOW_PICTURE), 0, 0);
    else
        picture.drawBlended(frame, 0, 0);
    picture.drawBlended(pictureList(cardBack), 0, 0);
    previewImage->setPicture(0, std::move(picture));
    previewImage->repaint();
}

// The latch and button 7 are reset even when no panel may open. The pending choices start from the
// live ones, so a choice left unapplied at an earlier showing is forgotten and the checks show
// what is in force.
void Image49MouseUp() {
    pressReady = 1;
    setButtonState(7, 0);
    if (!panelMayOpen()) return;
    beginOpeningPanel(SETTINGS_PANEL);
    nextDrawOne = drawOne;
    nextThoughtful = thoughtful;
    nextNoMoreMoves = noMoreMoves;
    nextDeck = deck;
    nextWinnableOnly = winnableOnly;
    showPanel(Panel2, AntiAliasLabel1);
    drawCardBackPreview();
    tickSettingsChecks();
    finishOpeningPanel();
}

// The card back is live at once, not pending; the preview follows it immediately.
void Image61MouseUp() {
    pressReady = 1;
    setButtonState(11, 0);
    cardBack = uint8_t(previousCardBack(cardBack));
    drawCardBackPreview();
}

void Image64MouseUp() {
    pressReady = 1;
    setButtonState(12, 0);
    cardBack = uint8_t(nextCardBack(cardBack));
    drawCardBackPreview();
}

void Image67MouseUp() {
    pressReady = 1;
    setButtonState(13, 0);
    // Only an open settings panel is applied: a release that arrives after Enter already closed it
    // must not apply twice.
    if (!panelOpen || openPanel != SETTINGS_PANEL) return;

    hidePanel(Panel2);
    // Taken from the pending drawing mode, before that mode itself is applied below.
    pileY[WASTE] = nextDrawOne ? 17 : 12;
    showLabel(aalabel2, showScore);
    showLabel(aalabel3, showTime);
    // A label switched on shows the value of now, not the one it had when it was hidden.
    show_score();
    show_time();

    // Every sprite in the chosen design; face-down cards in the chosen back.
    deck = nextDeck;
    // deck is set before the design is fetched so that the fetch uses the chosen one.
    fetchDesignInPlay();
    {
        RepaintHold hold;
        // The hold gathers the 52 card updates into the single repaint that follows once it ends.
        for (int c = 1; c <= 52; ++c) showCardPicture(c);
    }
    repaintTable();

    // Switching the warning on during a game starts a new search from a cleared result; switching
    // it on with no game only records the flag; switching it off hides the warning.
    if (nextNoMoreMoves != noMoreMoves) {
        if (nextNoMoreMoves && gameInProgress) {
            noMoreMoves = 1;
            clearSearchResult();
            buildCycleList();
            startSearch();
        } else if (!nextNoMoreMoves) {
            hideNoMoreMoves();
        }
    }
    noMoreMoves = nextNoMoreMoves;

    // The option file is written only when the option really changed; turning it off also stops a
    // running winnable search.
    if (nextWinnableOnly != winnableOnly) {
        winnableOnly = nextWinnableOnly;
        writeWinnableOption();
        if (!winnableOnly) stopWinnableSearch();
    }

    // A change of variant or drawing mode during a game leaves thoughtful and drawOne to the New
    // game it starts; panelOpen is cleared before that call. Otherwise the pending values are
    // simply copied and saved.
    if (gameInProgress && (nextDrawOne != drawOne || nextThoughtful != thoughtful)) {
        panelOpen = 0;
        delay(100);
        Image37MouseUp();  // New game takes the chosen variant and drawing mode over
        writeSettings();
    } else {
        thoughtful = nextThoughtful;
        drawOne = nextDrawOne;
        writeSettings();
        panelOpen = 0;
    }
    // The next New game's mode and the option as they are now: its winnable shuffle is made ready.
    prepareWinnableDeal();
}

void createSettingsPanelControls(plat::Panel& panel) {
    using panels::LabelStyle;
    using panels::makeLabel;
    AntiAliasLabel1 = panels::makeHeading(panel, plat::tr("Game Settings"));
    makeLabel(panel, 58, 98, 183, 16, plat::tr("Game Options"), LabelStyle{.bold = true, .rgb = panels::HEADING_RGB});
    makeLabel(panel, 475, 98, 96, 16, plat::tr("Card Back"),
              LabelStyle{.bold = true, .rgb = panels::HEADING_RGB, .align = plat::Align::Centre});
    // Each release runs its row's action and then re-ticks every check, so the other side of a
    // pair is unticked at the same moment.
    for (const CheckSpec& k : CHECKS)
        *k.control = panels::makeCheck(panel, k.left, k.top, plat::tr(k.caption), [release = k.release] {
            release();
            tickSettingsChecks();
        });
    Image322 = panels::makePreview(panel, 460, 142, GLOWING_WIDTH, GLOWING_HEIGHT);
    // The preview's drawing goes to the image inside Image322; drawCardBackPreview works through
    // this pointer.
    previewImage = &Image322->image();
    previewImage->setSize(GLOWING_WIDTH, GLOWING_HEIGHT);
    // The panel's buttons lie above its pictures.
    for (int n : {11, 12, 13})
        if (buttonImage[n]) buttonImage[n]->bringToFront();
}

// The form owns and releases the controls; only the pointers to them are cleared here.
void forgetSettingsPanelControls() {
    previewImage = nullptr;
    AntiAliasLabel1 = nullptr;
    Image322 = nullptr;
    for (const CheckSpec& k : CHECKS) *k.control = nullptr;
}

void setSettingsPanelName(const std::string& name) {
    if (AntiAliasLabel1) AntiAliasLabel1->setText(name);
}
