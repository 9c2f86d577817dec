// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/table_view.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "engine/card_table.h"
#include "platform/error.h"
#include "platform/scale.h"
#include "platform/system.h"
#include "view/table_show.h"

int32_t cardWidth = CARD_WIDTH;
int32_t cardHeight = CARD_HEIGHT;

int32_t pileX[15];
int32_t pileY[15];
int32_t fanOffset[15];

plat::LayeredImage* tableImage = nullptr;
plat::Bitmap feltBitmap;
plat::Bitmap placeholderBitmaps[5];
plat::LayeredImage* previewImage = nullptr;

namespace {

std::array<plat::Bitmap, PICTURE_COUNT> pictures;
DesignLoader designLoader;

// The felt's bottom-left square, repeated, fills whatever the centred felt leaves uncovered.
plat::Bitmap feltTile;
// The background's size, taken from the screen when it was built.
int backgroundWidth = 0, backgroundHeight = 0;
struct Tint {
    uint8_t red[256], green[256], blue[256];
};
std::optional<Tint> tint;  // none: the pictures' own (green) colours

// The sprite (its id) each face was given when the sprites were last handed out; 0: not yet.
int spriteOfFace[53];

// Every card's sprite is from now on the one at its layer.
void handOutSprites() {
    if (!tableImage || tableImage->count() < 52) return;
    for (int c = 1; c <= 52; ++c) spriteOfFace[cardTable[c].face] = tableImage->sprite(cardTable[c].layer).id;
}

bool isPile(int p) { return p >= 0 && p < PILE_COUNT; }

// The one-pixel stack of the stock and the waste: only the top eight cards show, each one pixel
// left of and below the one under it.
void placeEightStack(int c, int p, int i, int n) {
    const double y = i > n - 8 ? pileY[p] - (n - i) : HIDDEN_TOP;
    placeCard(c, pileX[p] + (n - i), y);
}

// The foundations' stack: the top card exactly on the spot, each lower one a pixel right and up.
void placeFoundationStack(int c, int p, int i, int n) { placeCard(c, pileX[p] + (n - i), pileY[p] - (n - i)); }

void setPileY() {
    // Draw Three fans its three waste spots five pixels apart downwards.
    pileY[STOCK] = TOP_ROW_Y;
    pileY[WASTE] = drawOne ? TOP_ROW_Y : TOP_ROW_Y - 5;
    pileY[WASTE_2] = TOP_ROW_Y;
    pileY[WASTE_3] = TOP_ROW_Y + 5;
    for (int p = FOUNDATION_1; p <= FOUNDATION_4; ++p) pileY[p] = TOP_ROW_Y;
    for (int p = COLUMN_1; p <= COLUMN_7; ++p) pileY[p] = COLUMN_ROW_Y;
}

}  // namespace

// ---- Sprite helpers ----

void placeCard(int c, double x, double y) {
    if (!tableImage) return;
    tableImage->setRect(cardTable[c].layer, {x, y, x + cardWidth, y + cardHeight});
}

plat::RectF cardRect(int c) {
    if (!tableImage) return {};
    return tableImage->sprite(cardTable[c].layer).rect;
}

void setCardRect(int c, const plat::RectF& r) {
    if (tableImage) tableImage->setRect(cardTable[c].layer, r);
}

namespace {

// Above scale 1 a back with another back on it (in the stock, or behind a column's first face-up
// card) shows only its outline's colour. The backs lie a point apart, and where their rounded corners
// overlap, each one's white border would show through the next as a ring (at fractional scales a
// ragged one); at scale 1 the steps are single pixels and the backs stay as drawn. The uppermost
// back keeps its whole picture: it is the one that shows when the cards on it go.
bool showsStackEdge(int c) {
    if (plat::screenScale() == 1.0 || !cardTable[c].faceDown) return false;
    const int p = cardTable[c].pile;
    for (int i = 1; i < pileCount[p]; ++i)
        if (piles[p][i] == c) return cardTable[piles[p][i + 1]].faceDown;
    return false;
}

// The back in play, every pixel in the colour of its outline (read at the middle of its top edge)
// and its own alpha, so the stack's rounded corners keep their smooth edge.
const plat::Bitmap& stackEdgePicture() {
    static plat::Bitmap back, edge;
    const plat::Bitmap& b = pictureList(cardBack);
    // The kept copy holds the old pixels alive, so the same address means the same picture.
    if (b.data() == std::as_const(back).data() && !edge.empty()) return edge;
    back = b;
    edge = b;
    if (b.empty()) return edge;
    uint32_t outline = 0;
    for (int y = 0; y < b.pixelHeight() && outline == 0; ++y)
        if (plat::alphaOf(b.pixel(b.pixelWidth() / 2, y)) == 255) outline = b.pixel(b.pixelWidth() / 2, y) & 0xFFFFFFu;
    for (int y = 0; y < edge.pixelHeight(); ++y) {
        uint32_t* row = edge.row(y);
        for (int x = 0; x < edge.pixelWidth(); ++x) row[x] = (row[x] & 0xFF000000u) | outline;
    }
    return edge;
}

}  // namespace

