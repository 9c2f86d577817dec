// SPDX-License-Identifier: GPL-3.0-or-later
// The move-availability search beside the plain reference: over a corpus of played-forward
// positions, how many searches each completes within the game's limit, how long a verdict takes,
// how fast states are stored, how much memory the store takes, and how much faster the fast search
// is, and how soon a pause takes hold in the largest searches. Figures only; nothing passes or fails.
//
//   search_bench [deals] [reference seconds]
//       default 50 deals (about 1800 positions, and as many again played with auto-play's habits)
//       and 200 s for the reference's large searches; the full run takes some minutes
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/worker.h"

#include "engine/solver_search.h"
#include "tests/support/reference_solver.h"
#include "tests/support/percentile.h"
#include "tests/support/search_corpus.h"

namespace {

// The reference is run on every REFERENCE_STRIDE-th position, then, while REFERENCE_BUDGET seconds
// last, on the positions whose fast search stores at least LARGE_FAST states (the fast search stores
// one state for every order of the columns and foundations, some ten to twenty times fewer than the
// reference; LARGE_FAST is about where the reference stores LARGE). The reference stops after
// REFERENCE_CAP states: it stores about 40,000 states in 2.3 s and slows with the square of the
// count, so larger searches cannot complete within the limit and would take minutes each to find
// out. Not where the fast search found no verdict.
constexpr int REFERENCE_STRIDE = 4;
constexpr uint64_t LARGE = 20000;
constexpr uint64_t LARGE_FAST = 1500;
constexpr uint64_t REFERENCE_CAP = 80000;
double referenceBudget = 200;

struct Run {
    bool done = false;      // goal reached or stuck: a verdict within the limit
    SearchEnd end = SearchEnd::GoalReached;
    uint64_t states = 0;
    double seconds = 0;
};

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool complete(SearchEnd e) { return e == SearchEnd::GoalReached || e == SearchEnd::Stuck; }

void printTimes(const char* who, const std::vector<double>& t) {
    std::printf("  %-34s median %9.3f ms   99th percentile %9.1f ms   (%zu searches)\n", who,
                percentile(t, 0.5) * 1e3, percentile(t, 0.99) * 1e3, t.size());
}

}  // namespace

