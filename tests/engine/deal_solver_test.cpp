// SPDX-License-Identifier: GPL-3.0-or-later
// The winnability solver: the deal it makes from the generator is New game's, every win it claims
// is played out through the game's own move functions, it agrees with a search by brute force
// through those functions, plain losses are losses, a spent budget says Unknown, and what the "No
// More Moves" search finds stuck it never calls winnable.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/card_table.h"
#include "engine/deal.h"
#include "engine/deal_solver.h"
#include "engine/deal_solver_search.h"
#include "engine/random.h"
#include "engine/rules.h"
#include "engine/scoring.h"
#include "engine/solver.h"
#include "engine/solver_search.h"
#include "engine/undo.h"
#include "tests/common/table_actions.h"
#include "tests/support/search_corpus.h"
#include "tests/support/search_fixture.h"

namespace {

using tableactions::press;

// Debug and sanitizer builds run the solver many times slower: they look at fewer positions.
#ifdef NDEBUG
constexpr bool FAST_BUILD = true;
#else
constexpr bool FAST_BUILD = false;
#endif
constexpr int DEALS_PER_MODE = FAST_BUILD ? 24 : 4;
constexpr size_t DEAL_STATES = FAST_BUILD ? 200000 : 20000;
constexpr int PAIRED_DEALS = FAST_BUILD ? 24 : 4;
constexpr int SMALL_POSITIONS = FAST_BUILD ? 24 : 4;
constexpr size_t PLAIN_STATES = FAST_BUILD ? 300000 : 30000;
constexpr size_t BRUTE_FORCE_STATES = FAST_BUILD ? 20000 : 2000;

// Small positions: the cards up to this rank or up to three above it lie on their foundations.
constexpr int LOWEST_UP = 5;

struct Mode {
    const char* name;
    bool thoughtful, drawOne;
};
constexpr Mode MODES[] = {
    {"Klondike Draw One", false, true},
    {"Klondike Draw Three", false, false},
    {"Thoughtful Draw One", true, true},
    {"Thoughtful Draw Three", true, false},
};

// A budget by positions, not by time, so that every build finds the same answers.
SolveLimits statesBudget(size_t states) {
    SolveLimits limits;
    limits.seconds = 1e9;
    limits.maxStates = states;
    return limits;
}

class DealSolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSolverState();
        resetModelState();
        resetScoringState();
        resetUndoState();
        resetRandomState();
        quietRules();
    }
    void TearDown() override { resetRandomState(); }

    // New game's own steps on the model: the pack reset and gathered, shuffled, dealt.
    static void dealNewGame(bool thoughtfulGame, bool drawOneGame) {
        thoughtful = thoughtfulGame;
        drawOne = drawOneGame;
        resetCardTable();
        gatherToStock();
        shuffleDeck();
        dealTableau();
        gameInProgress = 1;
    }

    // Nothing moves but what is played, and no search thread starts: the options as the fixture
    // sets them, again after anything that gave them their start values.
    static void quietRules() {
        noMoreMoves = 0;
        autoplay = 0;
    }

    static void loadPosition(const TablePosition& t) {
        std::memcpy(cardTable, t.cards, sizeof cardTable);
        std::memcpy(piles, t.piles, sizeof piles);
        std::memcpy(pileCount, t.pileCount, sizeof pileCount);
        drawOne = t.drawOne;
        thoughtful = t.thoughtful;
        gameInProgress = 1;
        busy = 0;
        dragging = 0;
    }

    static int cardsUp() {
        return pileCount[FOUNDATION_1] + pileCount[FOUNDATION_2] + pileCount[FOUNDATION_3] + pileCount[FOUNDATION_4];
    }

    // A press on the stock, the waste turned back, a face-down top turned, or a run dragged from
    // the top of one pile and dropped on another, each only if the game takes it.
    static void playMove(const SolverMove& m) {
        if (m.from == STOCK) {
            ASSERT_GT(pileCount[STOCK], 0);
            press(topCard(STOCK));
            ASSERT_EQ(moveCount, m.count);
        } else if (m.to == STOCK) {
            ASSERT_EQ(pileCount[STOCK], 0);
            busy = 1;
            recycleWaste();
            ASSERT_EQ(pileCount[STOCK], m.count);
        } else if (m.from == m.to) {
            ASSERT_TRUE(isColumn(m.from) && pileCount[m.from] > 0);
            const int c = topCard(m.from);
            ASSERT_TRUE(cardTable[c].faceDown);
            press(c);
            ASSERT_FALSE(cardTable[c].faceDown);
        } else {
            ASSERT_GE(pileCount[m.from], m.count);
            ASSERT_GT(m.count, 0);
            const int c = piles[m.from][pileCount[m.from] - m.count + 1];
            press(c);
            ASSERT_TRUE(dragging) << "card " << c << " from pile " << int(m.from) << " cannot be picked up";
            ASSERT_EQ(moveCount, m.count);
            ASSERT_TRUE(canDrop(m.to)) << "pile " << int(m.to) << " does not take card " << c;
            dragging = 0;  // the release handler's part
            busy = 1;
            completeDrop(m.to);
        }
        ASSERT_EQ(tableModelFault(), "");
    }

    // A position laid out by hand, in Klondike as written or in Thoughtful, which shows every card
    // (the same piles, all face up), solved from the live table.
    static SolveResult solveLayout(const std::vector<PileLayout>& layout, bool thoughtfulGame, bool drawOneGame) {
        layOutTable(layout, thoughtfulGame, drawOneGame);
        if (thoughtfulGame)
            for (int k = 1; k <= 52; ++k)
                if (cardTable[k].pile != STOCK) cardTable[k].faceDown = 0;
        return solveTable(statesBudget(1000000));
    }

    // Plays the moves from the live table; all 52 cards must end on the foundations.
    static void expectWinPlayedOut(const std::vector<SolverMove>& moves, const std::string& what) {
        quietRules();
        for (size_t i = 0; i < moves.size(); ++i) {
            playMove(moves[i]);
            ASSERT_FALSE(::testing::Test::HasFatalFailure()) << what << ", move " << i;
        }
        EXPECT_EQ(cardsUp(), 52) << what;
    }
};