void showCardPicture(int c) {
    if (!tableImage) return;
    tableImage->setPicture(cardTable[c].layer, showsStackEdge(c) ? stackEdgePicture() : pictureList(cardPicture(c)));
}

void showBacksOf(int p) {
    if (!isPile(p)) return;
    for (int i = 1; i <= pileCount[p]; ++i)
        if (cardTable[piles[p][i]].faceDown) showCardPicture(piles[p][i]);
}

void repaintTable() {
    if (tableImage) tableImage->repaint();
}

RepaintHold::RepaintHold() : image_(tableImage) {
    if (image_) image_->hold();
}

RepaintHold::~RepaintHold() {
    if (image_) image_->release();
}

int tableWidth() {
    return tableImage && tableImage->width() > 0 ? tableImage->width() : TABLE_WIDTH;
}

int tableHeight() {
    return tableImage && tableImage->height() > 0 ? tableImage->height() : TABLE_HEIGHT;
}

void raiseCard(int c) {
    // The sprite still sits at the card's old layer: move that one to the front, then renumber.
    if (tableImage) tableImage->bringToFront(cardTable[c].layer);
    raiseToTop(c);
}

// ---- Picture list ----

std::string picturePath(const std::string& assetFolder, int n) {
    if (n < 0 || n >= PICTURE_COUNT || isEmptyPicture(n)) return "";
    char name[32];
    std::snprintf(name, sizeof name, "/pictures/%03d.png", n);
    return assetFolder + name;
}

DecodedPictures decodePictures(const std::string& assetFolder, const std::vector<int>& which) {
    DecodedPictures d;
    std::vector<std::string> paths;
    for (int n = 0; n < PICTURE_COUNT; ++n) {
        if (isEmptyPicture(n) || (!which.empty() && std::find(which.begin(), which.end(), n) == which.end()))
            continue;
        paths.push_back(picturePath(assetFolder, n));
        d.numbers.push_back(n);
    }
    d.pictures = plat::Bitmap::loadPngs(paths);
    return d;
}

void installPictures(DecodedPictures decoded) {
    for (size_t i = 0; i < decoded.numbers.size() && i < decoded.pictures.size(); ++i)
        pictures[size_t(decoded.numbers[i])] = std::move(decoded.pictures[i]);
}

void loadPictureList(const std::string& assetFolder, const std::vector<int>& which) {
    // Nothing changes unless every file loads.
    installPictures(decodePictures(assetFolder, which));
}

const plat::Bitmap& pictureList(int n) {
    static const plat::Bitmap none;
    return n >= 0 && n < PICTURE_COUNT ? pictures[size_t(n)] : none;
}

void dropPicture(int n) {
    if (n >= 0 && n < PICTURE_COUNT) pictures[size_t(n)] = plat::Bitmap();
}

// ---- Card designs ----

void installDesignLoader(DesignLoader loader) { designLoader = std::move(loader); }

int designOfPicture(int n) {
    for (auto [d, offset] : {std::pair{1, DECK_ONE_FACES}, {2, DECK_TWO_FACES}, {3, DECK_THREE_FACES}})
        if (n > offset && n <= offset + 52) return d;
    return 0;
}

std::vector<int> designPictures(int d) {
    std::vector<int> numbers;
    for (int n = 0; n < PICTURE_COUNT; ++n)
        if (designOfPicture(n) == d) numbers.push_back(n);
    return numbers;
}

