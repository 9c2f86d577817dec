// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937_64 generator;
std::function<int(int)> seam;
}  // namespace

void randomize() {
    using namespace std::chrono;
    // Wall clock and monotonic clock together, so two starts in the same second still differ.
    const auto wall = uint64_t(system_clock::now().time_since_epoch().count());
    const auto mono = uint64_t(steady_clock::now().time_since_epoch().count());
    std::seed_seq seq{uint32_t(wall), uint32_t(wall >> 32), uint32_t(mono), uint32_t(mono >> 32)};
    generator.seed(seq);
}

void randomSeed(uint64_t seed) { generator.seed(seed); }
std::mt19937_64 randomState() { return generator; }
void setRandomState(const std::mt19937_64& state) { generator = state; }

int Random(int n) {
    if (seam) return seam(n);
    if (n < 1) return 0;
    // uniform_int_distribution rejects out-of-range draws, so every value is equally likely.
    return std::uniform_int_distribution<int>(0, n - 1)(generator);
}

void setRandomSeam(std::function<int(int)> s) { seam = std::move(s); }

void resetRandomState() { seam = nullptr; }
