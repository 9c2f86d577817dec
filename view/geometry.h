// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table's geometry in the normal window and the numbers of the pictures the code names. The
// picture numbers are fixed: the stored settings hold card-back numbers.

// The window: the title bar strip on top, the table below it.
constexpr int WINDOW_WIDTH = 1024;
constexpr int WINDOW_HEIGHT = 768;
constexpr int TOOLBAR_HEIGHT = 70;
constexpr int TABLE_WIDTH = 1024;   // the table control Image321 in the normal window
constexpr int TABLE_HEIGHT = 698;
// The largest window: wider or higher screens get a 1920 x 1200 client area.
constexpr int MAX_TABLE_WIDTH = 1920;
constexpr int MAX_CLIENT_HEIGHT = 1200;
constexpr int TILE_SIZE = 100;  // the felt's corner square that fills a larger table
constexpr int SPLASH_WIDTH = 600;   // the window while the opening splash shows
constexpr int SPLASH_HEIGHT = 400;
// Where the splash window sits on a screen of this size (divisions truncating).
constexpr int splashLeft(int screenWidth) { return (screenWidth - SPLASH_WIDTH) / 2; }
constexpr int splashTop(int screenHeight) { return (screenHeight - SPLASH_HEIGHT) / 3; }

// Pile spots in the normal table: the margin left and right of the seven spots, the top row's and
// the columns' top edge.
constexpr int TABLE_MARGIN = 25;
constexpr int TOP_ROW_Y = 17;
constexpr int COLUMN_ROW_Y = 200;

// Cards.
constexpr int CARD_WIDTH = 122;
constexpr int CARD_HEIGHT = 164;
constexpr int FAN_STEP = 46;       // the full step between face-up cards of a column
constexpr int GLOW = 5;            // the hover highlight's and the shadow's margin around a card
constexpr int LIFT = 8;            // a picked-up run rises this far up and left
constexpr double HIDDEN_TOP = -200;  // cards not shown lie above the visible table
// A card with the glow (or the shadow) around it: the highlight's and the shadow's pictures.
constexpr int GLOWING_WIDTH = CARD_WIDTH + 2 * GLOW;
constexpr int GLOWING_HEIGHT = CARD_HEIGHT + 2 * GLOW;

// The numbered picture list.
constexpr int PICTURE_COUNT = 190;
constexpr int FELT_PICTURE = 0;                    // the table background, TABLE_WIDTH x TABLE_HEIGHT
constexpr int FIRST_BACKS = 1;                     // card backs 1..8
constexpr int SECOND_BACKS = 78;                   // card backs 78..85
constexpr int BACKS_PER_SET = 8;
constexpr int HIGHLIGHT_PICTURE = 64;              // the hover glow, 132 x 174
constexpr int SHADOW_PICTURE = 72;                 // the drag shadow, 132 x 174
constexpr int PANEL_SHADOW_PICTURE = 67;           // behind an open panel, 728 x 543
constexpr int PREVIEW_FRAME_PICTURE = 68;          // the card-back preview's frame, 132 x 174
constexpr int STOCK_PLACEHOLDER_PICTURE = 73;
constexpr int FOUNDATION_PLACEHOLDER_PICTURE = 74;  // 74..77 for foundations 4..7
// Face pictures: picture = face + offset of the deck design (1, 2, 3).
constexpr int DECK_ONE_FACES = 10;
constexpr int DECK_TWO_FACES = 85;
constexpr int DECK_THREE_FACES = 137;

// Entries of the list that hold no picture.
constexpr bool isEmptyPicture(int n) { return n == 63 || n == 65 || n == 66 || (n >= 69 && n <= 71); }
