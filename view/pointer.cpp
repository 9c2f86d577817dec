// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/pointer.h"

#include <algorithm>
#include <cmath>

#include "engine/card_table.h"
#include "engine/rules.h"
#include "view/sounds.h"
#include "view/animation.h"
#include "view/celebration.h"
#include "view/deal_animation.h"
#include "view/geometry.h"
#include "view/table_view.h"

int32_t hoverLayer = -1;
uint8_t highlightShown = 0;
int32_t highlightLayer = -1;
uint8_t shadowShown = 0;
int32_t shadowHeight = 0;

namespace {

TableFrame frame;
int shadowSprite = -1;  // index of the drag shadow's sprite while it is shown
uint8_t keyGlow = 0;    // the glow shown is a typed move's, not the hover's

bool isCardLayer(int layer) { return layer >= 0 && layer <= 51; }

// Pixel columns of two card-wide spans starting at a and b that coincide.
int overlap(int a, int b) {
    const int from = std::max(a, b), to = std::min(a, b) + CARD_WIDTH - 1;
    return to >= from ? to - from + 1 : 0;
}

// The best and second pile among first..last by horizontal overlap with a card at left; on equal
// overlap the pile further right wins. Neither may be moveFrom.
void rankPiles(int first, int last, int left, int& best, int& second) {
    int bestScore = 0, secondScore = 0;
    for (int p = first; p <= last; ++p) {
        const int score = 2 * overlap(left, pileX[p]);
        if (score == 0) continue;
        if (score >= bestScore) {
            second = best;
            secondScore = bestScore;
            best = p;
            bestScore = score;
        } else if (score >= secondScore) {
            second = p;
            secondScore = score;
        }
    }
    if (best == moveFrom) best = NONE;
    if (second == moveFrom) second = NONE;
}

// Shows the pick-up of the run from card c that the rules allowed (pressCard has set `dragging`, put
// the run in the move record and taken it off its pile's count): raised, lifted and shadowed.
void pickUp(int c) {
    playSound(Sound::click_card);
    RepaintHold hold;
    double firstTop = 0;
    for (int r = 1; r <= moveCount; ++r) {
        const int k = moveCards[r];
        raiseCard(k);
        const plat::RectF at = cardRect(k);
        placeCard(k, at.left - LIFT, at.top - LIFT);
        if (r == 1) firstTop = at.top - LIFT;
    }
    const plat::RectF last = cardRect(moveCards[moveCount]);
    showShadow(firstTop, last.top, last.left);
    pickedLayer = cardTable[c].layer;
    busy = 0;
}

// The start of every press on the table.
void beginPress() {
    busy = 1;
    removeHighlight(highlightLayer);
}

// The topmost card sprite holding table point (x, y), -1 for none.
int cardLayerAt(int x, int y) {
    if (!tableImage) return -1;
    for (int layer = 51; layer >= 0; --layer)
        if (tableImage->hits(layer, x, y)) return layer;
    return -1;
}

// The press number the window has reached; 0 without a window.
unsigned pressSerial() {
    const plat::Window* window = plat::mainWindow();
    return window ? window->lastPress().serial : 0;
}

// The second press of a double-click mostly comes while the first click's card still settles back
// (busy), when the dispatcher shuts it out. Once c is back, that press still counts if it was a
// double-click on c.
void doubleClickDuringDrop(unsigned serialBefore, int c) {
    const plat::Window* window = plat::mainWindow();
    if (!window) return;
    const plat::Window::Press& p = window->lastPress();
    if (p.serial == serialBefore || p.clicks < 2 || p.button != plat::MouseButton::Left) return;
    if (cardLayerAt(p.x, p.y - TOOLBAR_HEIGHT) != cardTable[c].layer) return;
    if (tableTakesAction() && doubleClickSends(c)) pressTableCard(c, plat::MouseButton::Right);
}

// A glow on the sprite at layer: the highlight picture with the card drawn into it, 5 pixels wider
// on every side.
void glow(int layer) {
    if (tableImage) {
        RepaintHold hold;
        plat::Bitmap picture = pictureList(HIGHLIGHT_PICTURE);
        picture.drawBlended(pictureList(cardPicture(cardOfLayer(layer))), GLOW, GLOW);
        tableImage->setPicture(layer, std::move(picture));
        plat::RectF r = tableImage->sprite(layer).rect;
        tableImage->setRect(layer, {r.left - GLOW, r.top - GLOW, r.right + GLOW, r.bottom + GLOW});
    }
    highlightShown = 1;
}

}  // namespace

bool tableTakesAction() {
    return !(busy || panelOpen || dealRunning() || celebrationRunning() || dragging || !gameInProgress ||
             pickedLayer >= 0);
}

void pressTableCard(int c, plat::MouseButton button) {
    beginPress();
    pickedLayer = cardTable[c].layer;
    pressCard(c, button);
    if (dragging) pickUp(c);
    checkTableInvariants();
}

