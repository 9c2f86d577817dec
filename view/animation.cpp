// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/animation.h"

#include <utility>

#include "engine/card_table.h"
#include "engine/solver.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "view/sounds.h"
#include "view/table_view.h"

int32_t flipSteps[9] = {0, 11, 10, 9, 8, 7, 6, 5, 4};

namespace {

// Moves the rectangle's left and right edges by the given amounts.
void shiftEdges(int c, double dLeft, double dRight) {
    plat::RectF r = cardRect(c);
    r.left += dLeft;
    r.right += dRight;
    setCardRect(c, r);
}

// Moves the card by (dx, dy) at full card size.
void shiftCard(int c, double dx, double dy) {
    const plat::RectF r = cardRect(c);
    placeCard(c, r.left + dx, r.top + dy);
}

// One half of a flip: step i moves the left and right edges by edges(flipSteps[i]), painting and
// pausing after each step; atFirst runs before the first.
template <class Edges>
void flipHalf(int c, int steps, void (*atFirst)(int), Edges edges) {
    for (int i = 1; i <= steps; ++i) {
        if (i == 1) atFirst(c);
        const auto [dLeft, dRight] = edges(double(flipSteps[i]));
        shiftEdges(c, dLeft, dRight);
        repaintTable();
        delay(12);
    }
}

// Glides card c to (goalX, goalY) in equal steps at full card size, raising it at the first step;
// with showFace it shows its face picture at every step.
void glide(int c, int steps, double goalX, double goalY, int pauseMs, bool showFace) {
    double dx = 0, dy = 0;
    for (int i = 1; i <= steps; ++i) {
        if (showFace) showCardPicture(c);
        if (i == 1) {
            raiseCard(c);
            const plat::RectF r = cardRect(c);
            dx = (goalX - r.left) / steps;
            dy = (goalY - r.top) / steps;
        }
        shiftCard(c, dx, dy);
        repaintTable();
        delay(pauseMs);
    }
}

// The card shown face up at once at (x, y), raised, with the pause that stands for the animation.
void placeFaceUpAt(int c, double x, double y, int pauseMs) {
    showCardPicture(c);
    placeCard(c, x, y);
    raiseCard(c);
    repaintTable();
    delay(pauseMs);
}

}  // namespace

void resetAnimationState() {
    for (int i = 1; i <= 8; ++i) flipSteps[i] = 12 - i;
}

void delay(int ms) {
    plat::processEvents();
    plat::clock::sleepMs(ms);
    if (ms > 2) plat::processEvents();
}

void flipInPlace(int c) {
    // The back under the turned card is the column's uppermost now: whole, for when the card goes.
    showBacksOf(cardTable[c].pile);
    if (!animation) {
        const plat::RectF r = cardRect(c);
        placeFaceUpAt(c, r.left, r.top, 50);
        return;
    }
    pauseSearch();
    flipHalf(c, 4, raiseCard, [](double s) { return std::pair{s, -s}; });
    flipHalf(c, 4, showCardPicture, [](double s) { return std::pair{-s, s}; });
    resumeSearch();
    delay(40);
}

void flipToPile(PileNo p, CardNo c) {
    // The card under the drawn one is the stock's top now: its whole back shows as the drawn one leaves.
    showBacksOf(STOCK);
    if (!animation) {
        placeFaceUpAt(c, pileX[p], pileY[p], 20);
        return;
    }
    pauseSearch();
    // The card covers the whole distance in twelve equal parts while it narrows and widens again.
    const double dx = (pileX[p] - cardRect(c).left) / 12;
    flipHalf(c, 6, raiseCard, [dx](double s) { return std::pair{s + dx, dx - s}; });
    flipHalf(c, 6, showCardPicture, [dx](double s) { return std::pair{dx - s, s + dx}; });
    resumeSearch();
    delay(10);
}

void glideFaceUp(PileNo p, CardNo c) {
    if (!animation) {
        placeFaceUpAt(c, pileX[p], pileY[p], 50);
        return;
    }
    pauseSearch();
    glide(c, 6, pileX[p], pileY[p], 12, true);
    resumeSearch();
    delay(40);
}

void glideToPile(CardNo c, PileNo p) {
    if (!animation) {
        placeCard(c, pileX[p], pileY[p]);
        raiseCard(c);
        repaintTable();
        delay(5);
        return;
    }
    pauseSearch();
    // Below the face-up cards already there (c included); on the spot when there are none.
    const int k = faceUpCount(p);
    glide(c, 12, pileX[p], k == 0 ? pileY[p] : pileY[p] + (k - 1) * fanOffset[p], 8, false);
    resumeSearch();
}

void settleRun(int target, int steps) {
    const int t = target == NONE ? moveFrom : target;
    const int k = faceUpCount(t);
    for (int j = 1; j <= steps; ++j) {
        pauseSearch();
        {
            RepaintHold hold;
            for (int r = 1; r <= moveCount; ++r) {
                const int c = moveCards[r];
                const double goalX = pileX[t];
                const double goalY = pileY[t] + (k + r - 1) * fanOffset[t];
                // The landing sound comes two steps before the end.
                if (r == moveCount && (steps == 1 || j == steps - 2)) playSound(Sound::fis2);
                if (j == steps) {
                    placeCard(c, goalX, goalY);
                } else {
                    const plat::RectF now = cardRect(c);
                    placeCard(c, (goalX + now.left) / 2, (goalY + now.top) / 2);
                }
            }
        }
        resumeSearch();
        delay(20);
    }
}