bool hasDesign(int d, int s) {
    const std::vector<int> faces = designPictures(d);
    return std::all_of(faces.begin(), faces.end(), [s](int n) {
        const plat::Bitmap& b = pictures[size_t(n)];
        return !b.empty() && (s == 0 || b.scale() == s);
    });
}

bool pictureWanted(int n) {
    const int d = designOfPicture(n);
    return d == 0 || d == deck || d == nextDeck || !designLoader.fetch;
}

void followDesignChoice() {
    if (!designLoader.fetch) return;
    // The sprites show the design in play, never one dropped here: its pixels go at once.
    for (int n = 0; n < PICTURE_COUNT; ++n)
        if (!pictureWanted(n)) dropPicture(n);
    for (int d : {int(deck), int(nextDeck)})
        if (!hasDesign(d, plat::drawScale()) && designLoader.prepare) designLoader.prepare(d);
}

void fetchDesignInPlay() {
    if (designLoader.fetch && !hasDesign(deck)) designLoader.fetch(deck);
    followDesignChoice();
}

int cardPicture(int c) {
    const Card& k = cardTable[c];
    return k.faceDown ? cardBack : facePicture(k.face);
}

int facePicture(int f) {
    switch (deck) {
        case 1: return f + DECK_ONE_FACES;
        case 3: return f + DECK_THREE_FACES;
        default: return f + DECK_TWO_FACES;
    }
}

// ---- Pile coordinates ----

void setPilePositions() { spreadPilePositions(TABLE_WIDTH); }

void spreadPilePositions(int width) {
    const int g = (width - 2 * TABLE_MARGIN - 7 * CARD_WIDTH) / 6;
    pileX[STOCK] = TABLE_MARGIN;
    // The waste's three spots start one gap right of the stock, FAN_STEP apart.
    for (int i = 1; i <= 3; ++i) pileX[i] = TABLE_MARGIN + CARD_WIDTH + g + FAN_STEP * (i - 1);
    for (int p = FOUNDATION_1; p <= FOUNDATION_4; ++p) pileX[p] = (g + CARD_WIDTH) * (p - 1) + TABLE_MARGIN;
    for (int p = COLUMN_1; p <= COLUMN_7; ++p) pileX[p] = (g + CARD_WIDTH) * (p - COLUMN_1) + TABLE_MARGIN;
    setPileY();
}

void resetTableViewState() {
    installViewTable();
    for (int& id : spriteOfFace) id = 0;
    cardWidth = CARD_WIDTH;
    cardHeight = CARD_HEIGHT;
    for (int p = 0; p < PILE_COUNT; ++p) fanOffset[p] = isColumn(p) ? FAN_STEP : 0;
    setPilePositions();
    tint.reset();
}

// ---- Building and laying out the table ----

// ---- The background ----

// Never smaller than the normal table, so a screen below 1024 x 768 still shows whole felt.
int backgroundWidthFor(int sw) { return std::max(TABLE_WIDTH, std::min(sw, MAX_TABLE_WIDTH)); }
int backgroundHeightFor(int sh) {
    return std::max(TABLE_HEIGHT, sh <= MAX_CLIENT_HEIGHT ? sh - TOOLBAR_HEIGHT : MAX_CLIENT_HEIGHT - TOOLBAR_HEIGHT);
}

namespace {

// The part r of picture p drawn for the draw scale: p itself, its pixels shared, where it is whole
// and drawn for it already.
plat::Bitmap atDrawScale(const plat::Bitmap& p, const plat::Rect& r) {
    const int s = plat::drawScale();
    if (p.scale() == s && r == plat::Rect{0, 0, p.width(), p.height()}) return p;
    plat::Bitmap out(r.w, r.h, 0xFF000000u, s);
    out.copyRect(p, r, 0, 0);
    return out;
}

// What the table's base is painted from, as it stood when the table was last redrawn: the pictures
// are shared, not copied.
struct TableBase {
    plat::Bitmap felt, tile, holders[5];
    int holderX[5] = {}, holderY[5] = {};
    int backgroundW = 0, backgroundH = 0;
    int tableW = 0;  // the background lies with its middle on the table's