void pressStockSpot() {
    beginPress();
    recycleWaste();
    busy = 0;
    checkTableInvariants();
}

void dropPickedRun(int t) {
    const int steps = animation ? 10 : 1;
    dragging = 0;
    busy = 1;
    hideShadow();
    settleRun(t, steps);
    completeDrop(t);
    checkTableInvariants();
}

bool doubleClickSends(int c) {
    if (c < 1 || c > 52) return false;
    const int p = cardTable[c].pile;
    if (cardTable[c].faceDown || p >= PILE_COUNT || pileCount[p] == 0 || topCard(p) != c) return false;
    // A card no foundation takes is pressed as usual: the second click may start a drag.
    return (isColumn(p) || p == wasteTopPile()) && chooseFoundation(c) != NONE;
}

void showKeyGlow(int c) {
    removeHighlight(highlightLayer);
    const int layer = cardTable[c].layer;
    glow(layer);
    highlightLayer = layer;
    keyGlow = 1;
}

bool keyGlowShown() { return keyGlow && highlightShown; }

void installTableFrame(const TableFrame& f) { frame = f; }

void resetPointerState() {
    hoverLayer = -1;
    highlightShown = 0;
    highlightLayer = -1;
    shadowShown = 0;
    shadowHeight = 0;
    shadowSprite = -1;
    keyGlow = 0;
}

void Image321MouseDown(plat::MouseButton button, ShiftState shift, int x, int y, int sprite, int clicks) {
    if (shift.empty() || !tableTakesAction()) return;
    if (sprite < 0) {
        // The stock's own cards cover its spot whenever it holds any.
        const bool onStock = x >= pileX[STOCK] + 1 && x <= pileX[STOCK] + CARD_WIDTH - 1 &&
                             y >= pileY[STOCK] + 1 && y <= pileY[STOCK] + CARD_HEIGHT - 2;
        if (onStock) {
            pressStockSpot();
        } else {
            beginPress();
            busy = 0;
        }
        return;
    }
    if (!isCardLayer(sprite)) {  // the shadow or a celebration sprite; the release clears it
        beginPress();
        pickedLayer = sprite;
        busy = 0;
        return;
    }
    dragX = x;
    dragY = y;
    const int c = cardOfLayer(sprite);
    // The second press of a double-click on a top card sends it up, as the right button does.
    const bool sends = clicks >= 2 && button == plat::MouseButton::Left && doubleClickSends(c);
    pressTableCard(c, sends ? plat::MouseButton::Right : button);
}

void Image321MouseMove(ShiftState /*shift*/, int x, int y, int sprite) {
    if (frame.gripMove && frame.gripMove(x, y)) return;
    if (busy || dealRunning() || panelOpen || celebrationRunning() || !gameInProgress) return;
    busy = 1;
    if (pickedLayer < 0) {
        hoverLayer = sprite < 0 ? -1 : sprite;
        if (keyGlow && highlightShown) {
            // A typed move's glow stays where the keys put it.
        } else if (hoverLayer < 0) {
            if (highlightShown) removeHighlight(highlightLayer);
        } else if (isCardLayer(hoverLayer)) {
            if (highlightShown && highlightLayer != hoverLayer) removeHighlight(highlightLayer);
            if (!highlightShown && isHighlightable(cardOfLayer(hoverLayer))) {
                showHighlight();
                highlightLayer = hoverLayer;
            }
        }
        busy = 0;
        return;
    }
    if (dragging && moveCount > 0) {
        double dy = y - dragY;
        plat::RectF bottom;
        {
            RepaintHold hold;
            const double bottomTop = cardRect(moveCards[1]).top;
            if (bottomTop + dy < 0) dy = -bottomTop;  // the run cannot leave the table at the top
            const int width = tableWidth();
            for (int r = 1; r <= moveCount; ++r) {
                const int k = moveCards[r];
                const plat::RectF at = cardRect(k);
                // Each card is held inside the table's width on its own.
                double nx = x + at.left - dragX;
                if (nx < 0)
                    nx = 0;
                else if (nx + cardWidth > width)
                    nx = width - cardWidth;
                placeCard(k, nx, at.top + dy);
                if (r == 1) bottom = cardRect(k);
            }
        }
        dragX = x;
        dragY = y;
        if (shadowShown && tableImage) {
            tableImage->setRect(shadowSprite, {bottom.left, bottom.top, bottom.left + GLOWING_WIDTH,
                                               bottom.top + shadowHeight});
            tableImage->repaint();
        }
    }
    busy = 0;
}

