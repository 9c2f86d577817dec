// The fast search is the described search, only faster: on a corpus of played-forward positions
// it gives the reference's verdict, stores the same number of states at every level and, where it
// ends stuck, the same states in the same order.
#include <gtest/gtest.h>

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

// Fast and reference agree on verdict, end, states per level and, for a stuck search, every state
// in the order stored.
void expectSameSearch(StateSearch& fast, const ReferenceResult& ref, const CorpusPosition& p) {
    ASSERT_EQ(fast.stats().end, ref.end) << p.describe();
    ASSERT_EQ(fast.stats().levelSizes, ref.levelSizes) << p.describe();
    ASSERT_EQ(fast.stats().statesStored, ref.statesStored) << p.describe();
    for (uint32_t i = 0; i < ref.states.size(); ++i)
        ASSERT_EQ(fast.storedState(i), ref.states[i]) << p.describe() << ", state " << i;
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
    }
    EXPECT_GE(autoPlayed.size(), size_t(AUTOPLAY_DEALS) / 2);
    EXPECT_GE(stuckEndgameDeals.size(), SLOW_BUILD ? 4u : STUCK_ENDGAME_DEALS.size());
    // The comparison has to have met every kind of search, not only the easy ones.
    EXPECT_GE(compared, corpus.size() * 3 / 4);
    EXPECT_TRUE(deep) << "no search with many levels";
    for (const char* variant : {"Klondike", "Thoughtful"}) {
        for (const char* mode : {" Draw One", " Draw Three"})
            for (const char* verdict : {" stuck", " not stuck"})
                EXPECT_TRUE(kinds.count(variant + std::string(mode) + verdict)) << variant << mode << verdict;
        EXPECT_TRUE(kinds.count(variant + std::string(" endgame stuck"))) << variant;
    }
    EXPECT_TRUE(kinds.count("Klondike endgame not stuck") || kinds.count("Thoughtful endgame not stuck"));
}

// Searches large enough to use more than one chunk of keys and several growths of the table,
// compared state by state with the reference (a few seconds; too slow for the sanitizer builds).
TEST(SolverEquivalence, LargeStuckSearchesMatchTheReference) {
    if (SLOW_BUILD) GTEST_SKIP() << "the reference takes minutes here";
    CorpusOptions options = corpusOptions();
    options.endgameDeals.clear();
    StateSearch fast(size_t(2) << 20);  // ends the larger ones early: the reference slows with the square
    int compared = 0;
    for (const CorpusPosition& p : buildSearchCorpus(options)) {
        if (fast.run(p.copy, p.goal, 1e9) != 1) continue;
        if (fast.stats().statesStored < 20000 || fast.stats().statesStored > 45000) continue;
        const ReferenceResult ref = referenceSearch(p.copy, p.goal, 1e9);
        ASSERT_EQ(ref.verdict, 1) << p.describe();
        expectSameSearch(fast, ref, p);
        if (HasFatalFailure()) return;
        if (++compared == 2) break;
    }
    EXPECT_EQ(compared, 2);
}

}  // namespace
