// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/table_show.h"

#include "engine/table_show.h"
#include "view/animation.h"
#include "view/deal_animation.h"
#include "view/pointer.h"
#include "view/sounds.h"
#include "view/table_view.h"

namespace {

class ViewTable final : public TableShow {
public:
    // Each member calls the free function of the same name with an explicit ::, since an
    // unqualified call here would resolve to the member and recurse.
    void delay(int ms) override { ::delay(ms); }
    void playSound(Sound s) override { ::playSound(s); }
    void flipInPlace(int c) override { ::flipInPlace(c); }
    void flipToPile(PileNo p, CardNo c) override { ::flipToPile(p, c); }
    void glideFaceUp(PileNo p, CardNo c) override { ::glideFaceUp(p, c); }
    void glideToPile(CardNo c, PileNo p) override { ::glideToPile(c, p); }
    // The card is raised after it is placed, so each card put on the stock lies over the ones
    // before it.
    void putOnStock(int c) override {
        showCardPicture(c);
        placeCard(c, pileX[STOCK], pileY[STOCK]);
        raiseCard(c);
    }
    void layoutStock() override { ::layoutStock(); }
    void layoutWaste() override { ::layoutWaste(); }
    void placeWasteCard(int p) override { ::placeWasteCard(p); }
    void layoutPile(int p) override { ::layoutPile(p); }
    void fitColumn(int p) override { ::fitColumn(p); }
    void relayoutMove() override { ::relayoutMove(); }
    void removeHighlight() override { ::removeHighlight(highlightLayer); }
    void refreshHover() override { ::refreshHover(); }
    bool dealRunning() override { return ::dealRunning(); }
};

// One instance for the program's life; installViewTable passes the rules its address.
ViewTable viewTable;

}  // namespace

void installViewTable() { installTableShow(&viewTable); }
