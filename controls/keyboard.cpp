// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/keyboard.h"

#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "engine/rules.h"
#include "engine/undo.h"
#include "files/program.h"
#include "platform/message_box.h"
#include "platform/translate.h"
#include "view/pointer.h"
#include "view/sounds.h"

std::string systemDataText() {
    // The labels keep their trailing spaces: they line the values up in the box's font.
    using plat::tr;
    return std::string(tr("Computer:  ")) + (tabletPC ? tr("Tablet PC") : tr("Desktop PC")) + "\r\n" +
           tr("Mouse:       ") + (mousePresent ? tr("Enabled") : tr("Disabled")) + "\r\n" + tr("Windows:   ") +
           tr(windowsName());
}

namespace {
// Info text, then the sound, then the button's release command, as if it had been released.
void command(const char* info, Sound sound, int button) {
    if (info) setInfoText(plat::tr(info));
    playSound(sound);
    buttonMouseUp(button);
}

// Typed moves: two keys, where from and where to. 1 to 7 name the columns, W the waste's playable
// card and F the foundations; D draws as a click on the stock does.
int typedSource = NONE;  // the pile of a move's first key, NONE when no move is started
std::string typedSourceText;  // what the info line says about it

bool isMoveKey(int k) { return (k >= '1' && k <= '7') || k == 'W' || k == 'F' || k == 'D'; }

// The pile a move key names; FOUNDATION_1 stands for the foundations.
int pileOfKey(int k) {
    if (k >= '1' && k <= '7') return COLUMN_1 + (k - '1');
    return k == 'W' ? WASTE : FOUNDATION_1;
}

int wasteCard() {
    const int p = wasteTopPile();
    return p == NONE ? NONE : topCard(p);
}

// The card a move from pile p starts from: the waste's playable card; in a column the bottom of the
// longest run that can be lifted, or a face-down top (which the same key again turns up).
int sourceCard(int p) {
    if (p == WASTE) return wasteCard();
    const int count = pileCount[p];
    for (int i = 1; i <= count; ++i)
        if (canLiftRun(piles[p][i], count - i + 1)) return piles[p][i];
    return count > 0 ? topCard(p) : NONE;
}

// The bottom card of the longest run of column p that pile t takes, as if it had been dragged there.
int runTakenBy(int p, int t) {
    const int count = pileCount[p];
    for (int i = 1; i <= count; ++i) {
        const int c = piles[p][i], n = count - i + 1;
        if (canLiftRun(c, n) && canDropRun(c, n, t)) return c;
    }
    return NONE;
}

void refuse() { playSound(Sound::err); }

// A refused move says why on the info line too: with the sound off, a refused move and a lost key
// would look the same.
void refuse(const std::string& why) {
    setInfoText(why);
    refuse();
}

// What the info line says about a pile, one whole sentence for each kind of pile so that every
// language can put the pile where its grammar wants it: "From column 3", "The waste has no card".
struct PileTexts {
    const char *column, *waste, *foundations;
};
std::string pileText(const PileTexts& texts, int p) {
    if (p == WASTE) return plat::tr(texts.waste);
    if (isFoundation(p)) return plat::tr(texts.foundations);
    return plat::withNumber(plat::tr(texts.column), p - COLUMN_1 + 1);
}
constexpr PileTexts FROM_PILE{TR_NOOP("From column %d"), TR_NOOP("From the waste"), TR_NOOP("From the foundations")};
constexpr PileTexts PILE_HAS_NO_CARD{TR_NOOP("Column %d has no card"), TR_NOOP("The waste has no card"),
                                     TR_NOOP("The foundations have no card")};
constexpr PileTexts PILE_CANNOT_TAKE{TR_NOOP("Column %d cannot take the card"),
                                     TR_NOOP("The waste cannot take the card"),
                                     TR_NOOP("The foundations cannot take the card")};

// The started move is over: its glow goes, and so does its text if the line still shows it.
void endTypedMove() {
    if (typedSource == NONE) return;
    typedSource = NONE;
    if (keyGlowShown()) removeHighlight(highlightLayer);
    if (infoText == typedSourceText) clearInfoLine();
}

void startTypedMove(int k) {
    const int p = pileOfKey(k);
    if (!tableTakesAction()) {
        refuse();
        return;
    }
    if (isFoundation(p)) {
        refuse(plat::tr("No card chosen for the foundations"));  // cards go to them, never from them
        return;
    }
    const int c = sourceCard(p);
    if (c == NONE) {
        refuse(pileText(PILE_HAS_NO_CARD, p));
        return;
    }
    typedSource = p;
    typedSourceText = pileText(FROM_PILE, p);
    showKeyGlow(c);
    setInfoText(typedSourceText);
}

// The second key: the move runs as the pointer's press and release would make it, or is refused.
void finishTypedMove(int k) {
    const int from = typedSource;
    const int to = pileOfKey(k);
    endTypedMove();
    if (!tableTakesAction()) {
        refuse();
        return;
    }
    const int top = pileCount[from] > 0 ? topCard(from) : NONE;
    if (to == from) {
        // The same key again turns a face-down column top up, as a click on it does; else it cancels.
        if (isColumn(from) && top != NONE && cardTable[top].faceDown) pressTableCard(top, plat::MouseButton::Left);
        return;
    }
    int c = NONE, t = NONE;
    if (isFoundation(to)) {
        // The top card alone, to the foundation that takes it.
        c = from == WASTE ? wasteCard() : top;
        if (c != NONE && !cardTable[c].faceDown && canDropRun(c, 1, chooseFoundation(c))) t = chooseFoundation(c);
    } else if (isColumn(to) && from == WASTE) {
        c = wasteCard();
        if (c != NONE && canDropRun(c, 1, to)) t = to;
    } else if (isColumn(to)) {
        c = runTakenBy(from, to);
        if (c != NONE) t = to;
    }
    if (t == NONE) {
        refuse(pileText(PILE_CANNOT_TAKE, to));
        return;
    }
    pressTableCard(c, plat::MouseButton::Left);
    if (dragging) dropPickedRun(t);
}

void drawFromStock() {
    if (!tableTakesAction()) {
        refuse();
        return;
    }
    if (pileCount[STOCK] > 0)
        pressTableCard(topCard(STOCK), plat::MouseButton::Left);
    else
        pressStockSpot();
}

void typedMoveKey(int k) {
    if (k == 'D') {
        endTypedMove();
        drawFromStock();
    } else if (typedSource != NONE && keyGlowShown()) {
        finishTypedMove(k);
    } else {
        typedSource = NONE;  // its glow went with a press or a command: the move was given up
        startTypedMove(k);
    }
}
}  // namespace