// ---------------------------------------------------------------------------------------------
// The deal

TEST_F(DealSolverTest, DealFromTheGeneratorIsWhatNewGameDeals) {
    for (const Mode& mode : MODES) {
        for (uint64_t seed : {1u, 20240601u, 4294967295u}) {
            randomSeed(seed);
            ShuffleGenerator generator(seed);
            // Two games in a row: the second shows the generator was left where New game leaves it.
            for (int game = 0; game < 2; ++game) {
                dealNewGame(mode.thoughtful, mode.drawOne);
                const TablePosition dealt = dealFromGenerator(generator, mode.thoughtful, mode.drawOne);
                const TablePosition live = positionOfTable();
                EXPECT_EQ(std::memcmp(dealt.cards, live.cards, sizeof dealt.cards), 0) << mode.name << " seed " << seed;
                for (int p = 0; p < PILE_COUNT; ++p) {
                    ASSERT_EQ(dealt.pileCount[p], live.pileCount[p]) << mode.name << " pile " << p;
                    for (int i = 1; i <= live.pileCount[p]; ++i)
                        EXPECT_EQ(dealt.piles[p][i], live.piles[p][i]) << mode.name << " pile " << p << " at " << i;
                }
                EXPECT_EQ(dealt.thoughtful, live.thoughtful);
                EXPECT_EQ(dealt.drawOne, live.drawOne);
            }
            EXPECT_EQ(Random(1 << 30), std::uniform_int_distribution<int>(0, (1 << 30) - 1)(generator));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Wins

TEST_F(DealSolverTest, EveryWinIsPlayedOutThroughTheGamesOwnMoves) {
    for (const Mode& mode : MODES) {
        randomSeed(77);
        int won = 0;
        for (int deal = 0; deal < DEALS_PER_MODE; ++deal) {
            dealNewGame(mode.thoughtful, mode.drawOne);
            const SolveResult r = solveTable(statesBudget(DEAL_STATES));
            if (r.verdict != Verdict::Winnable) {
                EXPECT_TRUE(r.moves.empty());
                continue;
            }
            ++won;
            expectWinPlayedOut(r.moves, std::string(mode.name) + " deal " + std::to_string(deal));
            if (HasFatalFailure()) return;
        }
        // Most deals of every mode can be won: a solver that found none would test nothing here.
        EXPECT_GT(won, 0) << mode.name;
    }
}

// Shuffles of the game's own sequence that the search once called lost in Draw One: it put a stock
// card up as soon as it fitted, and the next card of its suit after it, so that the first could
// no longer come out of the stock onto a column without a place for the second.
TEST_F(DealSolverTest, DrawOneWinsThatNeedAStockCardKeptOutOfItsFoundation) {
    struct Case {
        bool thoughtful;
        int shuffle;  // counted from 0 in the sequence from the seed
    };
    for (const Case c : {Case{false, 75}, Case{false, 115}, Case{true, 75}}) {
        ShuffleGenerator generator(20240601);
        for (int i = 0; i < c.shuffle; ++i) dealFromGenerator(generator, c.thoughtful, true);
        const TablePosition deal = dealFromGenerator(generator, c.thoughtful, true);
        const SolveResult r = solvePosition(deal, statesBudget(1000000));
        const std::string what = std::string(c.thoughtful ? "Thoughtful" : "Klondike") + " shuffle " + std::to_string(c.shuffle);
        ASSERT_EQ(r.verdict, Verdict::Winnable) << what;
        loadPosition(deal);
        expectWinPlayedOut(r.moves, what);
    }
}

// Draw One can play every line of Draw Three (three single draws make one draw of three), and
// Thoughtful every line of Klondike on the same shuffle: the freer mode never loses what the other
// wins.
TEST_F(DealSolverTest, AFreerModeNeverLosesWhatAnotherWins) {
    enum { KD1, KD3, TD1, TD3 };
    const int freer[][2] = {{KD3, KD1}, {KD3, TD3}, {KD1, TD1}, {TD3, TD1}};
    for (int deal = 0; deal < PAIRED_DEALS; ++deal) {
        Verdict v[4];
        for (int m = 0; m < 4; ++m) {
            ShuffleGenerator generator(500 + deal);
            v[m] = solvePosition(dealFromGenerator(generator, MODES[m].thoughtful, MODES[m].drawOne), statesBudget(100000))
                       .verdict;
        }
        for (const auto& [lesser, greater] : freer)
            EXPECT_FALSE(v[lesser] == Verdict::Winnable && v[greater] == Verdict::NotWinnable)
                << "shuffle " << deal << ": " << MODES[lesser].name << " wins, " << MODES[greater].name << " does not";
    }
}

// ---------------------------------------------------------------------------------------------
// The game by brute force, for small positions: every action the game's own functions take, from
// position after position, each remembered exactly, with nothing left out. It decides what the
// solver must answer.

struct Snapshot {
    Card cards[53];
    uint8_t piles[PILE_COUNT][53];
    uint8_t counts[PILE_COUNT];
};

Snapshot save() {
    Snapshot s;
    std::memcpy(s.cards, cardTable, sizeof s.cards);
    std::memcpy(s.piles, piles, sizeof s.piles);
    std::memcpy(s.counts, pileCount, sizeof s.counts);
    return s;
}

void restore(const Snapshot& s) {
    std::memcpy(cardTable, s.cards, sizeof s.cards);
    std::memcpy(piles, s.piles, sizeof s.piles);
    std::memcpy(pileCount, s.counts, sizeof s.counts);
}

std::string positionKey() {
    std::string k;
    for (int p = 0; p < PILE_COUNT; ++p) {
        k += char(pileCount[p]);
        for (int i = 1; i <= pileCount[p]; ++i) k += char(piles[p][i] | (cardTable[piles[p][i]].faceDown << 6));
    }
    return k;
}

struct Action {
    int card;  // 0: a press on the stock, or the waste turned back when the stock is empty
    int target;
};

// Every action the game takes from here, the likeliest to win first: cards up, runs between
// columns, cards from the waste, the stock, and cards down from the foundations last.
std::vector<Action> legalActions() {
    struct Source {
        int card, count, pile;
    };
    std::vector<Source> sources;
    for (int p = COLUMN_1; p <= COLUMN_7; ++p)
        for (int i = 1; i <= pileCount[p]; ++i)
            if (canLiftRun(piles[p][i], pileCount[p] - i + 1)) sources.push_back({piles[p][i], pileCount[p] - i + 1, p});
    if (wasteTopPile() != NONE) sources.push_back({topCard(wasteTopPile()), 1, wasteTopPile()});
    for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f)
        if (pileCount[f]) sources.push_back({topCard(f), 1, f});
    std::vector<Action> up, along, down;
    for (const Source& s : sources)
        for (int t = FOUNDATION_1; t <= COLUMN_7; ++t) {
            // An ace moved from one foundation to another changes nothing.
            if (t == s.pile || (isFoundation(s.pile) && isFoundation(t)) || !canDropRun(s.card, s.count, t)) continue;
            (isFoundation(t) ? up : isFoundation(s.pile) ? down : along).push_back({s.card, t});
        }
    std::vector<Action> actions = up;
    actions.insert(actions.end(), along.begin(), along.end());
    if (pileCount[STOCK] > 0 || wasteTopPile() != NONE) actions.push_back({0, 0});
    actions.insert(actions.end(), down.begin(), down.end());
    return actions;
}

void takeAction(const Action& a) {
    if (a.card == 0) {
        if (pileCount[STOCK] > 0) {
            press(topCard(STOCK));
        } else {
            busy = 1;
            recycleWaste();
        }
        return;
    }
    press(a.card);
    dragging = 0;
    busy = 1;
    completeDrop(a.target);
}

// Face-down column tops turned up: nothing is lost by turning one at once.
void turnUpTops() {
    for (int p = COLUMN_1; p <= COLUMN_7; ++p)
        if (pileCount[p] && cardTable[topCard(p)].faceDown) press(topCard(p));
}

enum class Brute { Won, Lost, TooBig };

Brute bruteForce(size_t cap) {
    struct Frame {
        Snapshot table;
        std::vector<Action> actions;
        size_t next;
    };
    auto won = [] { return pileCount[4] + pileCount[5] + pileCount[6] + pileCount[7] == 52; };
    std::unordered_set<std::string> seen;
    std::vector<Frame> stack;
    turnUpTops();
    if (won()) return Brute::Won;
    seen.insert(positionKey());
    stack.push_back({save(), legalActions(), 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == f.actions.size()) {
            stack.pop_back();
            continue;
        }
        restore(f.table);
        takeAction(f.actions[f.next++]);
        turnUpTops();
        if (won()) return Brute::Won;
        if (!seen.insert(positionKey()).second) continue;
        if (seen.size() > cap) return Brute::TooBig;
        stack.push_back({save(), legalActions(), 0});
    }
    return Brute::Lost;
}

// A dealt position with the cards up to the given rank of each suit already on their foundations,
// taken out of wherever they lay; the rest keep their order and their faces.
TablePosition withLowCardsUp(TablePosition t, const int height[4]) {
    auto up = [&](int c) { return t.cards[c].rank <= height[t.cards[c].suit]; };
    int cardOfFace[53];
    for (int c = 1; c <= 52; ++c) cardOfFace[t.cards[c].face] = c;
    for (int p = 0; p < PILE_COUNT; ++p) {
        int kept = 0;
        for (int i = 1; i <= t.pileCount[p]; ++i)
            if (!up(t.piles[p][i])) t.piles[p][++kept] = t.piles[p][i];
        t.pileCount[p] = uint8_t(kept);
    }
    for (int s = 0; s < 4; ++s) {
        const int f = FOUNDATION_1 + s;
        for (int r = 1; r <= height[s]; ++r) {
            const int c = cardOfFace[s * 13 + r];
            t.piles[f][++t.pileCount[f]] = uint8_t(c);
            t.cards[c].pile = uint8_t(f);
            t.cards[c].faceDown = 0;
        }
    }
    return t;
}

TEST_F(DealSolverTest, AgreesWithThePlainSearchAndTheGameOnSmallPositions) {
    std::mt19937 heights(5);
    int compared = 0;
    for (const Mode& mode : MODES) {
        ShuffleGenerator generator(31);
        for (int i = 0; i < SMALL_POSITIONS; ++i) {
            int height[4];
            for (int& h : height) h = LOWEST_UP + int(heights() % 4);
            const TablePosition position =
                withLowCardsUp(dealFromGenerator(generator, mode.thoughtful, mode.drawOne), height);
            const std::string what = std::string(mode.name) + " position " + std::to_string(i);
            const SolveResult r = solvePosition(position, statesBudget(1000000));
            ASSERT_NE(r.verdict, Verdict::Unknown) << what;
            SolveLimits plainLimits = statesBudget(PLAIN_STATES);
            plainLimits.plain = true;
            const SolveResult plain = solvePosition(position, plainLimits);
            if (plain.verdict != Verdict::Unknown) {
                ++compared;
                EXPECT_EQ(r.verdict, plain.verdict) << what;
            }
            for (const SolveResult* won : {&r, &plain}) {
                if (won->verdict != Verdict::Winnable) continue;
                loadPosition(position);
                expectWinPlayedOut(won->moves, what);
                if (HasFatalFailure()) return;
            }
            if (r.verdict == Verdict::NotWinnable) {
                // The game itself, cards up first, finds no win either.
                loadPosition(position);
                quietRules();
                const Brute b = bruteForce(BRUTE_FORCE_STATES);
                EXPECT_NE(b, Brute::Won) << what;
            }
        }
    }
    EXPECT_GT(compared, 0);
}

// Wins that need the moves the search's shortcuts are most sparing with.
TEST_F(DealSolverTest, WinsThatNeedTheMovesTheShortcutsSpareAreFound) {
    struct Case {
        const char* what;
        std::vector<PileLayout> layout;
        bool drawOne;
    };
    const Case cases[] = {
        // The four of hearts can leave the three it must follow only for a black five, and the one
        // to be had is the five of clubs on its foundation: it comes down onto the six of diamonds.
        {"a card down from a foundation",
         {{FOUNDATION_1, "AD-5D"}, {FOUNDATION_2, "AC-5C"}, {FOUNDATION_3, "AS-KS"}, {FOUNDATION_4, "AH-2H"},
          {COLUMN_1, "#3H 4H"}, {COLUMN_2, "6D"}, {COLUMN_3, "KC QH JC TH 9C 8H 7C 6H"},
          {COLUMN_4, "KH QC JH TC 9H 8C 7H 6C 5H"}, {STOCK, "7D-KD"}},
         true},
        // The same, with the five of clubs in the stock and the five of spades buried: the five of
        // clubs comes out onto a red six only to carry the four.
        {"a stock card to carry another",
         {{FOUNDATION_1, "AD-5D"}, {FOUNDATION_2, "AC-3C"}, {FOUNDATION_3, "AS-4S"}, {FOUNDATION_4, "AH-2H"},
          {COLUMN_1, "#5S #4C #3H 4H"}, {COLUMN_2, "6D"}, {COLUMN_3, "KC QH JC TH 9C 8H 7C 6H"},
          {COLUMN_4, "KH QC JH TC 9H 8C 7H 6C 5H"}, {STOCK, "7D-KD 6S-KS 5C"}},
         true},
        // The three of diamonds can leave the two it must follow only for a black four, and a black
        // four can lie only on the five of hearts, the other red five being buried under the two:
        // the five of hearts must stay below, though both black fours are up.
        {"a card kept below for another to lie on",
         {{FOUNDATION_1, "AC-4C"}, {FOUNDATION_2, "AS-4S"}, {FOUNDATION_3, "AH-4H"}, {FOUNDATION_4, "AD"},
          {COLUMN_1, "#5D #4D #2D 3D"}, {COLUMN_2, "5H"}, {COLUMN_3, "KS QH JS TH 9S 8H 7S 6H 5S"},
          {COLUMN_4, "KC QD JC TD 9C 8D 7C 6D 5C"}, {COLUMN_5, "KH QS JH TS 9H 8S 7H 6S"},
          {COLUMN_6, "KD QC JD TC 9D 8C 7D 6C"}},
         true},
        // Draw Three shows only the queen of hearts until it is played onto the king of clubs; then
        // the jack, which needs the queen of spades down from its foundation onto the king of
        // hearts; then the ten goes up at last.
        {"stock cards played to reach the one below",
         {{FOUNDATION_1, "AD-KD"}, {FOUNDATION_2, "AC-QC"}, {FOUNDATION_3, "AS-KS"}, {FOUNDATION_4, "AH-9H"},
          {COLUMN_1, "KC"}, {COLUMN_2, "KH"}, {STOCK, "QH JH TH"}},
         false},
    };
    for (bool thoughtfulGame : {false, true}) {
        for (const Case& c : cases) {
            const SolveResult r = solveLayout(c.layout, thoughtfulGame, c.drawOne);
            ASSERT_EQ(r.verdict, Verdict::Winnable) << c.what << (thoughtfulGame ? ", Thoughtful" : ", Klondike");
            expectWinPlayedOut(r.moves, c.what);
        }
    }
}

// The narrow search leaves out moves some wins need: when it has tried all it may, it knows nothing.
TEST(DealSolverNarrow, WhatItCannotWinItLeavesUndecided) {
    // The first case above in the search's own terms (suits 0 and 2 of one colour, 1 and 3 of the
    // other): the four of suit 3 can go on only the five of suit 0, which is on its foundation.
    auto card = [](int suit, int rank) { return uint8_t(suit * 13 + rank - 1); };
    dealsolver::Start start;
    const int height[4] = {5, 5, 13, 2};
    std::copy(height, height + 4, start.foundation);
    start.columns[0] = {card(3, 3), card(3, 4)};
    start.down[0] = 1;
    start.columns[1] = {card(1, 6)};
    for (int r = 13; r >= 6; --r) start.columns[2].push_back(card(r % 2 ? 0 : 3, r));
    for (int r = 13; r >= 5; --r) start.columns[3].push_back(card(r % 2 ? 3 : 0, r));
    for (int r = 7; r <= 13; ++r) start.stock.push_back(card(1, r));
    for (bool thoughtfulGame : {false, true}) {
        start.thoughtful = thoughtfulGame;
        start.narrow = true;
        EXPECT_EQ(dealsolver::search(start, statesBudget(100000)).verdict, Verdict::Unknown);
        start.narrow = false;
        EXPECT_EQ(dealsolver::search(start, statesBudget(100000)).verdict, Verdict::Winnable);
    }
}

// ---------------------------------------------------------------------------------------------
// Plain losses

TEST_F(DealSolverTest, PlainLossesAreNotWinnable) {
    struct Case {
        const char* what;
        std::vector<PileLayout> layout;
        bool drawOne;
        Verdict verdict;
        bool atOnce = false;  // seen lost before any move is tried
    };
    // The ten of hearts lies on the nine it must follow up, and both black jacks it could go onto
    // lie under it: it can never move, and the nine never comes free.
    const std::vector<PileLayout> buried = {
        {FOUNDATION_1, "AD-KD"}, {FOUNDATION_2, "AC-TC"},    {FOUNDATION_3, "AS-TS"},
        {FOUNDATION_4, "AH-8H"}, {COLUMN_1, "#JC #JS #9H TH"}, {COLUMN_2, "KC QH"},
        {COLUMN_3, "KS"},        {COLUMN_4, "KH QS JH"},     {COLUMN_5, "QC"},
    };
    // Draw Three turns both stock cards at once, so only the jack of hearts ever lies on top, and it
    // needs the ten below it up first or a black queen; both black queens lie under the queen of
    // hearts, which needs the jack up first or a black king, both under it too. Draw One can turn
    // the ten alone, and wins.
    const std::vector<PileLayout> stockOrder = {
        {FOUNDATION_1, "AD-KD"}, {FOUNDATION_2, "AC-JC"},        {FOUNDATION_3, "AS-JS"},
        {FOUNDATION_4, "AH-9H"}, {COLUMN_1, "#KC #KS #QC #QS QH"}, {COLUMN_2, "KH"},
        {STOCK, "JH TH"},  // the ten is drawn first
    };
    // Two cards hold each other's way, each lying on the card below it in its suit and on one of
    // the cards it could go onto: the nine of hearts needs the ten of spades, which lies under the
    // five of diamonds, which needs the six of spades, which lies under the nine. The other cards
    // are all in the stock; searched move by move it takes many positions to see.
    const std::vector<PileLayout> eachOthersWay = {
        {FOUNDATION_1, "AD-3D"},           {FOUNDATION_2, "AC-5C"}, {FOUNDATION_3, "AH-7H"},
        {FOUNDATION_4, "AS-5S"},           {COLUMN_1, "#8H #TC #6S 9H"}, {COLUMN_2, "#4D #6C #TS 5D"},
    };
    // The same with the ten of spades free on a column of its own: the nine goes onto it, and the
    // rest follows (in Draw One; in Draw Three the stock's order still decides).
    const std::vector<PileLayout> tenFree = {
        {FOUNDATION_1, "AD-3D"},    {FOUNDATION_2, "AC-5C"},    {FOUNDATION_3, "AH-7H"},
        {FOUNDATION_4, "AS-5S"},    {COLUMN_1, "#8H #TC #6S 9H"}, {COLUMN_2, "#4D #6C 5D"},
        {COLUMN_3, "TS"},
    };
    const Case cases[] = {
        {"a buried nine, Draw One", buried, true, Verdict::NotWinnable, true},
        {"a buried nine, Draw Three", buried, false, Verdict::NotWinnable},
        {"the stock's order, Draw Three", stockOrder, false, Verdict::NotWinnable},
        {"the same stock, Draw One", stockOrder, true, Verdict::Winnable},
        {"each in the other's way, Draw One", eachOthersWay, true, Verdict::NotWinnable, true},
        {"each in the other's way, Draw Three", eachOthersWay, false, Verdict::NotWinnable, true},
        {"the ten free, Draw One", tenFree, true, Verdict::Winnable},
    };
    for (bool thoughtfulGame : {false, true}) {
        for (const Case& c : cases) {
            const SolveResult r = solveLayout(c.layout, thoughtfulGame, c.drawOne);
            const std::string what = std::string(c.what) + (thoughtfulGame ? ", Thoughtful" : ", Klondike");
            EXPECT_EQ(r.verdict, c.verdict) << what;
            if (c.atOnce) {
                EXPECT_EQ(r.states, 0u) << what;
            }
            if (r.verdict == Verdict::Winnable) expectWinPlayedOut(r.moves, c.what);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Budgets

TEST_F(DealSolverTest, ABudgetThatRunsOutAnswersUnknown) {
    // A Klondike Draw Three deal that takes over a hundred thousand positions to decide.
    ShuffleGenerator generator(1003);
    for (int skipped = 0; skipped < 8; ++skipped) dealFromGenerator(generator, false, false);
    const TablePosition hard = dealFromGenerator(generator, false, false);
    const SolveResult full = solvePosition(hard, statesBudget(size_t(4) << 20));
    ASSERT_NE(full.verdict, Verdict::Unknown);
    ASSERT_GT(full.states, 100000u);

    const std::atomic<bool> stopped{true};
    SolveLimits stop;
    stop.stop = &stopped;
    SolveLimits noTime;
    noTime.seconds = 0;
    for (const SolveLimits& limits : {statesBudget(1000), stop, noTime}) {
        const SolveResult r = solvePosition(hard, limits);
        EXPECT_EQ(r.verdict, Verdict::Unknown);
        EXPECT_TRUE(r.moves.empty());
    }
}

TEST_F(DealSolverTest, ATableThatIsNotOnePackIsNotSearched) {
    ShuffleGenerator generator(8);
    TablePosition t = dealFromGenerator(generator, false, true);
    t.piles[COLUMN_1][1] = t.piles[COLUMN_2][1];  // one card twice, another nowhere
    const SolveResult r = solvePosition(t);
    EXPECT_EQ(r.verdict, Verdict::Unknown);
    EXPECT_EQ(r.states, 0u);
}

// ---------------------------------------------------------------------------------------------
// The "No More Moves" search

TEST_F(DealSolverTest, NeverWinsWhatTheNoMoreMovesSearchFindsStuck) {
    CorpusOptions options;
    options.deals = 0;
    options.endgameDeals = {84, 145, 196, 220, 241, 249, 345};  // they run into stuck endgames
    StateSearch search;
    int stuck = 0;
    for (const CorpusPosition& p : buildSearchCorpus(options)) {
        if (p.goal != SearchGoal::Endgame || search.run(p.copy, p.goal, 1e9) != 1) continue;
        ++stuck;
        loadTable(p.copy, p.drawOne);
        const SolveResult r = solveTable(statesBudget(100000));
        EXPECT_EQ(r.verdict, Verdict::NotWinnable) << p.describe();
    }
    layOutTable(ACE_UNDER_FIVE, true, true);
    searchCopy = copyOfTable();
    ASSERT_EQ(runSearch(SearchGoal::Endgame, 1e9), 1);
    EXPECT_EQ(solveTable().verdict, Verdict::NotWinnable);
    EXPECT_GT(stuck, 0);
}

// ---------------------------------------------------------------------------------------------
// The next winnable deal

TEST_F(DealSolverTest, TheNextWinnableDealIsTheGamesOwnNextWinnableShuffle) {
    for (const Mode& mode : MODES) {
        const WinnableDeal d = nextWinnableDeal(ShuffleGenerator(2024), mode.thoughtful, mode.drawOne, statesBudget(200000));
        ASSERT_TRUE(d.found) << mode.name;
        // The game, seeded alike, deals the same shuffles in turn: the kept one is the first won.
        randomSeed(2024);
        for (int k = 1; k <= d.shufflesTried; ++k) {
            dealNewGame(mode.thoughtful, mode.drawOne);
            const Verdict v = solveTable(statesBudget(200000)).verdict;
            EXPECT_EQ(v == Verdict::Winnable, k == d.shufflesTried) << mode.name << " shuffle " << k;
        }
        const TablePosition live = positionOfTable();
        EXPECT_EQ(std::memcmp(live.cards, d.position.cards, sizeof live.cards), 0) << mode.name;
        ShuffleGenerator again = d.generatorBefore;
        const TablePosition redealt = dealFromGenerator(again, mode.thoughtful, mode.drawOne);
        EXPECT_EQ(std::memcmp(redealt.cards, d.position.cards, sizeof redealt.cards), 0) << mode.name;
        EXPECT_TRUE(again == d.generatorAfter) << mode.name;
        expectWinPlayedOut(d.solution.moves, mode.name);
    }
}

}  // namespace
