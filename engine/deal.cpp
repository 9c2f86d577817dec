#include "engine/deal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "controls/toolbar.h"
#include "engine/autoplay.h"
#include "engine/card_table.h"
#include "engine/game_clock.h"
#include "engine/random.h"
#include "engine/scoring.h"
#include "engine/solver.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "shell/sounds.h"
#include "shell/startup.h"
#include "shell/stats_file.h"
#include "view/animation.h"
#include "view/celebration.h"
#include "view/pointer.h"
#include "view/table_view.h"

int32_t dealColumn = COLUMN_1;
uint8_t dealTickBusy;
plat::Timer Timer4;

namespace {

// Repainting is held from the start of the deal animation until the first tick.
bool dealHold = false;
// The last deal could not be stored: the file on disk (if any) belongs to an older game.
bool dealFileStale = false;

constexpr int SPRITE_HIDDEN_Y = -200;

// Makes sure no older deal can be replayed after the current one failed to be stored.
void discardStaleDealFile(const std::string& path) {
    dealFileStale = true;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        // The folder refuses the removal; an emptied file reads as missing too.
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
}

// A stored deal is trusted only as the shuffle left it: a whole pack, face down in the stock, each
// record with the layer of its face.
bool isWholePack(const uint8_t* bytes) {
    bool seen[53] = {};
    for (int c = 0; c < 52; ++c) {
        const uint8_t* r = bytes + 6 * c;
        const int face = r[0];
        if (face < 1 || face > 52 || seen[face]) return false;
        seen[face] = true;
        if (r[1] != (face - 1) % 13 + 1 || r[2] != (face - 1) / 13 || r[3] != 0 || r[4] != face - 1 ||
            r[5] != STOCK)
            return false;
    }
    return true;
}

void releaseDealHold() {
    if (dealHold && tableImage) tableImage->release();
    dealHold = false;
}

// The first card of a column glides from the stock in four steps.
void glideFromStock(int c, int col) {
    const double x0 = pileX[STOCK], y0 = pileY[STOCK];
    const double dx = (pileX[col] - x0) / 4, dy = (pileY[col] - y0) / 4;
    for (int i = 1; i <= 4; ++i) {
        placeCard(c, x0 + i * dx, y0 + i * dy);
        raiseCard(c);
        repaintTable();
        delay(10);
    }
}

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

void startGame(bool replay) {
    pressReady = 1;
    setButtonState(replay ? 4 : 3, 0);
    if (panelOpen || busy || dragging) return;
    if (replay && !(gameInProgress && replayAvailable)) return;

    busy = 1;
    hideNoMoreMoves();
    // The search works on its own copy of the table; wait for it before the table changes.
    while (solverRunning)
        if (!plat::waitAndProcess(10)) plat::clock::sleepMs(1);
    clearSearchResult();

    if (!replay) replayAvailable = 1;
    resetGameTitle();
    // A won game's celebration freezes, and its aces go half a second later.
    stopCelebration(500);

    // Counted in the abandoned game's own mode, before the new mode is taken over.
    if (countAbandonedGame()) salvaredat();

    drawOne = nextDrawOne;
    thoughtful = nextThoughtful;
    clearSearchResult();
    setInfoColour(INFO_COLOUR);
    dragging = 0;
    winBonus = START_WIN_BONUS;
    gameInProgress = 1;
    recycleCount = 0;
    for (int p = 0; p < PILE_COUNT; ++p) fanOffset[p] = isColumn(p) ? 46 : 0;
    startGameClock();
    for (int m = 0; m < 4; ++m) gameScore[m] = gameSeconds[m] = 0;
    show_time();
    show_score();

    resetCardTable();
    gatherToStock();
    stackPack();

    if (soundfx) {
        playSound(Sound::shuffle);
        delay(200);
    }
    delay(animation ? 175 : 225);

    if (replay) {
        readDealFile();
    } else {
        shuffleDeck();
        writeDealFile();
    }
    dealTableau();
    layoutStock();
    startDealAnimation();
}

}  // namespace

std::string dealFilePath() { return dataFolder + "solr.dat"; }

