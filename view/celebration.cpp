// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/celebration.h"

#include <cmath>
#include <numbers>

#include "engine/card_table.h"
#include "engine/random.h"
#include "view/animation.h"
#include "view/sounds.h"
#include "view/table_view.h"

// Picks the step function that celebrationTick runs: 0 drift, 1 circle; the switches treat every
// other value as pulse.
uint8_t celebrationStyle;
// Only indices 1 to 4 are used by the steps; index 0 is cleared by resetCelebrationState and
// otherwise left alone.
WinSprite winSprites[5];
plat::RectF winSpriteRect[5];
// Its enabled state is the running flag that celebrationRunning and stopCelebration read.
plat::Timer Timer3;

namespace {

constexpr int ACE_FACE[5] = {0, 1, 14, 27, 40};
constexpr int INTERVAL_MS = 30;
// bounceDrift turns the drift around at plus or minus this value, so a drift that starts at 0 and
// moves by 1 stays within -300..300.
constexpr int DRIFT_LIMIT = 300;
// Where the patterns stand on the table: the drift's start and the circle's centre, the pulse's two
// rows (200 pixels apart, as its columns are), the circle's radius and the drift's top bound.
constexpr int CENTRE_Y = 296;
constexpr int UPPER_ROW_Y = 246, LOWER_ROW_Y = 446;
constexpr int RADIUS = 100;
constexpr int DRIFT_TOP = 200;

// The aces' sprite identities in the table image (0: none), so they are found whatever was added.
int spriteId[5];

const plat::Bitmap& acePicture(int k) { return pictureList(facePicture(ACE_FACE[k])); }

// The picture's size; the card size when the picture list is not loaded (model-only runs).
int pictureWidth(int k) { return acePicture(k).width() > 0 ? acePicture(k).width() : cardWidth; }
int pictureHeight(int k) { return acePicture(k).height() > 0 ? acePicture(k).height() : cardHeight; }

// The rectangle is recorded even without a table image or sprite. The sprite is looked up by its
// identity each time because its index can change when sprites are added or removed.
void placeAce(int k, const plat::RectF& r) {
    winSpriteRect[k] = r;
    if (!tableImage || spriteId[k] == 0) return;
    const int index = tableImage->indexOfId(spriteId[k]);
    if (index >= 0) tableImage->setRect(index, r);
}

void placeAceAt(int k, double left, double top) {
    placeAce(k, {left, top, left + pictureWidth(k), top + pictureHeight(k)});
}

int randomDirection() { return Random(2) == 1 ? 1 : -1; }

// The turn is checked before the step: with drift 300 and direction +1, the direction becomes -1
// and drift becomes 299.
void bounceDrift(WinSprite& s) {
    if (s.driftDir == 1 && s.drift == DRIFT_LIMIT)
        s.driftDir = -1;
    else if (s.driftDir != 1 && s.drift == -DRIFT_LIMIT)
        s.driftDir = 1;
    s.drift += s.driftDir;
}

// Each ace walks legs of ten steps. At step 10 a new target is drawn around the old one, and drawn
// again until the card lies wholly on the table and no higher than DRIFT_TOP.
void driftStep() {
    const int w = tableWidth(), h = tableHeight();
    for (int k = 1; k <= 4; ++k) {
        WinSprite& s = winSprites[k];
        if (s.step == 10) {
            s.fromX = s.toX;
            s.fromY = s.toY;
            do {
                s.toX = Random(200) + s.fromX - 100;
                s.toY = Random(100) + s.fromY - 50;
            } while (!(s.toX >= 0 && s.toX <= w - cardWidth && s.toY >= DRIFT_TOP && s.toY <= h - cardHeight));
            s.step = 1;
        } else {
            ++s.step;
        }
        // Linear interpolation along the leg: from fromX 400 to toX 460, step 5 gives 430.
        const double left = s.fromX + (s.toX - s.fromX) * s.step / 10.0;
        const double top = s.fromY + (s.toY - s.fromY) * s.step / 10.0;
        placeAceAt(k, left, top);
    }
}

// angleStep wraps from 179 to 0, so 180 two-degree steps make one full circle. Angle 0 puts an ace
// at the circle's top, at CENTRE_Y - RADIUS, and the circle's centre moves sideways with the
// drift.
void circleStep() {
    for (int k = 4; k >= 1; --k) {
        int32_t& a = winSprites[k].angleStep;
        a = a < 179 ? a + 1 : 0;
    }
    const int w = tableWidth();
    for (int k = 1; k <= 4; ++k) {
        WinSprite& s = winSprites[k];
        bounceDrift(s);
        const double a = s.angleStep * std::numbers::pi / 90;
        placeAceAt(k, std::sin(a) * RADIUS + (s.drift + w / 2 - cardWidth / 2), CENTRE_Y - std::cos(a) * RADIUS);
    }
}

// zoom grows every side of the picture. It turns after the step, so a zoom of 20 makes the ace 40
// pixels wider and higher before it shrinks. Odd k go left of centre, k 1 and 2 go on the upper
// row.
void pulseStep() {
    for (int k = 4; k >= 1; --k) {
        WinSprite& s = winSprites[k];
        s.zoom += s.zoomDir;
        if (s.zoom == 20) s.zoomDir = -1;
        if (s.zoom == -20) s.zoomDir = 1;
    }
    const int w = tableWidth();
    for (int k = 1; k <= 4; ++k) {
        WinSprite& s = winSprites[k];
        bounceDrift(s);
        // The filter is set again each tick while the ace is scaled.
        if (tableImage && spriteId[k] != 0)
            if (const int index = tableImage->indexOfId(spriteId[k]); index >= 0)
                tableImage->setFilter(index, plat::Filter::Bilinear);
        const int cx = w / 2 + s.drift - cardWidth / 2;
        const int dx = k % 2 == 1 ? -100 : 100;
        const int base = k <= 2 ? UPPER_ROW_Y : LOWER_ROW_Y;
        placeAce(k, {double(cx + dx - s.zoom), double(base - s.zoom), double(cx + dx + pictureWidth(k) + s.zoom),
                     double(base + pictureHeight(k) + s.zoom)});
    }
}

// Where ace k stands when the celebration starts.
void startPosition(int k, int& left, int& top) {
    const int w = tableWidth();
    const int x0 = w / 2 - cardWidth / 2;
    switch (celebrationStyle) {
        case 0:
            left = x0, top = CENTRE_Y;
            break;
        case 1:
            left = x0, top = CENTRE_Y - RADIUS;
            break;
        default:
            left = w / 2 + (k % 2 == 1 ? -100 : 100) - cardWidth / 2;
            top = k <= 2 ? UPPER_ROW_Y : LOWER_ROW_Y;
            break;
    }
}

}  // namespace

