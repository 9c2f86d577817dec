// SPDX-License-Identifier: GPL-3.0-or-later
// The winnability solver over the game's own shuffles from a fixed seed, one mode after another on
// one core: how many deals it decides within a second, the share it wins with its 95 % interval,
// how long a deal takes (mean, median, 99th percentile, slowest) and the most memory it held; then
// whether the freer modes win every shuffle the others win, and how long the next winnable shuffle
// takes to find from random points of the generator's sequence, as "Winnable deals only" looks for
// it. Figures only; nothing passes or fails.
//
// Times are the processor time of the bench's thread, and each deal's budget is a number of
// positions, not seconds: the verdicts and the times then do not depend on what else the machine
// runs meanwhile (the game itself gives the solver wall-clock seconds).
//
//   solver_bench [deals per mode] [million positions per search]
//       default 1000 deals of each of the four modes, each search given up to 3 million positions
//       (some 5 s); about an hour
//   solver_bench --long [deals] [million positions per search]
//       Klondike Draw Three alone, default 10,000 deals, for a share to set beside the published
//       ones; some hours
//   TARVO_SOLVER_BENCH_MODES=KD3,TD1 ...  only those modes (K or T, D1 or D3)
//   TARVO_SOLVER_BENCH_VERDICTS=file ...  each deal's verdict written to the file, a line
//       "mode deal verdict positions milliseconds", to set two builds of the solver side by side
//   TARVO_SOLVER_BENCH_SLOW=ms ...  each deal that takes longer named on the standard error
//   TARVO_SOLVER_BENCH_DEALS=4,36 ...  only those deals of each mode (counted from 0), to look into them
//   TARVO_SOLVER_BENCH_QUICK=1 ...  the deals only, without the look for the next winnable shuffle
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/deal_solver.h"
#include "tests/support/percentile.h"

