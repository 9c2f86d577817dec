// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/panels.h"

#include <utility>
#include <vector>

#include "controls/form.h"
#include "controls/settings_panel.h"
#include "controls/stats_panel.h"
#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "engine/scoring.h"
#include "files/program.h"
#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/scale.h"
#include "view/sounds.h"
#include "view/celebration.h"
#include "view/geometry.h"
#include "view/pointer.h"
#include "view/table_view.h"
#include "controls/window_size.h"

int32_t openPanel;

namespace {

// The backdrop's layers, by identity: whatever else comes and goes on the table, these two are
// the ones removed.
int blackLayerId = 0, shadowLayerId = 0;

constexpr int BLACK_WIDTH = 660, BLACK_HEIGHT = 480;

// Every check picture with the state it shows, so the art can be put on again once it is loaded.
struct CheckPicture {
    plat::ImageControl* control;
    bool ticked;
};
std::vector<CheckPicture> checks;
// The action pictures, with the art each keeps.
std::vector<std::pair<plat::ImageControl*, const plat::Bitmap*>> actions;

CheckPicture* findCheck(const plat::ImageControl* c) {
    for (auto& k : checks)
        if (k.control == c) return &k;
    return nullptr;
}

// A panel picture clicks when pressed and acts when released. The release opens the press latch
// again, as a button's does: otherwise the dispatcher would swallow the next press on the panel
// and every other click would be silent.
void soundOnPress(plat::ImageControl& picture, std::function<void()> onRelease) {
    picture.onMouseDown = [](const plat::MouseEvent&) { playSound(Sound::butonel); };
    picture.onMouseUp = [release = std::move(onRelease)](const plat::MouseEvent&) {
        pressReady = 1;
        release();
    };
}

// The backdrop's two layers around the panel's place on the table, which the enlarged window
// shifts by its offset.
plat::RectF blackRect() {
    const double x = 164 + extraX, y = 51 + extraY;
    return {x, y, x + BLACK_WIDTH, y + BLACK_HEIGHT};
}
plat::RectF shadowRect() {
    const plat::Bitmap& picture = pictureList(PANEL_SHADOW_PICTURE);
    const double x = 144 + extraX, y = 31 + extraY;
    return {x, y, x + picture.width(), y + picture.height()};
}

// The panels' background and the shadow behind them hold 14 MB at 2x and show only while a panel
// is open: they are decoded as one opens (some 8 ms at 1x, 35 ms at 2x) and let go as it closes.
// The draw scale they were decoded for; 0 while none are held.
int panelPicturesScale = 0;

// Both panels show the one background, its pixels shared.
void setPanelBackground(const plat::Bitmap& art) {
    for (plat::ImageControl* background : {Image3, Image13})
        if (background) background->setPicture(art);
}

// Decodes both for the draw scale, unless they are drawn for it already, from the files the
// loader reads. One whose file can no longer be read keeps what it held (nothing, at an opening):
// the panel opens without it.
void takePanelPictures() {
    const int scale = plat::drawScale();
    if (panelPicturesScale == scale) return;
    panelPicturesScale = scale;
    const std::string assets = plat::assetFolder();
    try {
        setPanelBackground(plat::Bitmap::loadPng(form::panelArtFile(assets)));
    } catch (const plat::Error&) {
    }
    try {
        loadPictureList(assets, {PANEL_SHADOW_PICTURE});
    } catch (const plat::Error&) {
    }
}

void dropPanelPictures() {
    panelPicturesScale = 0;
    setPanelBackground(plat::Bitmap());
    dropPicture(PANEL_SHADOW_PICTURE);
}

void removeLayer(int& id) {
    if (tableImage && id != 0) {
        const int index = tableImage->indexOfId(id);
        if (index >= 0) tableImage->remove(index);
    }
    id = 0;
}

}  // namespace

void resetPanelState() {
    openPanel = 0;
    blackLayerId = shadowLayerId = 0;
    dropPanelPictures();
}

void showPanelBackdrop() {
    stopCelebration(450);
    if (!tableImage) return;
    {
        RepaintHold hold;
        // Left from an earlier showing that was never taken down: never two of them.
        removeLayer(shadowLayerId);
        removeLayer(blackLayerId);
        int index = tableImage->add(plat::Bitmap(BLACK_WIDTH, BLACK_HEIGHT, 0xFF000000u), blackRect(), false);
        blackLayerId = tableImage->sprite(index).id;
        // Without its picture (its file could not be read) the panel lies on the black alone.
        if (!pictureList(PANEL_SHADOW_PICTURE).empty()) {
            index = tableImage->add(pictureList(PANEL_SHADOW_PICTURE), shadowRect());
            shadowLayerId = tableImage->sprite(index).id;
        }
    }
    repaintTable();
}

