#include "view/pointer.h"

#include <algorithm>
#include <cmath>

#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "engine/rules.h"
#include "view/sounds.h"
#include "view/animation.h"
#include "view/celebration.h"
#include "view/deal_animation.h"
#include "view/geometry.h"
#include "view/table_view.h"
#include "view/window_size.h"

int32_t hoverLayer = -1;
uint8_t highlightShown = 0;
int32_t highlightLayer = -1;
uint8_t shadowShown = 0;
int32_t shadowHeight = 0;

namespace {

int shadowSprite = -1;  // index of the drag shadow's sprite while it is shown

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

// Ends a drag: the run settles on the pile the release chose (when it may choose) or back on its
// own pile, and the drop completes as every drop does.
void dropRun(bool chooseTarget) {
    const int steps = animation ? 10 : 1;
    dragging = 0;
    busy = 1;
    hideShadow();
    int target = NONE;
    if (chooseTarget) {
        RepaintHold hold;
        int candidates[4];
        chooseTargets(cardRect(moveCards[1]), candidates);
        for (int t : candidates)
            if (t != NONE && canDrop(t)) {
                target = t;
                break;
            }
    }
    settleRun(target, steps);
    completeDrop(target);
    checkTableInvariants();
}

}  // namespace

void resetPointerState() {
    hoverLayer = -1;
    highlightShown = 0;
    highlightLayer = -1;
    shadowShown = 0;
    shadowHeight = 0;
    shadowSprite = -1;
}

void Image321MouseDown(plat::MouseButton button, ShiftState shift, int x, int y, int sprite) {
    if (busy || panelOpen || dealRunning() || dragging || shift.empty() || !gameInProgress || pickedLayer >= 0)
        return;
    busy = 1;
    removeHighlight(highlightLayer);
    if (sprite < 0) {
        // The stock's own cards cover its spot whenever it holds any.
        const bool onStock = x >= pileX[STOCK] + 1 && x <= pileX[STOCK] + CARD_WIDTH - 1 &&
                             y >= pileY[STOCK] + 1 && y <= pileY[STOCK] + CARD_HEIGHT - 2;
        if (onStock) recycleWaste();
        busy = 0;
        checkTableInvariants();
        return;
    }
    pickedLayer = sprite;
    if (!isCardLayer(pickedLayer)) {  // the shadow or a celebration sprite; the release clears it
        busy = 0;
        return;
    }
    dragX = x;
    dragY = y;
    const int c = cardOfLayer(pickedLayer);
    pressCard(c, button);
    if (dragging) pickUp(c);
    checkTableInvariants();
}

void Image321MouseMove(ShiftState /*shift*/, int x, int y, int sprite) {
    if (cornerGripMove(x, y)) return;  // the grip sees every move first
    if (busy || dealRunning() || panelOpen || celebrationRunning() || !gameInProgress) return;
    busy = 1;
    if (pickedLayer < 0) {
        hoverLayer = sprite < 0 ? -1 : sprite;
        if (hoverLayer < 0) {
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
    pressReady = 1;
    endGripDrag();
    if (busy || !gameInProgress) return;
    if (!dragging) {
        pickedLayer = -1;
        return;
    }
    dropRun(true);
}

void cancelDrag() {
    // A drag's own step never pauses, so nothing else holds the table while a drag is on.
    if (!dragging || busy) return;
    dropRun(false);
}

void tablePointerLost() {
    pressReady = 1;
    windowDragging = 0;
    endGripDrag();
    cancelDrag();
}

void Image321MouseLeave() {
    gripPointerLeft();
    hoverLayer = -1;
    if (highlightShown && !dragging) removeHighlight(highlightLayer);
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
    if (tableImage) {
        RepaintHold hold;
        plat::Bitmap picture = pictureList(HIGHLIGHT_PICTURE);
        picture.drawBlended(pictureList(cardPicture(cardOfLayer(hoverLayer))), GLOW, GLOW);
        tableImage->setPicture(hoverLayer, std::move(picture));
        plat::RectF r = tableImage->sprite(hoverLayer).rect;
        tableImage->setRect(hoverLayer, {r.left - GLOW, r.top - GLOW, r.right + GLOW, r.bottom + GLOW});
    }
    highlightShown = 1;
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
    for (int layer = 51; layer >= 0; --layer)
        if (tableImage->hits(layer, x, y)) {
            Image321MouseMove(ShiftState{}, x, y, layer);
            return;
        }
}
