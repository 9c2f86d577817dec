// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the table shows and plays while the rules run. The rules change the model, then ask the
// table to show each step (lay out, glide, flip, pause, sound) in the order the game plays them;
// the view implements this and installs it at start-up. Until then the table is silent: every
// call does nothing, so the model runs alone.
#include "engine/card_table.h"

// The fourteen clips.
enum class Sound { intro, youwin, win1, win2, win3, shuffle, turn, fis, fis2, click_card, up, err, Buton, butonel };
inline constexpr int SOUND_COUNT = int(Sound::butonel) + 1;

class TableShow {
public:
    virtual ~TableShow() = default;

    // A pause of ms milliseconds that keeps the window answering.
    virtual void delay(int ms) = 0;
    virtual void playSound(Sound s) = 0;

    // Cards changing place or face, one at a time.
    virtual void flipInPlace(int c) = 0;
    virtual void flipToPile(PileNo p, CardNo c) = 0;
    virtual void glideFaceUp(PileNo p, CardNo c) = 0;
    virtual void glideToPile(CardNo c, PileNo p) = 0;
    // Card c shown face down on the stock's spot, on top of the others.
    virtual void putOnStock(int c) = 0;

    // Piles laid out again after the model changed.
    virtual void layoutStock() = 0;
    virtual void layoutWaste() = 0;
    virtual void placeWasteCard(int p) = 0;
    virtual void layoutPile(int p) = 0;
    virtual void fitColumn(int p) = 0;
    // The source and destination of the recorded move.
    virtual void relayoutMove() = 0;

    // The pointer's glow: removed (a move takes the card from under it) and shown again for
    // whatever the pointer now rests on.
    virtual void removeHighlight() = 0;
    virtual void refreshHover() = 0;
    // The deal animation is still running: no hint yet.
    virtual bool dealRunning() = 0;
};

// The table in use: the installed one, or a silent one.
TableShow& tableShow();
// nullptr brings back the silent table. The caller keeps the object alive while installed.
void installTableShow(TableShow* show);
