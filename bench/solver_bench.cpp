// SPDX-License-Identifier: GPL-3.0-or-later
// The winnability solver over the game's own shuffles from fixed seeds, one mode after another on
// one core: how many deals it decides within a second, the share it wins with its 95 % interval,
// how long a deal takes (mean, median, 99th percentile, slowest) and the most memory it held.
// Figures only; nothing passes or fails.
//
//   solver_bench [deals per mode] [seconds per deal]
//       default 1000 deals of each of the four modes, each given up to 60 s so that every deal is
//       decided; the run takes some minutes
//   solver_bench --long [deals]
//       Klondike Draw Three alone, default 10,000 deals, for a share to set beside published ones
//   TARVO_SOLVER_BENCH_MODES=KD3,TD1 ...  only those modes (K/T, D1/D3)
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/deal_solver.h"
#include "tests/support/percentile.h"

namespace {

struct Mode {
    const char* name;
    const char* code;
    bool thoughtful, drawOne;
    uint64_t seed;  // the game's generator as the bench seeds it for this mode
};
constexpr Mode MODES[] = {
    {"Klondike Draw One", "KD1", false, true, 1001},
    {"Klondike Draw Three", "KD3", false, false, 1003},
    {"Thoughtful Draw One", "TD1", true, true, 2001},
    {"Thoughtful Draw Three", "TD3", true, false, 2003},
};

// Wilson's interval for a share of k in n at 95 %.
void interval(int k, int n, double& low, double& high) {
    const double z = 1.959964, p = double(k) / n, d = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / d;
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / d;
    low = centre - half;
    high = centre + half;
}

double peakResidentMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void runMode(const Mode& m, int deals, double budget) {
    ShuffleGenerator generator(m.seed);
    SolveLimits limits;
    limits.seconds = budget;
    int won = 0, lost = 0, within = 0;
    std::vector<double> times;
    size_t peak = 0;
    uint64_t states = 0;
    for (int i = 0; i < deals; ++i) {
        const TablePosition deal = dealFromGenerator(generator, m.thoughtful, m.drawOne);
        const SolveResult r = solvePosition(deal, limits);
        won += r.verdict == Verdict::Winnable;
        lost += r.verdict == Verdict::NotWinnable;
        within += r.verdict != Verdict::Unknown && r.seconds <= 1.0;
        times.push_back(r.seconds);
        peak = std::max(peak, r.peakBytes);
        states += r.states;
        if (std::getenv("TARVO_SOLVER_BENCH_VERBOSE"))
            std::fprintf(stderr, "%s %d: %s %.3f s %llu states\n", m.code, i,
                         r.verdict == Verdict::Winnable ? "won" : r.verdict == Verdict::NotWinnable ? "lost" : "unknown",
                         r.seconds, (unsigned long long)r.states);
    }
    double mean = 0;
    for (double t : times) mean += t;
    mean /= deals;
    double low, high;
    interval(won, deals, low, high);
    std::printf("%s: decided within 1 s: %.1f %%, winnable: %.1f %% (95 %% interval %.1f-%.1f %%), "
                "not winnable %.1f %%, undecided %d; mean %.1f ms, median %.1f ms, 99th percentile %.0f ms, "
                "slowest %.2f s; %.0f states a deal; peak memory %.0f MiB (search), %.0f MiB (process)\n",
                m.name, 100.0 * within / deals, 100.0 * won / deals, 100 * low, 100 * high, 100.0 * lost / deals,
                deals - won - lost, mean * 1e3, percentile(times, 0.5) * 1e3, percentile(times, 0.99) * 1e3,
                *std::max_element(times.begin(), times.end()), double(states) / deals, double(peak) / (1 << 20),
                peakResidentMiB());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const bool longRun = argc > 1 && std::strcmp(argv[1], "--long") == 0;
    const int first = longRun ? 2 : 1;
    const int deals = argc > first ? std::max(1, std::atoi(argv[first])) : longRun ? 10000 : 1000;
    const double budget = argc > first + 1 ? std::atof(argv[first + 1]) : 60;
    const char* only = std::getenv("TARVO_SOLVER_BENCH_MODES");
    std::printf("%d deals a mode from fixed seeds, up to %.0f s each, one core\n", deals, budget);
    for (const Mode& m : MODES) {
        if (longRun && std::strcmp(m.code, "KD3") != 0) continue;
        if (only && !std::strstr(only, m.code)) continue;
        runMode(m, deals, budget);
    }
    return 0;
}
