// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one pseudo-random generator, seeded from the clock at start-up. The shuffle and the
// win celebration draw from it.
#include <cstdint>
#include <functional>
#include <random>

void randomize();                 // seeds from the clock (start-up)
void randomSeed(uint64_t seed);   // a fixed seed (tests)
// The generator's state, copied: what it will draw next ("Winnable deals only" looks ahead on a copy).
std::mt19937_64 randomState();
void setRandomState(const std::mt19937_64& state);
// A uniform integer in 0..n-1, without modulo bias; 0 when n < 1.
int Random(int n);
// Tests: every Random(n) is answered by the seam instead of the generator (nullptr restores it).
void setRandomSeam(std::function<int(int)> seam);
// Start values: no seam (the generator keeps its seed; randomize seeds it at start-up).
void resetRandomState();
