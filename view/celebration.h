// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The win celebration: the four aces of the current design move over the table to music, in one of
// three styles (0 drift, 1 circle, 2 pulse), until New game, a panel or exit stops them.
#include <cstdint>

#include "platform/bitmap.h"
#include "platform/event_loop.h"

// The integer state of one dancing ace; each style uses its own fields.
struct WinSprite {
    int32_t step;                    // drift: steps taken on the current leg, 0..10
    int32_t fromX, fromY, toX, toY;  // drift: the current leg, table pixels
    int32_t angleStep;               // circle: 0..179, 2-degree steps
    int32_t zoom;                    // pulse: -20..20, pixels added on every side
    int32_t zoomDir;                 // pulse: +1 or -1
    int32_t drift;                   // circle and pulse: -300..300, sideways offset of the centre
    int32_t driftDir;                // circle and pulse: +1 or -1
};

extern uint8_t celebrationStyle;
extern WinSprite winSprites[5];        // 1..4: ace of diamonds, clubs, hearts, spades
extern plat::RectF winSpriteRect[5];   // where each ace was placed last (also without a table image)

// The celebration's 30 ms timer; it runs from a win until New game, a panel or exit.
extern plat::Timer Timer3;

// The win sequence's step: chooses the style, puts the four aces on the table (layers 52 to 55),
// plays `youwin` and the style's music, starts Timer3.
void startCelebration();
// One step (Timer3's tick): all four aces move, then one repaint.
void celebrationTick();
// Stops the timer, lets w ms pass with events processed, then removes the aces. Nothing when the
// celebration is not running.
void stopCelebration(int w);
// The celebration timer is running.
bool celebrationRunning();
// Start values: stopped, no aces; wires Timer3 to celebrationTick at 30 ms.
void resetCelebrationState();