void shuffleDeck() {
    const int rotations = Random(51) + 1;
    for (int r = 0; r < rotations; ++r) {
        const Card first = cardTable[1];
        for (int c = 1; c < 52; ++c) cardTable[c] = cardTable[c + 1];
        cardTable[52] = first;
    }
    const int exchanges = Random(1000) + 1713;
    for (int i = 0; i < exchanges; ++i) {
        const int a = Random(52) + 1;
        const int b = Random(52) + 1;
        std::swap(cardTable[a], cardTable[b]);
    }
}

bool writeDealFile() {
    uint8_t bytes[DEAL_FILE_SIZE];
    for (int c = 1; c <= 52; ++c) {
        const Card& k = cardTable[c];
        uint8_t* r = bytes + 6 * (c - 1);
        r[0] = k.face;
        r[1] = k.rank;
        r[2] = k.suit;
        r[3] = k.faceDown ? 0 : 1;
        r[4] = k.layer;
        r[5] = k.pile;
    }
    const std::string path = dealFilePath();
    const int err = plat::writeFileAtomically(path, bytes, sizeof bytes);
    if (err == 0) {
        dealFileStale = false;
        return true;
    }
    discardStaleDealFile(path);
    errorBox("Cannot write " + path + ": " + plat::systemErrorText(err));
    return false;
}

void readDealFile() {
    // One byte more than a deal, so a longer file is told apart from a whole one.
    const auto bytes = dealFileStale ? std::nullopt : plat::readFileBounded(dealFilePath(), DEAL_FILE_SIZE + 1);
    if (!bytes || bytes->size() != DEAL_FILE_SIZE || !isWholePack(bytes->data())) {
        shuffleDeck();
        return;
    }
    for (int c = 1; c <= 52; ++c) {
        const uint8_t* r = bytes->data() + 6 * (c - 1);
        cardTable[c] = Card{r[0], r[1], r[2], uint8_t(r[3] == 0 ? 1 : 0), r[4], r[5]};
    }
}

void dealTableau() {
    for (int i = 1; i <= 24; ++i) {
        piles[STOCK][i] = uint8_t(i);
        cardTable[i].faceDown = 1;
        cardTable[i].pile = STOCK;
    }
    pileCount[STOCK] = 24;
    for (int p = WASTE; p <= FOUNDATION_4; ++p) pileCount[p] = 0;
    int c = 25;
    for (int k = 1; k <= 7; ++k) {
        const int col = COLUMN_1 + k - 1;
        for (int i = 1; i <= k; ++i, ++c) {
            piles[col][i] = uint8_t(c);
            cardTable[c].pile = uint8_t(col);
            cardTable[c].faceDown = (!thoughtful && i < k) ? 1 : 0;
        }
        pileCount[col] = uint8_t(k);
    }
}

void startDealAnimation() {
    if (animation) {
        RepaintHold hold;  // all of them in one repaint
        for (int col = COLUMN_1; col <= COLUMN_7; ++col)
            for (int i = 1; i <= pileCount[col]; ++i) {
                const int c = piles[col][i];
                placeCard(c, cardRect(c).left, SPRITE_HIDDEN_Y);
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

void Timer4Timer() {
    if (dealTickBusy) return;
    dealTickBusy = 1;
    releaseDealHold();
    if (dealColumn >= COLUMN_1 && dealColumn <= COLUMN_7 && pileCount[dealColumn] > 0)
        dealColumnNow(dealColumn);
    ++dealColumn;
    if (dealColumn >= COLUMN_7 + 1) finishDeal();
    dealTickBusy = 0;
}

void resetGameTitle() { setGameTitleText(gameName); }

bool dealRunning() { return Timer4.enabled(); }

void Image37MouseUp() { startGame(false); }

void Image40MouseUp() { startGame(true); }

void resetDealState() {
    Timer4.setEnabled(false);
    Timer4.setInterval(200);
    Timer4.onTimer = Timer4Timer;
    if (dealHold && tableImage) tableImage->release();
    dealHold = false;
    dealFileStale = false;
    dealColumn = COLUMN_1;
    dealTickBusy = 0;
}
