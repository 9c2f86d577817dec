// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/deal_animation.h"

#include "engine/autoplay.h"
#include "engine/card_table.h"
#include "engine/solver.h"
#include "view/animation.h"
#include "view/geometry.h"
#include "view/pointer.h"
#include "view/sounds.h"
#include "view/table_view.h"

// Runs from COLUMN_1; the tick that moves it past COLUMN_7 finishes the deal.
int32_t dealColumn = COLUMN_1;
// delay processes events during a tick, so the timer can fire again; this flag makes such a nested
// tick return at once.
uint8_t dealTickBusy;
plat::Timer Timer4;

namespace {

// Repainting is held from the start of the deal animation until the first tick.
bool dealHold = false;

// Releases only a hold this module took, and can be called again without effect.
void releaseDealHold() {
    if (dealHold && tableImage) tableImage->release();
    dealHold = false;
}

// The first card of a column glides from the stock in four steps.
void glideFromStock(int c, int col) {
    // Four equal quarters of the way from the stock's spot to the column's, each raised, repainted
    // and paused.
    const double x0 = pileX[STOCK], y0 = pileY[STOCK];
    const double dx = (pileX[col] - x0) / 4, dy = (pileY[col] - y0) / 4;
    for (int i = 1; i <= 4; ++i) {
        placeCard(c, x0 + i * dx, y0 + i * dy);
        raiseCard(c);
        repaintTable();
        delay(10);
    }
}

// Cards go bottom to top, each one pixel right and up per card above it. With four cards, the
// bottom lies at x+3, y-3 and the top card on the spot. Raising them in order keeps the upper ones
// in front.
void dealColumnNow(int col) {
    const int count = pileCount[col];
    for (int p = 1; p <= count; ++p) {
        const int c = piles[col][p];
        if (animation && p == 1) {
            glideFromStock(c, col);
            playSound(Sound::fis);
        }
        showCardPicture(c);
        placeCard(c, pileX[col] + count - p, pileY[col] - (count - p));
        raiseCard(c);
    }
    if (animation) {
        delay(2);
    } else {
        repaintTable();
        delay(12);
    }
}

void finishDeal() {
    releaseDealHold();
    repaintTable();
    Timer4.setEnabled(false);
    delay(100);
    if (thoughtful) {
        for (int col = COLUMN_1; col <= COLUMN_7; ++col) {
            fitColumn(col);
            layoutPile(col);
            delay(2);
        }
    }
    undoAvailable = 0;
    buildCycleList();
    startSearch();
    busy = 0;
    autoPlay();
    refreshHover();
}

}  // namespace

// With animation the column cards keep their left edge but move above the table, so each column
// appears as its tick deals it.
void startDealAnimation() {
    if (animation) {
        RepaintHold hold;  // all of them in one repaint
        for (int col = COLUMN_1; col <= COLUMN_7; ++col)
            for (int i = 1; i <= pileCount[col]; ++i) {
                const int c = piles[col][i];
                placeCard(c, cardRect(c).left, HIDDEN_TOP);
            }
    }
    Timer4.setInterval(animation ? 200 : 40);
    dealColumn = COLUMN_1;
    if (tableImage && !dealHold) {
        tableImage->hold();
        dealHold = true;
    }
    Timer4.setEnabled(true);
    dealTickBusy = 0;
}

// Seven ticks deal the columns; an empty column is skipped but still counts. The first tick
// releases the repaint hold from startDealAnimation.
void Timer4Timer() {
    if (dealTickBusy) return;
    dealTickBusy = 1;
    releaseDealHold();
    if (dealColumn >= COLUMN_1 && dealColumn <= COLUMN_7 && pileCount[dealColumn] > 0)
        dealColumnNow(dealColumn);
    ++dealColumn;
    if (dealColumn >= COLUMN_7 + 1) {
        finishDeal();
        checkTableInvariants();
    }
    dealTickBusy = 0;
}

bool dealRunning() { return Timer4.enabled(); }

void resetDealAnimationState() {
    Timer4.setEnabled(false);
    Timer4.setInterval(200);
    Timer4.onTimer = Timer4Timer;
    releaseDealHold();
    dealColumn = COLUMN_1;
    dealTickBusy = 0;
}
