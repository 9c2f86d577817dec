// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings panel (Panel2): the game's options as check pictures, the card-back chooser with its
// preview, and Apply, which closes it. Variant, drawing mode, design and the No More Moves warning
// are chosen here and take effect at Apply; the other options switch at once.
#include <string>

#include "platform/window.h"

extern plat::Label* AntiAliasLabel1;      // the game's name
extern plat::LayeredControl* Image322;    // the card-back preview
// The check pictures.
extern plat::ImageControl *Image25, *Image26;           // Klondike, Thoughtful
extern plat::ImageControl *Image4, *Image5;             // Draw One, Draw Three
extern plat::ImageControl *Image7, *Image8, *Image9;    // Card Animation, Game Autoplay, Show Info
extern plat::ImageControl *Image10, *Image11, *Image12; // Show Time, Show Score, Sound FX
extern plat::ImageControl* Image27;                     // No More Moves
extern plat::ImageControl *Image28, *Image81, *Image83; // Deck One, Deck Two, Deck Three
extern plat::ImageControl* Image18;                     // Card Shadow
extern plat::ImageControl* winnableCheck;               // Winnable deals only

void Image49MouseUp();  // Settings (button 7): open the panel
void Image61MouseUp();  // previous card back (button 11)
void Image64MouseUp();  // next card back (button 12)
void Image67MouseUp();  // Apply (button 13, Enter, Space): apply and close

// The card backs in the chooser's cycle 1..8, 78..85 and round again; a value outside the cycle
// stays as it is.
int nextCardBack(int back);
int previousCardBack(int back);
// Redraws the preview's sprite: the frame, the card's shadow when Card Shadow is on, the back.
void drawCardBackPreview();

void createSettingsPanelControls(plat::Panel& panel);
void forgetSettingsPanelControls();
void setSettingsPanelName(const std::string& name);