namespace {

struct Mode {
    const char* name;
    const char* code;
    bool thoughtful, drawOne;
};
constexpr Mode MODES[] = {
    {"Klondike Draw One", "KD1", false, true},
    {"Klondike Draw Three", "KD3", false, false},
    {"Thoughtful Draw One", "TD1", true, true},
    {"Thoughtful Draw Three", "TD3", true, false},
};
enum { KD1, KD3, TD1, TD3 };

// Every mode deals the same shuffles: the game's generator seeded with this, then one New game
// after another, so the modes can be set side by side deal by deal.
constexpr uint64_t SEED = 20240601;

// "Winnable deals only" gives each shuffle a second and looks this many times in the bench.
constexpr double OPTION_SECONDS = 1.0;
constexpr int MODE_CHANGES = 200;

// Wilson's interval for a share of k in n at 95 %.
void interval(int k, int n, double& low, double& high) {
    const double z = 1.959964, p = double(k) / n, d = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / d;
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / d;
    low = centre - half;
    high = centre + half;
}

// Processor time of this thread, in seconds.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double peakResidentMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

const char* verdictName(Verdict v) {
    return v == Verdict::Winnable ? "winnable" : v == Verdict::NotWinnable ? "lost" : "undecided";
}

std::vector<Verdict> runMode(const Mode& m, int deals, double millions, bool progress, std::FILE* verdictFile) {
    const char* slowEnv = std::getenv("TARVO_SOLVER_BENCH_SLOW");
    const double slow = slowEnv ? std::atof(slowEnv) / 1e3 : -1;
    const char* dealsEnv = std::getenv("TARVO_SOLVER_BENCH_DEALS");
    std::vector<bool> picked(size_t(deals), dealsEnv == nullptr);
    for (const char* p = dealsEnv; p && *p;) {
        char* end = nullptr;
        const long i = std::strtol(p, &end, 10);
        if (end == p) break;
        if (i >= 0 && i < deals) picked[size_t(i)] = true;
        p = *end ? end + 1 : end;
    }
    ShuffleGenerator generator(SEED);
    SolveLimits limits;
    limits.seconds = 1e9;
    limits.maxStates = size_t(millions * 1e6);
    std::vector<Verdict> verdicts;
    std::vector<double> times;
    int won = 0, lost = 0, within = 0;
    size_t peak = 0;
    for (int i = 0; i < deals; ++i) {
        const TablePosition deal = dealFromGenerator(generator, m.thoughtful, m.drawOne);
        if (!picked[size_t(i)]) {
            verdicts.push_back(Verdict::Unknown);  // not looked at: compared with nothing
            continue;
        }
        const double t0 = cpuSeconds();
        const SolveResult r = solvePosition(deal, limits);
        const double seconds = cpuSeconds() - t0;
        verdicts.push_back(r.verdict);
        won += r.verdict == Verdict::Winnable;
        lost += r.verdict == Verdict::NotWinnable;
        within += r.verdict != Verdict::Unknown && seconds <= 1.0;
        times.push_back(seconds);
        if (verdictFile)
            std::fprintf(verdictFile, "%s %d %s %llu %.1f\n", m.code, i, verdictName(r.verdict),
                         (unsigned long long)r.states, seconds * 1e3);
        if (slow >= 0 && seconds > slow)
            std::fprintf(stderr, "%s deal %d: %s, %llu positions, %.0f ms\n", m.code, i, verdictName(r.verdict),
                         (unsigned long long)r.states, seconds * 1e3);
        peak = std::max(peak, r.peakBytes);
        if (progress && (i + 1) % 500 == 0)
            std::fprintf(stderr, "%s: %d deals, %d won, %d lost\n", m.name, i + 1, won, lost);
    }
    if (times.empty()) return verdicts;
    deals = int(times.size());
    double mean = 0;
    for (double t : times) mean += t;
    mean /= deals;
    double low, high;
    interval(won, deals, low, high);
    std::printf("%s: decided within 1 s: %.1f %%; winnable: %.1f %% (95 %% interval %.1f-%.1f %%); "
                "not winnable %.1f %%, undecided %d of %d (after %.0f million positions); "
                "mean %.1f ms, median %.1f ms, 99th percentile %.0f ms, slowest %.2f s; "
                "peak memory %.0f MiB (search), %.0f MiB (process)\n",
                m.name, 100.0 * within / deals, 100.0 * won / deals, 100 * low, 100 * high, 100.0 * lost / deals,
                deals - won - lost, deals, millions, mean * 1e3, percentile(times, 0.5) * 1e3,
                percentile(times, 0.99) * 1e3, *std::max_element(times.begin(), times.end()),
                double(peak) / (1 << 20), peakResidentMiB());
    std::fflush(stdout);
    return verdicts;
}

// Draw One plays every line of Draw Three and Thoughtful every line of Klondike: where the one
// wins a shuffle the other must not lose it.
void compare(const std::vector<Verdict>* v, int lesser, int greater) {
    if (v[lesser].empty() || v[greater].empty()) return;
    int both = 0, wrong = 0;
    for (size_t i = 0; i < v[lesser].size(); ++i) {
        if (v[lesser][i] != Verdict::Winnable || v[greater][i] == Verdict::Unknown) continue;
        ++both;
        wrong += v[greater][i] == Verdict::NotWinnable;
    }
    std::printf("%s wins what %s wins: %d of %d shuffles%s\n", MODES[greater].name, MODES[lesser].name, both - wrong,
                both, wrong ? "  <-- a fault" : "");
}

// From random points of the generator's sequence, as after a mode change: the time until the next
// shuffle the solver wins is found.
void nextWinnable(const Mode& m) {
    std::vector<double> times;
    int none = 0;
    std::mt19937_64 points(SEED + 1);
    SolveLimits limits;
    limits.seconds = OPTION_SECONDS;
    for (int i = 0; i < MODE_CHANGES; ++i) {
        const double t0 = cpuSeconds();
        const WinnableDeal d = nextWinnableDeal(ShuffleGenerator(points()), m.thoughtful, m.drawOne, limits);
        times.push_back(cpuSeconds() - t0);
        none += !d.found;
    }
    std::printf("next winnable shuffle, %s: median %.1f ms, worst %.0f ms over %d looks (%.0f s of wall clock a "
                "shuffle)%s\n",
                m.name, percentile(times, 0.5) * 1e3, *std::max_element(times.begin(), times.end()) * 1e3,
                MODE_CHANGES, OPTION_SECONDS, none ? ", some found none" : "");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const bool longRun = argc > 1 && std::strcmp(argv[1], "--long") == 0;
    const int first = longRun ? 2 : 1;
    const int deals = argc > first ? std::max(1, std::atoi(argv[first])) : longRun ? 10000 : 1000;
    const double millions = argc > first + 1 ? std::atof(argv[first + 1]) : 3;
    const char* only = std::getenv("TARVO_SOLVER_BENCH_MODES");
    std::printf("%d shuffles a mode from seed %llu, up to %.1f million positions a search, one core; processor "
                "time\n",
                deals, (unsigned long long)SEED, millions);
    if (longRun) {
        runMode(MODES[KD3], deals, millions, true, nullptr);
        std::printf("published, Klondike with every card known, any passes, cards back from the foundations: "
                    "81.96 %% +- 0.05 %%; 81.945 %% +- 0.084 %%\n");
        return 0;
    }
    const char* verdictPath = std::getenv("TARVO_SOLVER_BENCH_VERDICTS");
    std::FILE* verdictFile = verdictPath ? std::fopen(verdictPath, "w") : nullptr;
    if (verdictPath && !verdictFile) std::fprintf(stderr, "cannot write %s\n", verdictPath);
    std::vector<Verdict> verdicts[4];
    for (int m = 0; m < 4; ++m)
        if (!only || std::strstr(only, MODES[m].code))
            verdicts[m] = runMode(MODES[m], deals, millions, false, verdictFile);
    if (verdictFile) std::fclose(verdictFile);
    compare(verdicts, KD3, KD1);
    compare(verdicts, KD3, TD3);
    compare(verdicts, KD1, TD1);
    compare(verdicts, TD3, TD1);
    if (std::getenv("TARVO_SOLVER_BENCH_QUICK")) return 0;
    for (int m = 0; m < 4; ++m)
        if (!only || std::strstr(only, MODES[m].code)) nextWinnable(MODES[m]);
    return 0;
}
