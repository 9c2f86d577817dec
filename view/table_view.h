// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table's picture: the numbered picture list, where every pile lies, and the operations that place
// card sprites after the model has changed. With no table image (model-only tests) they only keep
// the coordinates and do nothing to pictures.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/layered_image.h"
#include "view/geometry.h"

extern int32_t cardWidth;   // 122
extern int32_t cardHeight;  // 164

extern int32_t pileX[15];
extern int32_t pileY[15];
extern int32_t fanOffset[15];

// The table's layered image (Image321's picture); nullptr when there is no table (model-only tests).
extern plat::LayeredImage* tableImage;

// The settings panel's card-back preview (Image322's picture); nullptr without a window.
extern plat::LayeredImage* previewImage;

// The picture list Bitmap32List1. Loads pictures/NNN.png from the asset folder; throws plat::Error
// naming the first missing file.
// `which` limits the load to those numbers (the others keep what they hold); empty loads them all.
void loadPictureList(const std::string& assetFolder, const std::vector<int>& which = {});
// The load in two halves: decoding, which touches nothing of the game's and may run on a worker
// thread (throws like the load), and putting the decoded pictures into the list (UI thread).
struct DecodedPictures {
    std::vector<int> numbers;
    std::vector<plat::Bitmap> pictures;
};
DecodedPictures decodePictures(const std::string& assetFolder, const std::vector<int>& which = {});
void installPictures(DecodedPictures decoded);
// The file of picture n in the asset folder; empty for the list's empty entries.
std::string picturePath(const std::string& assetFolder, int n);
const plat::Bitmap& pictureList(int n);
// Picture n leaves the list; a sprite showing it keeps the pixels until it shows another or goes.
void dropPicture(int n);

// The card designs' faces the list holds: those of the design in play (deck) and of the one
// ticked in the settings panel (nextDeck), each 17 MB at 2x. How a design's faces come into the
// list is the loader's: `prepare` starts decoding them in the background, `fetch` has them in the
// list when it returns (taking over what prepare began). With no loader installed (tests that load
// the whole list) every design stays.
struct DesignLoader {
    std::function<void(int design)> prepare;
    std::function<void(int design)> fetch;
};
void installDesignLoader(DesignLoader loader);
// The design (1..3) whose face picture n is; 0 for the pictures that are no face.
int designOfPicture(int n);
// The face pictures of design d, face 1 to 52.
std::vector<int> designPictures(int d);
// Every face of design d is in the list (drawn for scale s, when s is given).
bool hasDesign(int d, int s = 0);
// Whether the list is to hold picture n now.
bool pictureWanted(int n);
// deck or nextDeck changed, or a load ended: the faces of the designs neither names leave the list,
// and a named one that is not there at the draw scale is prepared.
void followDesignChoice();
// Before the design in play is shown: its faces are in the list, fetched now if they are not.
void fetchDesignInPlay();

int cardPicture(int c);
// The picture of face f (1..52) in the current design.
int facePicture(int f);

// The table's background: the largest table this screen allows (its size taken when it was
// built), tiled from the felt's bottom-left square with the whole felt centred at the top, in the
// present colour. It is painted straight into the table's base for the table's size, never kept
// whole: at 2x a screen-sized copy is 35 MB.
// The felt as the table shows it: drawn for the draw scale, in the present colour (the picture
// list's own felt, shared, while both hold).
extern plat::Bitmap feltBitmap;
extern plat::Bitmap placeholderBitmaps[5];  // the stock's, then foundations 4..7
// Takes the felt, its corner square and the placeholders from the picture list, in the present
// colour, and the background's size from the screen.
void buildBackground();
// The background's colour from now on: every pixel of the felt and the placeholders mapped through
// the tables (and made opaque); builds the background anew.
void tintBackground(const uint8_t red[256], const uint8_t green[256], const uint8_t blue[256]);
// The size buildBackground gives the background on a sw x sh screen.
int backgroundWidthFor(int sw);
int backgroundHeightFor(int sh);
// The table's base picture becomes the middle W x H of the background (black beyond it) with the
// placeholders at their spots (W x H the table image's present size); then every pile is laid out
// again.
void redrawTable();

void setPilePositions();
void spreadPilePositions(int tableWidth);
// The table image's size, base and the 52 card sprites on the stock. Before the felt is in the
// picture list the base stays black and the sprites bare; showLoadedPictures finishes them.
void buildTable();
// Once the pictures were put in the list after the table was built: the background, the
// placeholders and every card's picture.
void showLoadedPictures();
void stackPack();
void layoutStock();
void layoutWaste();
void placeWasteCard(int p);
void layoutPile(int p);
void fitColumn(int p);
void layoutTable();
void relayoutMove();
// The start values of this module (fan steps, card size, pile coordinates).
void resetTableViewState();
// Raises card c and moves its sprite to the front together, so layer == sprite index holds.
void raiseCard(int c);

// What is wrong with the table, or empty: the model's fault, or (with a table image) a card whose
// layer is not the index of its own sprite, the one it was given when the sprites were last handed
// out (buildTable, stackPack, layoutTable).
std::string tableFault();
// Debug and sanitizer builds stop with the fault named when the table is not sound; other builds do
// nothing. Called at the end of every action.
void checkTableInvariants();

// Sprite helpers of the table view; each does nothing to pictures when there is no table image.
void placeCard(int c, double x, double y);  // card c's sprite at (x, y), 122 x 164
plat::RectF cardRect(int c);                // its rectangle (empty without a table image)
void setCardRect(int c, const plat::RectF& r);
void showCardPicture(int c);                // its sprite shows cardPicture(c); above scale 1 a back with
                                            // another back on it shows its outline colour only
void showBacksOf(int p);                    // pile p's backs shown as they lie now
void repaintTable();
int tableWidth();   // of the table image; TABLE_WIDTH without one
int tableHeight();  // of the table image; TABLE_HEIGHT without one

// Holds the table's repainting for a scope; the last release repaints what changed.
class RepaintHold {
public:
    RepaintHold();
    ~RepaintHold();
    RepaintHold(const RepaintHold&) = delete;
    RepaintHold& operator=(const RepaintHold&) = delete;

private:
    plat::LayeredImage* image_;
};