// Each ace's state is cleared before its style's fields are set. The sprites are added under one
// hold, so a single repaint shows all four. The timer is enabled last, once the sprite identities
// are stored.
void startCelebration() {
    celebrationStyle = uint8_t(Random(3));
    const int x0 = tableWidth() / 2 - cardWidth / 2;
    for (int k = 1; k <= 4; ++k) {
        WinSprite& s = winSprites[k];
        s = WinSprite{};
        switch (celebrationStyle) {
            case 0:
                // With step 0 the first tick advances the initial leg instead of drawing a new
                // one.
                s.step = 0;
                s.fromX = x0;
                s.fromY = CENTRE_Y;
                s.toX = s.fromX + Random(50) - 25;
                s.toY = s.fromY + Random(30) - 15;
                break;
            case 1:
                s.drift = 0;
                // The aces start 44 steps apart: 0, 44, 88, 132.
                s.angleStep = 44 * (k - 1);
                s.driftDir = randomDirection();
                break;
            default:
                s.drift = 0;
                s.zoom = Random(20);
                s.driftDir = randomDirection();
                s.zoomDir = randomDirection();
                break;
        }
    }
    Timer3.setInterval(INTERVAL_MS);
    {
        RepaintHold hold;
        for (int k = 1; k <= 4; ++k) {
            int left = 0, top = 0;
            startPosition(k, left, top);
            const plat::RectF r{double(left), double(top), double(left + pictureWidth(k)),
                                double(top + pictureHeight(k))};
            winSpriteRect[k] = r;
            if (tableImage) {
                const int index = tableImage->add(acePicture(k), r, true);
                // The identity is kept rather than the index, which moves when other sprites
                // change.
                spriteId[k] = tableImage->sprite(index).id;
            }
        }
    }
    repaintTable();
    if (soundfx) {
        playSound(Sound::youwin);
        static constexpr Sound MUSIC[3] = {Sound::win1, Sound::win2, Sound::win3};
        playSound(MUSIC[celebrationStyle]);
    }
    Timer3.setEnabled(true);
}

// All four aces move under one hold, so the tick costs one repaint.
void celebrationTick() {
    {
        RepaintHold hold;
        switch (celebrationStyle) {
            case 0: driftStep(); break;
            case 1: circleStep(); break;
            default: pulseStep(); break;
        }
    }
    repaintTable();
}

void stopCelebration(int w) {
    // A second call while the timer is already off does nothing, so stopping twice is harmless.
    if (!Timer3.enabled()) return;
    Timer3.setEnabled(false);
    delay(w);
    {
        RepaintHold hold;
        for (int k = 4; k >= 1; --k) {
            const int index = tableImage && spriteId[k] ? tableImage->indexOfId(spriteId[k]) : -1;
            // Aces are removed from 4 down to 1, and the first one not found ends the removal.
            if (index < 0) break;
            tableImage->remove(index);
        }
    }
    for (int& id : spriteId) id = 0;
    repaintTable();
}

bool celebrationRunning() { return Timer3.enabled(); }

// Also wires the timer to celebrationTick, so it must run before startCelebration enables Timer3.
void resetCelebrationState() {
    Timer3.setEnabled(false);
    Timer3.setInterval(INTERVAL_MS);
    Timer3.onTimer = celebrationTick;
    celebrationStyle = 0;
    for (int k = 0; k <= 4; ++k) {
        winSprites[k] = WinSprite{};
        winSpriteRect[k] = {};
        spriteId[k] = 0;
    }
}