void placePanelBackdrop() {
    if (!tableImage) return;
    RepaintHold hold;
    const std::pair<int, plat::RectF> layers[] = {{blackLayerId, blackRect()}, {shadowLayerId, shadowRect()}};
    for (const auto& [id, rect] : layers)
        if (const int index = id != 0 ? tableImage->indexOfId(id) : -1; index >= 0) tableImage->setRect(index, rect);
}

void removePanelBackdrop() {
    {
        RepaintHold hold;
        removeLayer(shadowLayerId);
        removeLayer(blackLayerId);
    }
    repaintTable();
}

bool panelBackdropShown() {
    return tableImage && blackLayerId != 0 && tableImage->indexOfId(blackLayerId) >= 0 &&
           tableImage->indexOfId(shadowLayerId) >= 0;
}

bool panelMayOpen() { return !panelOpen && !busy && !dragging; }

void beginOpeningPanel(int32_t which) {
    busy = 1;
    if (highlightShown) removeHighlight(highlightLayer);
    openPanel = which;
}

void showPanel(plat::Panel* panel, plat::Label* nameLabel) {
    takePanelPictures();
    showPanelBackdrop();
    if (nameLabel) nameLabel->setText(gameName);
    if (panel) {
        panel->setPosition(PANEL_LEFT + extraX, PANEL_TOP + extraY);
        panel->bringToFront();
        panel->setVisible(true);
    }
}

void hidePanel(plat::Panel* panel) {
    removePanelBackdrop();
    if (panel) panel->setVisible(false);
    dropPanelPictures();
}

void redrawPanelPictures() {
    if (panelPicturesScale == 0) return;
    takePanelPictures();
    const int index = tableImage && shadowLayerId != 0 ? tableImage->indexOfId(shadowLayerId) : -1;
    if (index < 0) return;
    RepaintHold hold;
    tableImage->setPicture(index, pictureList(PANEL_SHADOW_PICTURE));
}

void finishOpeningPanel() {
    busy = 0;
    panelOpen = 1;
    pauseStart = plat::clock::nowDays();
}

void createPanelControls() {
    if (Panel2) createSettingsPanelControls(*Panel2);
    if (Panel3) createStatsPanelControls(*Panel3);
}

void destroyPanelControls() {
    forgetSettingsPanelControls();
    forgetStatsPanelControls();
    checks.clear();
    actions.clear();
}

void applyPanelArt() {
    for (const auto& k : checks) k.control->setPicture(k.ticked ? form::checkSel : form::checkNotSel);
    for (const auto& [control, art] : actions) control->setPicture(*art);
}

void resetPanelPictures() {
    for (auto& k : checks) panels::setTicked(k.control, false);
    applyPanelArt();
}

void setPanelNameLabels(const std::string& name) {
    setSettingsPanelName(name);
    setStatsPanelName(name);
}

namespace panels {

plat::Label* makeHeading(plat::Control& parent, const std::string& title) {
    constexpr uint32_t NAME_RGB = 0x8C9193, TITLE_RGB = 0x666C71;
    makeLabel(parent, 19, 26, 225, 16, title, LabelStyle{.rgb = TITLE_RGB});
    return makeLabel(parent, 19, 0, 225, 16, "", LabelStyle{.bold = true, .rgb = NAME_RGB});
}

plat::ImageControl* makeCheck(plat::Control& parent, int left, int top, const std::string& caption,
                              std::function<void()> onRelease, int captionTop) {
    makeLabel(parent, left + 40, captionTop >= 0 ? captionTop : top + 3, 150, 16, caption);
    auto* picture = form::make<plat::ImageControl>(parent, left, top, 22, 22);
    picture->setPicture(form::checkNotSel);
    checks.push_back({picture, false});
    soundOnPress(*picture, std::move(onRelease));
    return picture;
}

plat::ImageControl* makeAction(plat::Control& parent, int left, int top, const std::string& caption,
                               const plat::Bitmap& art, void (*onRelease)()) {
    makeLabel(parent, left + 40, top + 3, 150, 16, caption);
    auto* picture = form::make<plat::ImageControl>(parent, left, top, 22, 22);
    picture->setPicture(art);
    actions.push_back({picture, &art});
    soundOnPress(*picture, onRelease);
    return picture;
}

plat::LayeredControl* makePreview(plat::Control& parent, int left, int top, int width, int height) {
    return form::make<plat::LayeredControl>(parent, left, top, width, height);
}

void setTicked(plat::ImageControl* check, bool ticked) {
    CheckPicture* k = findCheck(check);
    if (!k) return;
    k->ticked = ticked;
    check->setPicture(ticked ? form::checkSel : form::checkNotSel);
}

bool isTicked(const plat::ImageControl* check) {
    const CheckPicture* k = findCheck(check);
    return k && k->ticked;
}

}  // namespace panels
