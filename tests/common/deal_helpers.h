// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the deal's tests: deal files made by hand, where every face lies, and a counted generator.
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/card_table.h"
#include "engine/random.h"

namespace dealtest {

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The deal file of a pack lying in the given face order, as the shuffle leaves it.
inline std::vector<uint8_t> dealFileOf(const std::vector<int>& faces) {
    std::vector<uint8_t> bytes;
    for (int f : faces) {
        const uint8_t rec[6] = {uint8_t(f), uint8_t((f - 1) % 13 + 1), uint8_t((f - 1) / 13), 0, uint8_t(f - 1), 0};
        bytes.insert(bytes.end(), rec, rec + 6);
    }
    return bytes;
}

inline std::vector<int> reversedPack() {
    std::vector<int> faces;
    for (int f = 52; f >= 1; --f) faces.push_back(f);
    return faces;
}

// Where every face lies: pile and position.
inline std::map<int, std::pair<int, int>> placesOfFaces() {
    std::map<int, std::pair<int, int>> at;
    for (int p = 0; p < PILE_COUNT; ++p)
        for (int i = 1; i <= pileCount[p]; ++i) at[cardTable[piles[p][i]].face] = {p, i};
    return at;
}

// Counts how often the generator is asked, answering from a generator of its own.
struct RandomCounter {
    int calls = 0;
    std::mt19937 own{99};
    RandomCounter() {
        setRandomSeam([this](int n) {
            ++calls;
            return std::uniform_int_distribution<int>(0, n - 1)(own);
        });
    }
    ~RandomCounter() { setRandomSeam(nullptr); }
};

}  // namespace dealtest