    // The background's rectangle `part` (in its own points) painted into dst at (dx, dy).
    void paintBackground(plat::Bitmap& dst, const plat::Rect& part, int dx, int dy) const {
        const int feltLeft = (backgroundW - TABLE_WIDTH) / 2;
        plat::Rect on = plat::Rect{feltLeft, 0, felt.width(), felt.height()}.intersect(part);
        if (on.empty()) on = {part.x, part.y, 0, 0};
        const int sx = dx - part.x, sy = dy - part.y;  // from the background's points to dst's
        // The tiles only where the felt leaves the part uncovered: left and right of it, and below.
        const plat::Rect uncovered[] = {
            {part.x, part.y, on.x - part.x, on.bottom() - part.y},
            {on.right(), part.y, part.right() - on.right(), on.bottom() - part.y},
            {part.x, on.bottom(), part.w, part.bottom() - on.bottom()},
        };
        const auto floorTo = [](int v, int step) { return (v >= 0 ? v / step : -((-v + step - 1) / step)) * step; };
        const int tw = tile.width(), th = tile.height();
        for (const plat::Rect& area : uncovered) {
            if (area.empty() || tile.empty()) continue;
            for (int y = floorTo(area.y, th); y < area.bottom(); y += th)
                for (int x = floorTo(area.x, tw); x < area.right(); x += tw) {
                    const plat::Rect piece = plat::Rect{x, y, tw, th}.intersect(area);
                    dst.copyRect(tile, {piece.x - x, piece.y - y, piece.w, piece.h}, piece.x + sx, piece.y + sy);
                }
        }
        dst.copyRect(felt, {on.x - feltLeft, on.y, on.w, on.h}, on.x + sx, on.y + sy);
    }

    // The table's rectangle r (points), with its origin at (ox, oy) in dst: black where the
    // background does not reach, the background, and the stock's and the foundations'
    // placeholders over it.
    void paint(plat::Bitmap& dst, int ox, int oy, const plat::Rect& r) const {
        const int bx = (backgroundW - tableW) / 2;  // the background's column at the table's left edge
        const plat::Rect want{r.x + bx, r.y, r.w, r.h};
        const plat::Rect part = plat::Rect{0, 0, backgroundW, backgroundH}.intersect(want);
        const plat::Rect clip{ox + r.x, oy + r.y, r.w, r.h};
        if (!(part == want)) dst.fillRect(clip, 0xFF000000u);
        if (!part.empty()) paintBackground(dst, part, ox + part.x - bx, oy + part.y);
        for (int i = 0; i < 5; ++i)
            dst.drawBlended(holders[i], {0, 0, holders[i].width(), holders[i].height()}, ox + holderX[i],
                            oy + holderY[i], 255, &clip);
    }
};

TableBase tableBaseNow(int w) {
    TableBase b;
    b.tableW = w;
    b.felt = feltBitmap;
    b.tile = feltTile;
    b.backgroundW = backgroundWidth;
    b.backgroundH = backgroundHeight;
    for (int i = 0; i < 5; ++i) {
        const int p = i == 0 ? STOCK : FOUNDATION_1 + i - 1;
        b.holders[i] = placeholderBitmaps[i];
        b.holderX[i] = pileX[p];
        b.holderY[i] = pileY[p];
    }
    return b;
}

}  // namespace

void buildBackground() {
    backgroundWidth = backgroundWidthFor(plat::sys::screenWidth());
    backgroundHeight = backgroundHeightFor(plat::sys::screenHeight());
    const plat::Bitmap& felt = pictureList(FELT_PICTURE);
    feltBitmap = atDrawScale(felt, {0, 0, felt.width(), felt.height()});
    feltTile = atDrawScale(felt, {0, TABLE_HEIGHT - TILE_SIZE, TILE_SIZE, TILE_SIZE});
    for (int i = 0; i < 5; ++i) placeholderBitmaps[i] = pictureList(STOCK_PLACEHOLDER_PICTURE + i);
    if (!tint) return;
    for (plat::Bitmap* b : {&feltBitmap, &feltTile}) b->applyColourTables(tint->red, tint->green, tint->blue);
    for (plat::Bitmap& b : placeholderBitmaps) b.applyColourTables(tint->red, tint->green, tint->blue);
}

