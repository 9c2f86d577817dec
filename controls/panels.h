// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the settings and the statistics panel share: the backdrop laid over the table while one of
// them is open, which panel is open, the steps of opening one, and the panels' captions and
// pictures.
#include <cstdint>
#include <functional>
#include <string>

#include "controls/form.h"
#include "platform/window.h"

constexpr int32_t SETTINGS_PANEL = 1;
constexpr int32_t STATISTICS_PANEL = 3;
// The panels' place on the normal table.
constexpr int PANEL_LEFT = 156, PANEL_TOP = 43;
// The panel that Enter and Space close; set when a panel actually opens.
extern int32_t openPanel;

// Stops a running celebration (450 ms pause), then lays the black rectangle and the shadow picture
// (item 67, when the list holds it) over the cards, in front of everything.
void showPanelBackdrop();
// Puts the backdrop's layers (when shown) where the table's offset places the panels now: the window
// changed size under an open panel.
void placePanelBackdrop();
// Removes the two backdrop layers (each only if it is still there) and repaints.
void removePanelBackdrop();
// The backdrop's two layers are on the table.
bool panelBackdropShown();

// A panel may open: no panel is open, no action holds the table, no card is being dragged.
bool panelMayOpen();
// The common start of opening: busy, the hover highlight off, which panel opens.
void beginOpeningPanel(int32_t which);
// Then the panels' background and the backdrop's shadow decoded for the draw scale, the backdrop up
// (ending a running celebration) and the panel shown at its place beside the table's offset, with
// the game's name in its name label.
void showPanel(plat::Panel* panel, plat::Label* nameLabel);
// Closing: the backdrop down, the panel hidden and the two pictures let go (panelOpen is left to
// the caller).
void hidePanel(plat::Panel* panel);
// The draw scale changed and the window's art is drawn for it: an open panel's two pictures are
// decoded for it too.
void redrawPanelPictures();
// The common end: the table is free again, the panel counts as open and the clock's pause begins.
void finishOpeningPanel();

// Creates both panels' controls on Panel2 and Panel3 (with the window) and releases them.
void createPanelControls();
void destroyPanelControls();
// Start-up: every check picture unticked, the action pictures with their own art.
void resetPanelPictures();
// Puts the loaded art on every check and action picture, each as it stands.
void applyPanelArt();
// Writes the game's name into both panels' name labels.
void setPanelNameLabels(const std::string& name);
// Start values of this module.
void resetPanelState();

// Shared by the two panels' builders; the form owns the controls and releases them with the window.
namespace panels {
using form::LabelStyle;
using form::makeLabel;
// The panel's top lines: the game's name label (returned, empty until the panel opens) and the
// panel's title below it.
plat::Label* makeHeading(plat::Control& parent, const std::string& title);
// A 22 x 22 check picture, unticked, with its caption 40 pixels to the right and (unless given) 3
// lower. A press on it sounds `butonel`; its release opens the press latch and calls onRelease.
plat::ImageControl* makeCheck(plat::Control& parent, int left, int top, const std::string& caption,
                              std::function<void()> onRelease, int captionTop = -1);
// A 22 x 22 picture that keeps its own art, with its caption placed like a check picture's; it
// sounds and releases the latch as one.
plat::ImageControl* makeAction(plat::Control& parent, int left, int top, const std::string& caption,
                               const plat::Bitmap& art, void (*onRelease)());
// A layered picture control (the card-back preview).
plat::LayeredControl* makePreview(plat::Control& parent, int left, int top, int width, int height);
// Shows the ticked (sel) or unticked (notsel) picture.
void setTicked(plat::ImageControl* check, bool ticked);
bool isTicked(const plat::ImageControl* check);
constexpr uint32_t HEADING_RGB = 0xA5A8AB;
}  // namespace panels
