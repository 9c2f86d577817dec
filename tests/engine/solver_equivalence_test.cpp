// SPDX-License-Identifier: GPL-3.0-or-later
// The fast search is the described search, only faster: on a corpus of played-forward positions
// it gives the reference's verdict at the same level, and stores the reference's states up to the
// order of the columns and of the foundations.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>

#include "engine/solver_search.h"
#include "tests/support/reference_solver.h"
#include "tests/support/search_corpus.h"

namespace {

#ifdef NDEBUG
constexpr int DEALS = 48;
constexpr int AUTOPLAY_DEALS = 32;
constexpr size_t REFERENCE_STATES = 5000;
constexpr bool SLOW_BUILD = false;
#else  // debug and sanitizer builds run many times slower
constexpr int DEALS = 12;
constexpr int AUTOPLAY_DEALS = 8;
constexpr size_t REFERENCE_STATES = 1000;
constexpr bool SLOW_BUILD = true;
#endif

// Deals whose random play runs into a stuck endgame (Klondike and Thoughtful; the endgame search
// is the same in both drawing modes), found by playing deals 0..399.
const std::vector<uint32_t> STUCK_ENDGAME_DEALS = {84, 145, 196, 220, 241, 249, 345};

CorpusOptions corpusOptions() {
    CorpusOptions options;
    options.deals = DEALS;
    options.extraDeals = {14, 145, 152, 185};  // these run into small stuck endgames
    options.autoPlayDeals = AUTOPLAY_DEALS;
    options.endgameDeals = STUCK_ENDGAME_DEALS;
    return options;
}

// Fast and reference agree on the verdict and the end. The fast search stores positions that differ
// only in the order of their columns or foundations once, at the first level where the reference met
// any of them. So where the goal was reached, both reached it on the same level and the complete
// levels before hold as many states as the reference's levels have new canonical states; where the
// search ends stuck, its states are exactly the reference's canonical states, each at its first
// level (and it may end levels sooner, when the reference's last levels only reorder columns).
void expectSameSearch(StateSearch& fast, const ReferenceResult& ref, const CorpusPosition& p) {
    ASSERT_EQ(fast.stats().end, ref.end) << p.describe();
    if (fast.stats().foundByDive) return;  // a path to the goal, found before any level
    const std::vector<uint32_t>& levels = fast.stats().levelSizes;
    std::map<StoredState, uint32_t> firstLevel;
    size_t i = 0;
    for (uint32_t level = 0; level < ref.levelSizes.size(); ++level)
        for (uint32_t k = 0; k < ref.levelSizes[level]; ++k) firstLevel.try_emplace(canonicalState(ref.states[i++]), level);
    std::vector<uint32_t> expected;
    for (const auto& [state, level] : firstLevel) {
        if (level >= expected.size()) expected.resize(level + 1, 0);
        ++expected[level];
    }
    if (ref.end == SearchEnd::GoalReached) {
        // The last level is cut short where the goal was found, in an order of its own.
        ASSERT_EQ(levels.size(), ref.levelSizes.size()) << p.describe();
        if (levels.empty()) return;
        expected.resize(levels.size() - 1);
        ASSERT_EQ(std::vector<uint32_t>(levels.begin(), levels.end() - 1), expected) << p.describe();
        return;
    }
    expected.push_back(0);  // the level that found nothing new
    ASSERT_EQ(levels, expected) << p.describe();
    ASSERT_EQ(fast.stats().statesStored, firstLevel.size()) << p.describe();
    uint32_t state = 0;
    for (uint32_t level = 0; level < levels.size(); ++level)
        for (uint32_t k = 0; k < levels[level]; ++k, ++state) {
            const auto found = firstLevel.find(canonicalState(fast.storedState(state)));
            ASSERT_TRUE(found != firstLevel.end()) << p.describe() << ", state " << state;
            ASSERT_EQ(found->second, level) << p.describe() << ", state " << state;
        }
}

std::string kindOf(const CorpusPosition& p, int verdict) {
    return std::string(p.thoughtful ? "Thoughtful" : "Klondike") +
           (p.goal == SearchGoal::Endgame ? " endgame" : p.drawOne ? " Draw One" : " Draw Three") +
           (verdict ? " stuck" : " not stuck");
}

TEST(SolverEquivalence, FastSearchMatchesTheReferenceOnTheCorpus) {
    const std::vector<CorpusPosition> corpus = buildSearchCorpus(corpusOptions());
    StateSearch fast;
    size_t compared = 0;
    bool deep = false;
    std::set<std::string> kinds;
    std::set<uint32_t> autoPlayed, stuckEndgameDeals;
    int dived = 0;  // endgames won by the dive
    for (const CorpusPosition& p : corpus) {
        const ReferenceResult ref = referenceSearch(p.copy, p.goal, 1e9, REFERENCE_STATES);
        if (!ref.finished()) continue;
        const int verdict = fast.run(p.copy, p.goal, 1e9);
        ASSERT_EQ(verdict, ref.verdict) << p.describe();
        expectSameSearch(fast, ref, p);
        if (HasFatalFailure()) return;
        ++compared;
        kinds.insert(kindOf(p, verdict));
        deep = deep || (ref.levelSizes.size() >= 12 && ref.statesStored >= 500);
        if (p.style == PlayStyle::AutoPlay) autoPlayed.insert(p.deal);
        if (p.goal == SearchGoal::Endgame && verdict == 1) stuckEndgameDeals.insert(p.deal);
        dived += fast.stats().foundByDive;
    }
    EXPECT_GE(autoPlayed.size(), size_t(AUTOPLAY_DEALS) / 2);
    EXPECT_GE(stuckEndgameDeals.size(), SLOW_BUILD ? 4u : STUCK_ENDGAME_DEALS.size());
    // The comparison has to have met every kind of search, not only the easy ones.
    EXPECT_GE(compared, corpus.size() * 3 / 4);
    EXPECT_TRUE(deep) << "no search with many levels";
    EXPECT_GT(dived, 0);
    for (const char* variant : {"Klondike", "Thoughtful"}) {
        for (const char* mode : {" Draw One", " Draw Three"})
            for (const char* verdict : {" stuck", " not stuck"})
                EXPECT_TRUE(kinds.count(variant + std::string(mode) + verdict)) << variant << mode << verdict;
        EXPECT_TRUE(kinds.count(variant + std::string(" endgame stuck"))) << variant;
    }
    EXPECT_TRUE(kinds.count("Klondike endgame not stuck") || kinds.count("Thoughtful endgame not stuck"));
}

// Which column holds which pile, and which foundation which suit, changes nothing: the same verdict
// after the same states, level for level, for every reordering tried.
TEST(SolverEquivalence, ReorderedColumnsAndFoundationsSearchTheSame) {
    CorpusOptions options = corpusOptions();
    // Fewer and smaller searches in the slow builds, still enough of each kind below.
    options.deals = SLOW_BUILD ? 6 : 12;
    options.autoPlayDeals = SLOW_BUILD ? 4 : 8;
    std::mt19937 random(23);
    StateSearch search(SLOW_BUILD ? size_t(1) << 20 : size_t(8) << 20);
    int compared = 0, stuck = 0, reached = 0, large = 0;
    for (const CorpusPosition& p : buildSearchCorpus(options)) {
        const int verdict = search.run(p.copy, p.goal, 1e9);
        if (search.stats().end == SearchEnd::MemoryLimit) continue;
        const SearchStats original = search.stats();
        for (int k = 0; k < 3; ++k) {
            SearchCopy reordered = p.copy;
            int order[PILE_COUNT];
            std::iota(order, order + PILE_COUNT, 0);
            std::shuffle(order + FOUNDATION_1, order + FOUNDATION_4 + 1, random);
            std::shuffle(order + COLUMN_1, order + COLUMN_7 + 1, random);
            for (int pile = FOUNDATION_1; pile <= COLUMN_7; ++pile) {
                reordered.pileCount[pile] = p.copy.pileCount[order[pile]];
                std::memcpy(reordered.piles[pile], p.copy.piles[order[pile]], sizeof reordered.piles[pile]);
            }
            ASSERT_EQ(search.run(reordered, p.goal, 1e9), verdict) << p.describe();
            ASSERT_EQ(search.stats().end, original.end) << p.describe();
            ASSERT_EQ(search.stats().levelSizes, original.levelSizes) << p.describe();
            ASSERT_EQ(search.stats().statesStored, original.statesStored) << p.describe();
        }
        ++compared;
        (verdict ? stuck : reached) += original.statesStored > 0;
        large += original.statesStored >= 1000;
    }
    // Searches that reach their goal part-way through a level count their states in the order of
    // generation, so those have to be among them, not only the stuck ones.
    EXPECT_GE(reached, 20);
    EXPECT_GE(stuck, 20);
    EXPECT_GE(large, 3);
}

// Searches large enough for the reference to store tens of thousands of states, and for the fast
// search several growths of its table, compared state by state (a few seconds; too slow for the
// sanitizer builds).
TEST(SolverEquivalence, LargeStuckSearchesMatchTheReference) {
    if (SLOW_BUILD) GTEST_SKIP() << "the reference takes minutes here";
    CorpusOptions options = corpusOptions();
    options.endgameDeals.clear();
    StateSearch fast(size_t(2) << 20);  // ends the larger ones early
    int compared = 0;
    for (const CorpusPosition& p : buildSearchCorpus(options)) {
        // The fast search stores some ten to twenty times fewer states than the reference here.
        if (fast.run(p.copy, p.goal, 1e9) != 1) continue;
        if (fast.stats().statesStored < 1500 || fast.stats().statesStored > 3500) continue;
        const ReferenceResult ref = referenceSearch(p.copy, p.goal, 1e9, 40000);
        if (!ref.finished() || ref.statesStored < 20000) continue;
        ASSERT_EQ(ref.verdict, 1) << p.describe();
        expectSameSearch(fast, ref, p);
        if (HasFatalFailure()) return;
        if (++compared == 2) break;
    }
    EXPECT_EQ(compared, 2);
}

}  // namespace
