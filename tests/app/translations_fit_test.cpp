// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the player's language in the control that shows it, drawn with the game's own font:
// none may run past its control's edge or into a neighbouring control. Run once for each catalog
// (LANGUAGE set by the test's registration) and once in English.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app_harness.h"
#include "controls/panels.h"
#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "platform/event_loop.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "platform/ui_queue.h"
#include "shell/shutdown.h"

namespace {

struct Box {
    int left, top, right, bottom;
    // Boxes are half-open: right and bottom lie just outside. So overlaps is strict, and boxes
    // that only share an edge do not overlap; {0,0,10,10} and {10,0,20,10} give 10 < 10, false.
    // holds accepts equal edges, so a box holds itself.
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool holds(const Box& o) const { return left <= o.left && o.right <= right && top <= o.top && o.bottom <= bottom; }
};

Box boundsOf(const plat::Control& c) { return {c.left(), c.top(), c.left() + c.width(), c.top() + c.height()}; }

// Where a label's text lies within its parent, as wide as the font draws it.
Box inkOf(const plat::Label& l) {
    // The width is measured with the label's own font. A centred 61-pixel text in a 100-pixel
    // label starts at left + 19 (integer division). A text wider than its label gets a negative
    // offset and spills past the left edge too.
    const int w = plat::textWidth(l.font(), l.text());
    int x = l.left();
    if (l.align() == plat::Align::Centre) x += (l.width() - w) / 2;
    if (l.align() == plat::Align::Right) x += l.width() - w;
    return {x, l.top(), x + w, l.top() + l.height()};
}

const plat::Label* asText(const plat::Control* c) {
    const auto* l = dynamic_cast<const plat::Label*>(c);
    // Hidden labels and labels with no text give null, so they are never measured.
    return l && c->visible() && !l->text().empty() ? l : nullptr;
}

// Every visible text under c that is wider than its label, or that runs into a visible neighbour
// (a neighbour holding the label whole is its background, not a neighbour).
void findOverflows(const plat::Control& c, std::vector<std::string>& found) {
    for (const plat::Control* child : c.children()) {
        // The continue also skips the recursion below, so nothing under a hidden control is
        // examined.
        if (!child->visible()) continue;
        if (const plat::Label* l = asText(child)) {
            const Box ink = inkOf(*l);
            // Only the width is compared. Where the ink sits against the label's edges is left to
            // the neighbour checks.
            if (ink.right - ink.left > l->width())
                found.push_back("\"" + l->text() + "\" needs " + std::to_string(ink.right - ink.left) +
                                " pixels, its label has " + std::to_string(l->width()));
            // Only siblings are compared. Two texts that run into each other are reported twice,
            // once from each side.
            for (const plat::Control* other : c.children()) {
                // Hidden siblings and any sibling whose box holds the label whole are skipped
                // before they are measured.
                if (other == child || !other->visible() || boundsOf(*other).holds(boundsOf(*child))) continue;
                const plat::Label* otherText = dynamic_cast<const plat::Label*>(other);
                if (otherText && otherText->text().empty()) continue;
                // A text neighbour counts only where its ink lies, so its empty margins may be
                // crossed. Any other control counts by its whole box.
                const Box theirs = otherText ? inkOf(*otherText) : boundsOf(*other);
                if (ink.overlaps(theirs))
                    found.push_back("\"" + l->text() + "\" runs into " +
                                    (otherText ? "\"" + otherText->text() + "\"" : std::string("a picture")));
            }
        }
        // Labels are searched too, so texts nested anywhere below the root are reached.
        findOverflows(*child, found);
    }
}

class TranslationsFitTest : public PlayingAppTest {
protected:
    static void SetUpTestSuite() {
        const char* locale = std::getenv("TARVO_TEST_LOCALE_DIR");
        // When the variable is unset, the empty path is passed on.
        plat::startTranslations(locale ? locale : "");
    }
    void expectFits(const plat::Control& root, const std::string& where) {
        std::vector<std::string> found;
        findOverflows(root, found);
        // Every overflow is added as its own non-fatal failure, so one run lists them all.
        for (const std::string& f : found) ADD_FAILURE() << where << ": " << f;
    }
    void expectWindowFits(const std::string& where) { expectFits(TForm1->root(), where); }
};

TEST_F(TranslationsFitTest, TheLanguageAskedForIsTheOneSpoken) {
    const char* expected = std::getenv("TARVO_TEST_EXPECT_LANGUAGE");
    // A fatal assert, so the comparisons below never meet a null pointer.
    ASSERT_NE(expected, nullptr) << "the test's registration names the catalog it checks";
    EXPECT_EQ(plat::catalogLanguage(), expected);
    // With an empty expected name only the catalog's language is compared. Otherwise a sample
    // phrase must come back changed, which shows the catalog was loaded.
    if (*expected) {
        EXPECT_STRNE(plat::tr("Undo last move"), "Undo last move");
    }
}

TEST_F(TranslationsFitTest, TheTitleBarAndEveryInfoLineText) {
    expectWindowFits("at start");
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 10, 16, 17, 18}) {
        // Each hint is checked while the pointer is over its button. The pointer then leaves, so
        // the next button starts with no hint showing.
        buttonMouseEnter(n);
        expectWindowFits("hint of button " + std::to_string(n));
        buttonMouseLeave(n);
    }
    // All four combinations of the two flags are shown on the mode label.
    for (uint8_t t : {0, 1})
        for (uint8_t one : {0, 1}) {
            thoughtful = t;
            drawOne = one;
            aalabel4MouseEnter();
            expectWindowFits("the mode");
        }
    // What the keys and the game say on the info line, numbers as wide as they come.
    const char* said[] = {"Autoplay is ON", "Autoplay is OFF", "From column %d", "From the waste",
                          "From the foundations", "Column %d has no card", "The waste has no card",
                          "The foundations have no card", "Column %d cannot take the card",
                          "The waste cannot take the card", "The foundations cannot take the card",
                          "No card chosen for the foundations", "New game", "Hint", "Settings", "Undo", "Exit",
                          "Statistics", "Replay", "You win!", "Score", "Time", VERSION_TEXT};
    for (const char* text : said) {
        // The catalog's wording is measured, not the source text, with the number filled in before
        // measuring.
        setInfoText(plat::withNumber(plat::tr(text), 7));
        expectWindowFits(std::string("info line saying ") + text);
    }
    showVersion();
    expectWindowFits("the version");
}

