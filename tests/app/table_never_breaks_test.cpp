// SPDX-License-Identifier: GPL-3.0-or-later
// The table can never break: random play through the real input path (presses on cards and the
// stock, drags to random places, right-clicks, double-clicks, moves typed on the keyboard, hints,
// undos, the auto-play switch, new games and replays, animation on and off, input arriving while an
// action still runs) in all four modes, with
// the table's invariants checked after every action.
//
// Each seed plays its own batch of actions from a fresh deal, so one seed can be replayed alone:
//   TARVO_CHAOS_SEED=<seed> ./tests/random_play_tests --gtest_filter='*TableNeverBreaks*/0'
// TARVO_CHAOS_SEEDS and TARVO_CHAOS_ACTIONS (per seed) set the length (`make soak` runs a long one).
// The search runs only in the long setting: its threads take real time, so with it on a replay may
// differ in the clock's penalties (never in the cards).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>

#include "controls/commands.h"
#include "engine/hints.h"
#include "engine/random.h"
#include "engine/scoring.h"
#include "tests/app/app_harness.h"
#include "view/celebration.h"
#include "view/geometry.h"
#include "view/pointer.h"
#include "view/table_view.h"

namespace {

constexpr int TABLE_TOP = TOOLBAR_HEIGHT;  // the table's top in the window

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// Pictures are told apart by their top rows alone (the corner index of a face; the pattern of a
// back): comparing those is cheap enough to do for every card after every action. The test makes
// sure first that these rows differ between every two faces and backs.
constexpr int TOP_ROWS = 40;

bool sameTopRows(const plat::Bitmap& a, const plat::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    const int rows = std::min(TOP_ROWS, a.height());
    return std::memcmp(a.data(), b.data(), size_t(a.width()) * size_t(rows) * sizeof(uint32_t)) == 0;
}

// The number of the picture a sprite shows; -1 when it is none of them.
int pictureShown(const plat::Bitmap& b) {
    for (int n = 0; n < PICTURE_COUNT; ++n)
        if (sameTopRows(b, pictureList(n))) return n;
    return -1;
}

bool topRowsTellPicturesApart() {
    std::vector<int> numbers;
    for (int i = 0; i < BACKS_PER_SET; ++i) numbers.insert(numbers.end(), {FIRST_BACKS + i, SECOND_BACKS + i});
    // The faces of the design in play: the list holds no other.
    for (int face = 1; face <= 52; ++face) numbers.push_back(facePicture(face));
    for (size_t i = 0; i < numbers.size(); ++i)
        for (size_t j = i + 1; j < numbers.size(); ++j)
            if (sameTopRows(pictureList(numbers[i]), pictureList(numbers[j]))) {
                ADD_FAILURE() << "pictures " << numbers[i] << " and " << numbers[j] << " share their top rows";
                return false;
            }
    return true;
}

// The first broken rule of the table at rest, or "".
std::string brokenRule() {
    std::ostringstream out;
    if (busy) return "busy is still set";
    if (dragging) return "dragging is still set";
    if (pickedLayer != -1) return "pickedLayer is " + std::to_string(pickedLayer);
    if (gameScore[currentMode()] < 0) return "negative score " + std::to_string(gameScore[currentMode()]);

    int seen[53] = {};
    for (int p = 0; p < PILE_COUNT; ++p) {
        for (int i = 1; i <= pileCount[p]; ++i) {
            const int c = piles[p][i];
            if (c < 1 || c > 52) return "pile " + std::to_string(p) + " holds card number " + std::to_string(c);
            ++seen[c];
            if (cardTable[c].pile != p)
                return "card " + std::to_string(c) + " lies in pile " + std::to_string(p) + " but says " +
                       std::to_string(cardTable[c].pile);
            const bool down = cardTable[c].faceDown;
            if (p == STOCK && !down) return "a face-up card in the stock";
            if (p != STOCK && !isColumn(p) && down) return "a face-down card on pile " + std::to_string(p);
            if (isColumn(p) && down) {
                if (thoughtful) return "a face-down card in a Thoughtful column";
                if (i > 1 && !cardTable[piles[p][i - 1]].faceDown)
                    return "a face-down card above a face-up one in column " + std::to_string(p);
            }
        }
    }
    for (int c = 1; c <= 52; ++c)
        if (seen[c] != 1) return "card " + std::to_string(c) + " lies in " + std::to_string(seen[c]) + " piles";
    for (int p = WASTE_2; p <= WASTE_3; ++p)
        if (pileCount[p] > (drawOne ? 0 : 1)) return "pile " + std::to_string(p) + " holds too many cards";
    for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f)
        for (int i = 1; i <= pileCount[f]; ++i) {
            const Card& k = cardTable[piles[f][i]];
            if (k.rank != i || k.suit != cardTable[piles[f][1]].suit)
                return "foundation " + std::to_string(f) + " is not one suit from the ace";
        }

