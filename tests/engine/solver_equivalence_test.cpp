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
constexpr size_t REFERENCE_STATES = 5000;
#else  // debug and sanitizer builds run many times slower
constexpr int DEALS = 12;
constexpr size_t REFERENCE_STATES = 1000;
#endif

std::string kindOf(const CorpusPosition& p, int verdict) {
    return std::string(p.thoughtful ? "Thoughtful" : "Klondike") +
           (p.goal == SearchGoal::Endgame ? " endgame" : p.drawOne ? " Draw One" : " Draw Three") +
           (verdict ? " stuck" : " not stuck");
}

TEST(SolverEquivalence, FastSearchMatchesTheReferenceOnTheCorpus) {
    CorpusOptions options;
    options.deals = DEALS;
    options.extraDeals = {14, 145, 152, 185};  // these run into small stuck endgames
    const std::vector<CorpusPosition> corpus = buildSearchCorpus(options);
    StateSearch fast;
    size_t compared = 0;
    bool deep = false;
    std::set<std::string> kinds;
    for (const CorpusPosition& p : corpus) {
        const ReferenceResult ref = referenceSearch(p.copy, p.goal, 1e9, REFERENCE_STATES);
        if (!ref.finished()) continue;
        const int verdict = fast.run(p.copy, p.goal, 1e9);
        ASSERT_EQ(verdict, ref.verdict) << p.describe();
        ASSERT_EQ(fast.stats().end, ref.end) << p.describe();
        ASSERT_EQ(fast.stats().levelSizes, ref.levelSizes) << p.describe();
        ASSERT_EQ(fast.stats().statesStored, ref.statesStored) << p.describe();
        // A stuck search keeps its states: the same ones, stored in the same order.
        for (uint32_t i = 0; i < ref.states.size(); ++i)
            ASSERT_EQ(fast.storedState(i), ref.states[i]) << p.describe() << ", state " << i;
        ++compared;
        kinds.insert(kindOf(p, verdict));
        deep = deep || (ref.levelSizes.size() >= 12 && ref.statesStored >= 500);
    }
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

}  // namespace