void tintBackground(const uint8_t red[256], const uint8_t green[256], const uint8_t blue[256]) {
    tint.emplace();
    std::copy_n(red, 256, tint->red);
    std::copy_n(green, 256, tint->green);
    std::copy_n(blue, 256, tint->blue);
    buildBackground();
}

namespace {

// Steps 1 to 5 of redrawTable: the base picture alone. It is painted where it is shown, from the
// background as it stands now, rather than kept: at 2x a kept base would hold 12.6 MB and be copied
// whole once more on every grip step.
void paintTableBase() {
    if (tableImage->width() <= 0 || tableImage->height() <= 0) tableImage->setSize(TABLE_WIDTH, TABLE_HEIGHT);
    const int w = tableImage->width(), h = tableImage->height();
    RepaintHold hold;
    auto base = std::make_shared<const TableBase>(tableBaseNow(w));
    if (base->felt.scale() == plat::drawScale()) {
        tableImage->setBasePainter(
            [base](plat::Bitmap& dst, int ox, int oy, const plat::Rect& r) { base->paint(dst, ox, oy, r); }, w, h,
            plat::drawScale());
        return;
    }
    // Drawn for the scale before a change, until the pictures for the new one are in: kept as a
    // picture, the background resampled as a whole.
    if (tableImage->paintsBase() || tableImage->baseScale() != plat::drawScale())
        tableImage->setBase(plat::Bitmap(w, h, 0xFF000000u));
    plat::Bitmap& dst = tableImage->base();
    const int ox = (base->backgroundW - w) / 2;
    const plat::Rect part = plat::Rect{0, 0, base->backgroundW, base->backgroundH}.intersect({ox, 0, w, h});
    if (!(part == plat::Rect{ox, 0, w, h})) dst.fill(0xFF000000u);
    if (!part.empty()) {
        plat::Bitmap old(part.w, part.h, 0xFF000000u, base->felt.scale());
        base->paintBackground(old, part, 0, 0);
        dst.copyFrom(old, part.x - ox, 0);
    }
    for (int i = 0; i < 5; ++i) dst.drawBlended(base->holders[i], base->holderX[i], base->holderY[i]);
    tableImage->invalidateAll();
}

}  // namespace

void redrawTable() {
    if (!tableImage) return;
    RepaintHold hold;  // one composition for the base and the cards re-placed over it
    paintTableBase();
    for (int p = WASTE; p <= FOUNDATION_4; ++p) layoutPile(p);
    for (int p = COLUMN_1; p <= COLUMN_7; ++p) {
        fitColumn(p);
        layoutPile(p);
    }
}

// ---- Building and laying out the table ----

void buildTable() {
    if (!tableImage) return;
    RepaintHold hold;
    if (!pictureList(FELT_PICTURE).empty()) {
        buildBackground();
        paintTableBase();
    }
    while (tableImage->count() > 0) tableImage->remove(tableImage->count() - 1);
    for (int i = 0; i < 52; ++i) {
        const int below = 51 - i;
        const double x = pileX[STOCK] + below / 4;
        const double y = below % 4 == 0 ? pileY[STOCK] - below / 4 : HIDDEN_TOP;
        tableImage->add(pictureList(cardBack), {x, y, x + cardWidth, y + cardHeight});
    }
    handOutSprites();
    // The card-back preview's one sprite, drawn when the settings panel opens.
    if (previewImage) {
        while (previewImage->count() > 0) previewImage->remove(previewImage->count() - 1);
        previewImage->add(plat::Bitmap(GLOWING_WIDTH, GLOWING_HEIGHT, 0), {0, 0, GLOWING_WIDTH, GLOWING_HEIGHT});
    }
}

void showLoadedPictures() {
    if (!tableImage) return;
    buildBackground();
    RepaintHold hold;
    paintTableBase();
    if (tableImage->count() < 52) return;  // the sprites are not made yet: they will get their pictures then
    for (int c = 1; c <= 52; ++c) showCardPicture(c);
}

void stackPack() {
    handOutSprites();
    RepaintHold hold;
    for (int a = 1; a <= pileCount[STOCK]; ++a) {
        const int c = piles[STOCK][a];
        const int below = 52 - a;
        if (tableImage) tableImage->setPicture(cardTable[c].layer, pictureList(cardBack));
        placeCard(c, pileX[STOCK] + below / 3, below % 3 == 0 ? pileY[STOCK] - below / 3 : HIDDEN_TOP);
        raiseCard(c);
    }
}