    // The sprites: one per card at the card's layer, showing its face or its back.
    bool layerUsed[52] = {};
    for (int c = 1; c <= 52; ++c) {
        const int l = cardTable[c].layer;
        if (l > 51 || layerUsed[l]) return "layer " + std::to_string(l) + " is not one card's";
        layerUsed[l] = true;
    }
    if (tableImage->count() < 52) return "fewer than 52 sprites";
    if (tableImage->count() > 52 && !celebrationRunning()) return "a sprite beyond the cards is left over";
    for (int c = 1; c <= 52; ++c) {
        const int l = cardTable[c].layer;
        if (highlightShown && l == highlightLayer) continue;  // it wears the glow
        const plat::Sprite& s = tableImage->sprite(l);
        if (!sameTopRows(s.picture, pictureList(cardPicture(c))))
            return "the sprite of card " + std::to_string(c) + " (layer " + std::to_string(l) + ", pile " +
                   std::to_string(cardTable[c].pile) + (cardTable[c].faceDown ? ", face down" : ", face up") +
                   ") shows picture " + std::to_string(pictureShown(s.picture)) + ", not " +
                   std::to_string(cardPicture(c));
        if (s.rect.width() != cardWidth || s.rect.height() != cardHeight)
            return "the sprite of card " + std::to_string(c) + " is not card-sized";
    }
    if (highlightShown && (highlightLayer < 0 || highlightLayer > 51)) return "a highlight on no card";
    return "";
}

class TableNeverBreaks : public AppTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startPlaying();
    }

    struct Point {
        int x, y;
    };

    // Plays `count` random actions from a fresh deal; returns "" or what broke, with the actions.
    std::string play(uint64_t seed, int count, bool search) {
        rng.seed(seed);
        randomSeed(seed);
        log.clear();
        noMoreMoves = nextNoMoreMoves = search ? 1 : 0;
        autoplay = 1;
        animation = pick(3) == 0;  // animated play costs twice the time: a third of the deals
        startGame(false);
        for (int i = 0; i < count; ++i) {
            act();
            settle(60000);
            if (std::string broken = brokenRule(); !broken.empty()) {
                std::ostringstream out;
                out << "seed " << seed << ", after action " << i + 1 << ": " << broken
                    << "\nreplay: TARVO_CHAOS_SEED=" << seed << " TARVO_CHAOS_ACTIONS=" << i + 1
                    << " ./tests/random_play_tests --gtest_filter='*TableNeverBreaks*/0'\nactions:\n"
                    << log.str();
                return out.str();
            }
        }
        return "";
    }

