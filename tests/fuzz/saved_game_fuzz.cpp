// SPDX-License-Identifier: GPL-3.0-or-later
// "sol.gam": a game is taken only when it is one whole, consistent game (checked here again on its
// own terms), and a game taken is the file's bytes exactly.
#include <cstdlib>

#include "files/file_formats.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SavedGame g;
    if (!decodeSavedGame(data, size, g)) return 0;
    check(size == SAVED_GAME_SIZE);
    int where[53] = {};
    int total = 0;
    for (int p = 0; p < PILE_COUNT; ++p) {
        check(g.pileCount[p] <= 52);
        for (int i = 1; i <= g.pileCount[p]; ++i) {
            const int c = g.piles[p][i];
            check(c >= 1 && c <= 52 && where[c] == 0 && g.cards[c].pile == p);
            where[c] = p + 1;
            ++total;
        }
    }
    check(total == 52);
    bool face[53] = {}, layer[52] = {};
    for (int c = 1; c <= 52; ++c) {
        const Card& k = g.cards[c];
        check(k.face >= 1 && k.face <= 52 && !face[k.face] && k.layer < 52 && !layer[k.layer]);
        check(k.rank == (k.face - 1) % 13 + 1 && k.suit == (k.face - 1) / 13);
        face[k.face] = layer[k.layer] = true;
    }
    check(g.score >= 0 && g.seconds >= 0 && g.recycles >= 0 && g.bonus >= 0 && g.bonus <= START_WIN_BONUS);
    const std::vector<uint8_t> bytes = encodeSavedGame(g);
    // The face-up byte is read as "not 0", so only its zero-ness must come back.
    for (size_t i = 0; i < size; ++i) check(i < 312 && i % 6 == 3 ? (bytes[i] == 0) == (data[i] == 0) : bytes[i] == data[i]);
    return 0;
}