TEST_F(TranslationsFitTest, TheSettingsAndStatisticsPanels) {
    buttonMouseUp(7);
    run(20);
    // A fatal assert: a panel that never showed would otherwise pass with nothing in it checked.
    ASSERT_TRUE(Panel2->visible());
    expectWindowFits("settings");
    buttonMouseUp(13);
    // The close has to settle before the next panel opens, so the two are never checked together.
    settle();
    buttonMouseUp(8);
    run(20);
    ASSERT_TRUE(Panel3->visible());
    expectWindowFits("statistics");
    buttonMouseUp(14);
    settle();
}

TEST_F(TranslationsFitTest, TheMessageBoxesAndTheirButtons) {
    // Real message box windows open for this loop. The setting is restored at the end.
    plat::scriptMessageBoxes(false);
    struct Case {
        const char* text;
        plat::BoxButtons buttons;
    };
    for (const Case& c : {Case{"Exit without saving?", plat::BoxButtons::YesNo},
                          Case{"You have to play or win more games!", plat::BoxButtons::Ok}}) {
        bool seen = false;
        // The posted call runs from the loop messageBox waits in. Character 13 then closes the
        // box, which lets messageBox return.
        plat::postToUi([&] {
            plat::Window* box = plat::openMessageBoxWindow();
            // A failing assert leaves only the lambda, and seen stays false. So the missing window
            // also fails below.
            ASSERT_NE(box, nullptr);
            expectFits(box->root(), c.text);
            seen = true;
            box->injectChar(13);
        });
        // Only the message is translated; the title is passed as it stands.
        plat::messageBox(plat::BoxKind::Confirmation, "Tarvo Solitaire", plat::tr(c.text), c.buttons);
        EXPECT_TRUE(seen) << c.text;
    }
    plat::scriptMessageBoxes(true);
}

}  // namespace