private:
    int pick(int n) { return int(rng() % uint64_t(n)); }

    void note(const std::string& s) { log << "  " << s << " [" << (drawOne ? "one" : "three")
                                          << (thoughtful ? " thoughtful" : " klondike")
                                          << (animation ? " anim" : "") << (autoplay ? " auto" : "") << "]\n"; }

    void startGame(bool replay) {
        if (!replay) {
            nextDrawOne = uint8_t(pick(2));
            nextThoughtful = uint8_t(pick(2));
        }
        note(replay ? "replay" : "new game");
        if (replay)
            Image40MouseUp();
        else
            TForm1->injectChar(13);
    }

    // A point on the table (window coordinates) inside some card that shows.
    Point onACard() {
        for (int tries = 0; tries < 20; ++tries) {
            const int c = 1 + pick(52);
            const plat::RectF r = tableImage->sprite(cardTable[c].layer).rect;
            if (r.top < 0) continue;
            return {int(r.left) + 2 + pick(int(r.width()) - 4), int(r.top) + 2 + pick(int(r.height()) - 4) + TABLE_TOP};
        }
        return anywhere();
    }

    Point anywhere() { return {pick(TABLE_WIDTH), TABLE_TOP + pick(TABLE_HEIGHT)}; }

    // Where a drag may end: a pile's spot, anywhere on the table, or over the title bar.
    Point dropPoint() {
        switch (pick(4)) {
            case 0: {
                const int p = COLUMN_1 + pick(7);
                const int k = faceUpCount(p);
                return {pileX[p] + 10 + pick(100), pileY[p] + k * fanOffset[p] + pick(60) + TABLE_TOP};
            }
            case 1: {
                const int f = FOUNDATION_1 + pick(4);
                return {pileX[f] + 10 + pick(100), pileY[f] + 20 + pick(120) + TABLE_TOP};
            }
            case 2: return anywhere();
            default: return {pick(TABLE_WIDTH), pick(TABLE_TOP)};
        }
    }

    void click(plat::MouseButton b, Point p, const char* what) {
        note(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
        TForm1->injectMouseMove(p.x, p.y);
        TForm1->injectMouseDown(b, p.x, p.y);
        run(pick(40));
        TForm1->injectMouseUp(b, p.x, p.y);
    }

    void drag(Point from, Point to) {
        const int steps = 1 + pick(4);
        note("drag " + std::to_string(from.x) + "," + std::to_string(from.y) + " -> " + std::to_string(to.x) + "," +
             std::to_string(to.y) + " in " + std::to_string(steps));
        TForm1->injectMouseMove(from.x, from.y);
        TForm1->injectMouseDown(plat::MouseButton::Left, from.x, from.y);
        run(20);
        for (int i = 1; i <= steps; ++i) {
            TForm1->injectMouseMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            run(16);
        }
        TForm1->injectMouseUp(plat::MouseButton::Left, to.x, to.y);
    }

    // One or two move keys, sometimes typed while the last click still runs.
    void typeMove() {
        static constexpr char KEYS[] = "1234567WFDw5";
        if (pick(3) == 0) {
            click(plat::MouseButton::Left, onACard(), "click");
            run(pick(120));
        }
        std::string keys(1, KEYS[pick(int(sizeof KEYS) - 1)]);
        if (pick(4) != 0) keys += KEYS[pick(int(sizeof KEYS) - 1)];
        note("keys " + keys);
        for (char k : keys) {
            TForm1->injectChar(k);
            run(pick(60));
        }
    }

    void doubleClick() {
        const Point p = onACard();
        note("double-click " + std::to_string(p.x) + "," + std::to_string(p.y));
        TForm1->injectMouseMove(p.x, p.y);
        for (int i = 0; i < 2; ++i) {
            TForm1->injectMouseDown(plat::MouseButton::Left, p.x, p.y);
            run(pick(30));
            TForm1->injectMouseUp(plat::MouseButton::Left, p.x, p.y);
            if (i == 0) run(pick(2) ? 0 : pick(250));
        }
    }

    void act() {
        const int r = pick(1150);
        if (r < 250) {
            click(plat::MouseButton::Left, onACard(), "click");
        } else if (r < 330) {
            click(plat::MouseButton::Left, {pileX[STOCK] + 5 + pick(110), pileY[STOCK] + 5 + pick(150) + TABLE_TOP},
                  "click stock");
        } else if (r < 530) {
            drag(onACard(), dropPoint());
        } else if (r < 620) {
            click(plat::MouseButton::Right, onACard(), "right-click");
        } else if (r < 720) {
            note("hint");
            giveHint();
        } else if (r < 830) {
            note("undo");
            Image46MouseUp();
        } else if (r < 860) {
            note("auto-play switch");
            toggleAutoplay();
        } else if (r < 875) {
            animation = animation ? 0 : 1;
            note("animation switched");
        } else if (r < 900) {
            startGame(false);
        } else if (r < 910) {
            startGame(true);
        } else if (r < 1000) {
            // Input that comes while the last action may still run: it must be ignored or queued.
            click(plat::MouseButton::Left, onACard(), "click");
            run(pick(120));
            switch (pick(4)) {
                case 0: drag(onACard(), dropPoint()); break;
                case 1: note("hint"); giveHint(); break;
                case 2: note("undo"); Image46MouseUp(); break;
                default: click(plat::MouseButton::Right, onACard(), "right-click"); break;
            }
        } else if (r < 1110) {
            typeMove();
        } else {
            doubleClick();
        }
    }

    std::mt19937_64 rng;
    std::ostringstream log;
};

// The seeds are dealt out to two shards, which CTest runs side by side.
constexpr int SHARDS = 2;

TEST_P(TableNeverBreaks, UnderRandomPlayInEveryMode) {
    const int fixedSeed = envInt("TARVO_CHAOS_SEED", 0);
    const int seeds = fixedSeed ? 1 : envInt("TARVO_CHAOS_SEEDS", 10);
    const int actions = envInt("TARVO_CHAOS_ACTIONS", 2000);
    const bool search = envInt("TARVO_CHAOS_SEARCH", 0) != 0;
    ASSERT_TRUE(topRowsTellPicturesApart());
    for (int s = GetParam(); s < seeds; s += SHARDS) {
        const uint64_t seed = fixedSeed ? uint64_t(fixedSeed) : uint64_t(1000 + s);
        const std::string broken = play(seed, actions, search);
        ASSERT_TRUE(broken.empty()) << broken;
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, TableNeverBreaks, ::testing::Range(0, SHARDS));

}  // namespace