void FormKeyPress(int ch) {
    int k = ch;
    if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
    if (isMoveKey(k)) {
        typedMoveKey(k);
        return;
    }
    endTypedMove();  // any other key gives a started move up
    switch (k) {
    case 27: command(nullptr, Sound::Buton, 16); break;
    case 'M': command(nullptr, Sound::Buton, 17); break;
    case 13:
    case 32:
        if (panelOpen) {
            const int open = openPanelNumber();
            playSound(Sound::Buton);
            if (open == 1) buttonMouseUp(13);
            if (open == 3) buttonMouseUp(14);
        } else {
            command(TR_NOOP("New game"), Sound::Buton, 3);
        }
        break;
    case 'H': command(TR_NOOP("Hint"), Sound::Buton, 5); break;
    case 'S': command(TR_NOOP("Settings"), Sound::Buton, 7); break;
    case 'A':
        playSound(Sound::Buton);
        buttonMouseUp(1);
        setInfoText(autoplay ? plat::tr("Autoplay is ON") : plat::tr("Autoplay is OFF"));
        break;
    case 8: command(TR_NOOP("Undo"), undoAvailable && undoCount > 0 ? Sound::Buton : Sound::err, 6); break;
    case 'X': command(TR_NOOP("Exit"), Sound::Buton, 18); break;
    case 'T': command(TR_NOOP("Statistics"), Sound::Buton, 8); break;
    case 'Y': command(TR_NOOP("Replay"), replayAvailable ? Sound::Buton : Sound::err, 4); break;
    case 'I':
        plat::messageBox(plat::BoxKind::Information, plat::tr("System Data"), systemDataText(), plat::BoxButtons::Ok);
        break;
    default: break;
    }
}