void layoutStock() {
    RepaintHold hold;
    const int n = pileCount[STOCK];
    for (int i = 1; i <= n; ++i) {
        const int c = piles[STOCK][i];
        showCardPicture(c);
        placeEightStack(c, STOCK, i, n);
        raiseCard(c);
    }
}

void layoutWaste() {
    RepaintHold hold;
    const int n = pileCount[WASTE];
    for (int i = 1; i <= n; ++i) placeEightStack(piles[WASTE][i], WASTE, i, n);
}

void placeWasteCard(int p) {
    if (!isPile(p) || pileCount[p] == 0) return;
    RepaintHold hold;
    placeCard(piles[p][1], pileX[p], pileY[p]);
}

void layoutPile(int p) {
    if (!isPile(p) || p == STOCK) return;
    if (p == WASTE) {
        layoutWaste();
        return;
    }
    RepaintHold hold;
    const int n = pileCount[p];
    if (p == WASTE_2 || p == WASTE_3) {
        for (int i = 1; i <= n; ++i) placeCard(piles[p][i], pileX[p] + (n - i), pileY[p]);
        return;
    }
    int f = 0;  // lowest position holding a face-up card
    if (isColumn(p))
        for (int i = 1; i <= n && f == 0; ++i)
            if (!cardTable[piles[p][i]].faceDown) f = i;
    if (f == 0) {
        for (int i = 1; i <= n; ++i) placeFoundationStack(piles[p][i], p, i, n);
        return;
    }
    // Face-down cards stack behind the first face-up card, which always lies on the column's spot.
    for (int i = 1; i < f; ++i) placeCard(piles[p][i], pileX[p] + (f - i), pileY[p] - (f - i));
    for (int i = f; i <= n; ++i) placeCard(piles[p][i], pileX[p], pileY[p] + (i - f) * fanOffset[p]);
}

void fitColumn(int p) {
    if (!isColumn(p)) return;
    const int k = faceUpCount(p);
    const int room = tableHeight() - pileY[COLUMN_1];
    if (pileCount[p] <= 1 || k <= 1 || room >= (k - 1) * FAN_STEP + cardHeight)
        fanOffset[p] = FAN_STEP;
    else  // the last face-up card ends exactly at the table's bottom edge
        fanOffset[p] = (room - cardHeight) / (k - 1);
}

void layoutTable() {
    {
        RepaintHold hold;
        int s = 0;
        for (int p = 0; p < PILE_COUNT; ++p) {
            const int n = pileCount[p];
            for (int i = 1; i <= n; ++i, ++s) {
                const int c = piles[p][i];
                cardTable[c].layer = uint8_t(s);
                showCardPicture(c);
                if (p == STOCK || p == WASTE)
                    placeEightStack(c, p, i, n);
                else if (p == WASTE_2 || p == WASTE_3)
                    placeCard(c, pileX[p], pileY[p]);
                else
                    placeFoundationStack(c, p, i, n);
            }
        }
    }
    handOutSprites();
    for (int p = COLUMN_1; p <= COLUMN_7; ++p) {
        fitColumn(p);
        layoutPile(p);
    }
}

void relayoutMove() {
    fitColumn(moveFrom);
    fitColumn(moveTo);
    layoutPile(moveTo);
    layoutPile(moveFrom);
}

// ---- The table's invariants ----

std::string tableFault() {
    std::string fault = tableModelFault();
    if (!fault.empty() || !tableImage || tableImage->count() < 52) return fault;
    for (int c = 1; c <= 52; ++c) {
        const Card& k = cardTable[c];
        const int own = spriteOfFace[k.face];
        if (own != 0 && tableImage->sprite(k.layer).id != own)
            return "card " + std::to_string(c) + " has layer " + std::to_string(k.layer) +
                   " but its sprite lies elsewhere";
    }
    return "";
}

void checkTableInvariants() {
#ifdef TARVO_CHECK_INVARIANTS
    const std::string fault = tableFault();
    if (!fault.empty()) {
        std::fprintf(stderr, "The table is not sound: %s\n", fault.c_str());
        std::abort();
    }
#endif
}
