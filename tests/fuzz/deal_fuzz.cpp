// SPDX-License-Identifier: GPL-3.0-or-later
// "solr.dat": a pack is taken only when it is a whole pack as the shuffle leaves it.
#include <cstdlib>

#include "files/file_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Card cards[53] = {};
    if (!decodeDealFile(data, size, cards)) return 0;
    bool face[53] = {};
    for (int c = 1; c <= 52; ++c) {
        const Card& k = cards[c];
        if (k.face < 1 || k.face > 52 || face[k.face] || !k.faceDown || k.pile != STOCK) std::abort();
        face[k.face] = true;
    }
    if (encodeDealFile(cards) != std::vector<uint8_t>(data, data + size)) std::abort();
    return 0;
}