void Image321MouseUp(plat::MouseButton /*button*/, ShiftState /*shift*/, int /*x*/, int /*y*/, int /*sprite*/) {
    if (frame.released) frame.released();
    if (busy || !gameInProgress) return;
    if (!dragging) {
        pickedLayer = -1;
        return;
    }
    int target = NONE;
    {
        RepaintHold hold;
        int candidates[4];
        chooseTargets(cardRect(moveCards[1]), candidates);
        for (int t : candidates)
            if (t != NONE && canDrop(t)) {
                target = t;
                break;
            }
    }
    const unsigned serial = pressSerial();
    const int pressed = moveCards[1];
    dropPickedRun(target);
    if (target == NONE) doubleClickDuringDrop(serial, pressed);
}

void cancelDrag() {
    // A drag's own step never pauses, so nothing else holds the table while a drag is on.
    if (!dragging || busy) return;
    dropPickedRun(NONE);
}

void tablePointerLost() {
    if (frame.pointerLost) frame.pointerLost();
    cancelDrag();
}

void Image321MouseLeave() {
    if (frame.pointerLeft) frame.pointerLeft();
    hoverLayer = -1;
    if (highlightShown && !dragging && !keyGlow) removeHighlight(highlightLayer);
}

void chooseTargets(const plat::RectF& r, int candidates[4]) {
    for (int i = 0; i < 4; ++i) candidates[i] = NONE;
    const int left = int(std::nearbyint(r.left));
    if (r.top < pileY[STOCK] + cardHeight) rankPiles(FOUNDATION_1, FOUNDATION_4, left, candidates[0], candidates[1]);
    if (r.top + cardHeight >= pileY[COLUMN_1]) rankPiles(COLUMN_1, COLUMN_7, left, candidates[2], candidates[3]);
}

void showShadow(double firstTop, double lastTop, double left) {
    if (!shadow || !tableImage) return;
    const int d = int(std::nearbyint(lastTop - firstTop + GLOWING_HEIGHT));
    shadowHeight = d;
    const plat::Bitmap& source = pictureList(SHADOW_PICTURE);
    plat::Bitmap picture;
    if (d == GLOWING_HEIGHT) {
        picture = source;
    } else {
        // A taller shadow: the top and bottom 20 rows as they are, the middle rows 20..119 repeated in
        // between. Plain row copies keep the source's alpha exactly, which repeated blended pasting
        // onto a transparent picture would only approach.
        picture = plat::Bitmap(source.width(), d, 0);
        const int w = source.width();
        picture.copyRect(source, {0, 0, w, 20}, 0, 0);
        const int n = (d - 40) / 100;
        for (int k = 0; k < n; ++k) picture.copyRect(source, {0, 20, w, 100}, 0, 20 + 100 * k);
        if (100 * n < d - 40) picture.copyRect(source, {0, 20, w, d - 100 * n - 40}, 0, 100 * n + 20);
        picture.copyRect(source, {0, 154, w, 20}, 0, d - 20);
    }
    // Added at the front, over the run: its inner area is transparent and the shadow falls along the
    // run's right edge and below its last card.
    shadowSprite = tableImage->add(std::move(picture), {left, firstTop, left + GLOWING_WIDTH, firstTop + d});
    shadowShown = 1;
}

void hideShadow() {
    if (!shadowShown) return;
    shadowShown = 0;
    if (tableImage) {
        tableImage->remove(shadowSprite);  // a failure is ignored
        tableImage->repaint();
    }
    shadowSprite = -1;
}

void showHighlight() {
    if (highlightShown || !isCardLayer(hoverLayer)) return;
    glow(hoverLayer);
}

void removeHighlight(int layer) {
    if (!highlightShown) return;
    if (isCardLayer(layer) && tableImage) {
        RepaintHold hold;
        tableImage->setPicture(layer, pictureList(cardPicture(cardOfLayer(layer))));
        const plat::RectF r = tableImage->sprite(layer).rect;
        if (std::nearbyint(r.width()) != cardWidth)
            tableImage->setRect(layer, {r.left + GLOW, r.top + GLOW, r.right - GLOW, r.bottom - GLOW});
    }
    highlightShown = 0;
    keyGlow = 0;
}

bool isHighlightable(int c) {
    if (c < 1 || c > 52) return false;
    const int p = cardTable[c].pile;
    if (p >= PILE_COUNT || pileCount[p] == 0) return false;
    const bool top = topCard(p) == c;
    switch (p) {
        case STOCK: return top;
        case WASTE: return pileCount[WASTE_2] == 0 && pileCount[WASTE_3] == 0 && top;
        case WASTE_2: return pileCount[WASTE_3] == 0;
        case WASTE_3: return true;
        default: break;
    }
    if (isFoundation(p)) return top;
    if (thoughtful) return isValidRun(c);
    return !cardTable[c].faceDown || top;  // a face-down top turns over when pressed
}

void refreshHover() {
    plat::Window* window = plat::mainWindow();
    if (!window || !tableImage) return;
    const int x = window->pointerX(), y = window->pointerY() - TOOLBAR_HEIGHT;
    if (const int layer = cardLayerAt(x, y); layer >= 0) Image321MouseMove(ShiftState{}, x, y, layer);
}