int main(int argc, char** argv) {
    CorpusOptions options;
    options.deals = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    options.autoPlayDeals = options.deals;
    if (argc > 2) referenceBudget = std::atof(argv[2]);
    const double started = now();
    const std::vector<CorpusPosition> corpus = buildSearchCorpus(options);
    const size_t n = corpus.size();

    std::vector<Run> fast(n), ref(n);
    std::vector<bool> refRun(n, false);
    StateSearch search;
    size_t peak = 0, dived = 0;
    for (size_t i = 0; i < n; ++i) {
        const CorpusPosition& p = corpus[i];
        const double t0 = now();
        search.run(p.copy, p.goal, p.limitSeconds());
        fast[i].seconds = now() - t0;
        fast[i].end = search.stats().end;
        fast[i].done = complete(fast[i].end);
        fast[i].states = search.stats().statesStored;
        dived += search.stats().foundByDive;
        peak = std::max(peak, search.stats().peakBytes);
    }
    search.clear();
    const double fastWall = now() - started;

    size_t refSkipped = 0, largeLeft = 0;
    const double refStarted = now();
    auto runReference = [&](size_t i) {
        const CorpusPosition& p = corpus[i];
        const double t0 = now();
        const ReferenceResult r = referenceSearch(p.copy, p.goal, p.limitSeconds(), REFERENCE_CAP);
        ref[i].seconds = now() - t0;
        ref[i].end = r.end;
        ref[i].done = r.finished();
        ref[i].states = r.statesStored;
        refRun[i] = true;
    };
    auto withinCap = [&](size_t i) { return fast[i].done; };
    for (size_t i = 0; i < n; i += REFERENCE_STRIDE) {
        if (withinCap(i)) runReference(i);
        else ++refSkipped;
    }
    for (size_t i = 0; i < n; ++i) {
        if (refRun[i] || fast[i].states < LARGE_FAST || !withinCap(i)) continue;
        if (now() - refStarted < referenceBudget) runReference(i);
        else ++largeLeft;
    }

    // Figures.
    size_t fastDone = 0, fastMemory = 0, fastTime = 0, refRuns = 0, refDone = 0, sampleRuns = 0, sampleDone = 0;
    uint64_t fastStates = 0, bigStates = 0, refMaxStates = 0;
    double fastSeconds = 0, bigSeconds = 0;
    std::vector<double> fastTimes, refTimes, fastOnRefTimes;
    double bothFast = 0, bothRef = 0, bigFast = 0, bigRef = 0;
    size_t both = 0, bigBoth = 0;
    double worstBigRatio = 1e300;
    for (size_t i = 0; i < n; ++i) {
        fastDone += fast[i].done;
        fastMemory += fast[i].end == SearchEnd::MemoryLimit;
        fastTime += fast[i].end == SearchEnd::TimeLimit;
        fastStates += fast[i].states;
        fastSeconds += fast[i].seconds;
        if (fast[i].states >= 100000) {
            bigStates += fast[i].states;
            bigSeconds += fast[i].seconds;
        }
        if (fast[i].done) fastTimes.push_back(fast[i].seconds);
        if (!refRun[i]) continue;
        ++refRuns;
        refDone += ref[i].done;
        if (i % REFERENCE_STRIDE == 0) {
            ++sampleRuns;
            sampleDone += ref[i].done;
        }
        if (!ref[i].done) continue;
        refMaxStates = std::max(refMaxStates, ref[i].states);
        refTimes.push_back(ref[i].seconds);
        fastOnRefTimes.push_back(fast[i].seconds);
        if (!fast[i].done) continue;
        ++both;
        bothFast += fast[i].seconds;
        bothRef += ref[i].seconds;
        if (ref[i].states >= LARGE) {
            ++bigBoth;
            bigFast += fast[i].seconds;
            bigRef += ref[i].seconds;
            worstBigRatio = std::min(worstBigRatio, ref[i].seconds / fast[i].seconds);
        }
    }
    const size_t sampleTotal = (n + REFERENCE_STRIDE - 1) / REFERENCE_STRIDE;

    std::printf("Move-availability search: fast store beside the plain reference\n");
    std::printf("positions searched: %zu (%d deals; fast search on all, %.0f s)\n", n, options.deals, fastWall);
    std::printf("completed within the limit (6.88 s waste card, 6.77 s endgame):\n");
    std::printf("  fast:      %zu of %zu (%.2f%%); memory bound %zu, time limit %zu\n", fastDone, n,
                100.0 * double(fastDone) / double(n), fastMemory, fastTime);
    std::printf("             %zu endgames won by the dive, before any level\n", dived);
    std::printf("  reference: %zu of %zu, every %dth position (%zu of them not run: the fast search found no\n"
                "             verdict; the reference stops after %llu states, far past what it does within the limit)\n",
                sampleDone, sampleTotal, REFERENCE_STRIDE, refSkipped, (unsigned long long)REFERENCE_CAP);
    std::printf("             %zu of %zu run in all, adding searches of %llu+ fast states (%zu left for time)\n",
                refDone, refRuns, (unsigned long long)LARGE_FAST, largeLeft);
    std::printf("time to verdict (completed searches):\n");
    printTimes("fast, all positions", fastTimes);
    printTimes("fast, where the reference completed", fastOnRefTimes);
    printTimes("reference", refTimes);
    std::printf("new states stored per second (fast): %.2f million overall, %.2f million on searches of 100,000+ states\n",
                double(fastStates) / fastSeconds / 1e6, bigSeconds > 0 ? double(bigStates) / bigSeconds / 1e6 : 0.0);
    std::printf("peak memory of the store: fast %.1f MiB (bound %zu MiB); reference %.1f MiB (largest completed)\n",
                double(peak) / (1 << 20), SEARCH_MEMORY_LIMIT >> 20, double(refMaxStates) * 235 / (1 << 20));
    // Pause: the largest searches again on a worker, paused by another thread every few
    // milliseconds; how long from the pause until the worker is held.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return fast[a].states > fast[b].states; });
    std::vector<double> holds;
    for (size_t k = 0; k < std::min<size_t>(3, n); ++k) {
        const CorpusPosition& p = corpus[order[k]];
        StateSearch paused;
        plat::Worker worker;
        std::atomic<bool> done{false};
        worker.start([&](plat::Worker& w) {
            paused.run(p.copy, p.goal, p.limitSeconds(), &w);
            paused.clear(&w);
            done = true;
        });
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            const double t0 = now();
            worker.suspend();
            while (!worker.held() && !done) std::this_thread::yield();
            if (worker.held()) holds.push_back(now() - t0);
            worker.resume();
        }
        worker.join();
    }
    std::printf("pause taking hold (the %zu largest searches, %zu pauses): median %.3f ms, 99th percentile %.3f ms, "
                "longest %.3f ms\n",
                std::min<size_t>(3, n), holds.size(), percentile(holds, 0.5) * 1e3, percentile(holds, 0.99) * 1e3,
                percentile(holds, 1.0) * 1e3);
    std::printf("whole run: %.0f s\n", now() - started);
    std::printf("speed ratio fast/reference: %.0fx on the %zu searches both complete; %.0fx on the %zu storing "
                "%llu+ states (slowest of them %.0fx)\n",
                bothFast > 0 ? bothRef / bothFast : 0.0, both, bigFast > 0 ? bigRef / bigFast : 0.0, bigBoth,
                (unsigned long long)LARGE, bigBoth ? worstBigRatio : 0.0);
    return 0;
}
