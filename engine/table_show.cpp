// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/table_show.h"

namespace {

// Every call does nothing and dealRunning answers false, so no caller waits on a deal animation
// while this table is in use.
class SilentTable final : public TableShow {
public:
    void delay(int) override {}
    void playSound(Sound) override {}
    void flipInPlace(int) override {}
    void flipToPile(PileNo, CardNo) override {}
    void glideFaceUp(PileNo, CardNo) override {}
    void glideToPile(CardNo, PileNo) override {}
    void putOnStock(int) override {}
    void layoutStock() override {}
    void layoutWaste() override {}
    void placeWasteCard(int) override {}
    void layoutPile(int) override {}
    void fitColumn(int) override {}
    void relayoutMove() override {}
    void removeHighlight() override {}
    void refreshHover() override {}
    bool dealRunning() override { return false; }
};

SilentTable silent;
// The silent table is in use from the start, before any view installs its own.
TableShow* installed = &silent;

}  // namespace

TableShow& tableShow() { return *installed; }

// A null pointer brings back the silent table, so installed never holds null.
void installTableShow(TableShow* show) { installed = show ? show : &silent; }
