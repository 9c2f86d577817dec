// SPDX-License-Identifier: GPL-3.0-or-later
// The rules alone, linked without the view: a recording table stands in for it and shows the order
// in which each rule asks for its steps to be shown and played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/autoplay.h"
#include "engine/card_table.h"
#include "engine/rules.h"
#include "engine/scoring.h"
#include "engine/solver.h"
#include "engine/table_show.h"
#include "engine/undo.h"
#include "tests/common/hand_position.h"

namespace {

using namespace handpos;

// Every step as one line: "sound turn", "flip 1 5", "layout stock"...
class RecordingTable final : public TableShow {
public:
    // Each shown step in the order the rules asked for it; the tests compare the whole vector with
    // an expected list, so any extra, missing or reordered step fails.
    std::vector<std::string> steps;

    void delay(int ms) override { add("delay " + std::to_string(ms)); }
    // The Sound value indexes NAMES directly, so int(s) must stay below the array's fourteen
    // entries and the names must follow the enumeration's order.
    void playSound(Sound s) override { add(std::string("sound ") + NAMES[int(s)]); }
    void flipInPlace(int c) override { add("flip in place " + std::to_string(c)); }
    // Whatever order the parameters come in, the text names the card before the pile, so expected
    // strings read "flip <card> to <pile>" and "glide <card> to <pile>".
    void flipToPile(PileNo p, CardNo c) override { add("flip " + std::to_string(c) + " to " + std::to_string(p)); }
    void glideFaceUp(PileNo p, CardNo c) override { add("glide face up " + std::to_string(c) + " to " + std::to_string(p)); }
    void glideToPile(CardNo c, PileNo p) override { add("glide " + std::to_string(c) + " to " + std::to_string(p)); }
    void putOnStock(int c) override { add("on stock " + std::to_string(c)); }
    void layoutStock() override { add("layout stock"); }
    void layoutWaste() override { add("layout waste"); }
    void placeWasteCard(int p) override { add("place waste " + std::to_string(p)); }
    void layoutPile(int p) override { add("layout " + std::to_string(p)); }
    void fitColumn(int p) override { add("fit " + std::to_string(p)); }
    void relayoutMove() override { add("relayout move"); }
    void removeHighlight() override { add("unglow"); }
    void refreshHover() override { add("hover"); }
    // A fixed false, so every test runs as if no deal animation were under way.
    bool dealRunning() override { return false; }

private:
    static constexpr const char* NAMES[] = {"intro", "youwin", "win1", "win2", "win3", "shuffle", "turn",
                                            "fis",   "fis2",   "click_card", "up", "err", "Buton", "butonel"};
    void add(std::string step) { steps.push_back(std::move(step)); }
};

// Each test starts from reset solver, model, scoring and undo state with the recorder installed as
// the table; TearDown uninstalls it so the installed pointer never outlives the fixture's vector.
class RulesAlone : public ::testing::Test {
protected:
    RecordingTable shown;

    void SetUp() override {
        resetSolverState();
        resetModelState();
        resetScoringState();
        resetUndoState();
        noMoreMoves = 0;  // no search thread: only the steps matter here
        installTableShow(&shown);
    }
    void TearDown() override { installTableShow(nullptr); }

    // Sets gameInProgress after laying the piles, so each test's table counts as a game being
    // played.
    static void lay(const std::vector<PileSpec>& layout) {
        layPiles(layout);
        gameInProgress = 1;
    }
};

TEST_F(RulesAlone, ADrawOfThreeSoundsFlipsAndLaysOutEachCardInTurn) {
    drawOne = 0;
    autoplay = 0;
    animation = 1;
    lay({{COLUMN_1, {card(13, S)}}});
    // The stock's top card and the two beneath it, read before the press, since a Draw Three takes
    // them in that order.
    const int top = topCard(STOCK), second = piles[STOCK][pileCount[STOCK] - 1],
              third = piles[STOCK][pileCount[STOCK] - 2];
    busy = 1;  // as the table's press handler sets it
    pressCard(top, plat::MouseButton::Left);
    // Each drawn card gets a turn sound, its flip to waste pile 1, 2 or 3, and a stock layout;
    // after the first the whole waste is laid out, after the later ones only their own waste pile
    // is placed.
    const std::vector<std::string> expected = {
        "layout waste",  // the gathering of the last draw shows before the new cards fly
        "sound turn", "flip " + std::to_string(top) + " to 1", "layout stock", "layout waste",
        "sound turn", "flip " + std::to_string(second) + " to 2", "layout stock", "place waste 2",
        "sound turn", "flip " + std::to_string(third) + " to 3", "layout stock", "place waste 3",
        "hover"};
    EXPECT_EQ(shown.steps, expected);
    // The press clears busy once all its steps are shown.
    EXPECT_EQ(busy, 0);
}

TEST_F(RulesAlone, AMoveToAFoundationSoundsBeforeItGlidesAndUndoGlidesItBack) {
    autoplay = 0;
    const int ace = card(1, H), two = card(2, H);
    lay({{FOUNDATION_1, {ace}}, {COLUMN_3, {card(9, C), two}, 1}});
    busy = 1;
    // A right press on the two of hearts sends it to the ace on FOUNDATION_1.
    pressCard(two, plat::MouseButton::Right);
    EXPECT_EQ(pileCount[FOUNDATION_1], 2);
    // Both sounds come before the glide; as the undo list confirms, FOUNDATION_1 shows as pile 4
    // and COLUMN_3 as pile 10 in these strings.
    const std::vector<std::string> sent = {"sound click_card", "sound up",
                                           "glide " + std::to_string(two) + " to 4", "relayout move", "hover"};
    EXPECT_EQ(shown.steps, sent);

    // Cleared so only the undo's own steps are compared.
    shown.steps.clear();
    undoLastMove();
    EXPECT_EQ(topCard(COLUMN_3), two);
    // Undo removes the highlight first, plays one turn sound, glides the card back, then fits and
    // lays out both piles, the foundation before the column.
    const std::vector<std::string> undone = {"unglow", "sound turn", "glide " + std::to_string(two) + " to 10",
                                             "fit 10", "fit 4", "layout 4", "layout 10", "hover"};
    EXPECT_EQ(shown.steps, undone);
}

TEST_F(RulesAlone, AutoPlayTurnsUpAColumnThenSendsTheAceWithItsPause) {
    autoplay = 1;
    const int ace = card(1, D);
    // The trailing 1 lays the ace face down, so auto-play must turn it up before it can send it.
    lay({{COLUMN_2, {ace}, 1}});
    autoPlay();
    EXPECT_EQ(pileCount[COLUMN_2], 0);
    // Turning up and sending are separate steps, each with its own pauses around it.
    const std::vector<std::string> expected = {
        "sound turn", "delay 100", "flip in place " + std::to_string(ace),
        "delay 150", "sound up", "glide " + std::to_string(ace) + " to " + std::to_string(FOUNDATION_3),
        "relayout move", "delay 100"};
    EXPECT_EQ(shown.steps, expected);
}

TEST_F(RulesAlone, WithNoTableInstalledTheRulesRunSilently) {
    // Replaces the fixture's recorder with nothing; the draw still moves one card to WASTE, yet
    // nothing reaches the recorder.
    installTableShow(nullptr);
    drawOne = 1;
    lay({});
    busy = 1;
    pressCard(topCard(STOCK), plat::MouseButton::Left);
    EXPECT_EQ(pileCount[WASTE], 1);
    EXPECT_TRUE(shown.steps.empty());
}

}  // namespace
