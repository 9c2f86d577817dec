#include "shell/deal_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "engine/card_table.h"
#include "engine/deal.h"
#include "platform/file_io.h"
#include "shell/startup.h"

namespace {

// The last deal could not be stored: the file on disk (if any) belongs to an older game.
bool dealFileStale = false;

// Makes sure no older deal can be replayed after the current one failed to be stored.
void discardStaleDealFile(const std::string& path) {
    dealFileStale = true;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        // The folder refuses the removal; an emptied file reads as missing too.
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
}

// A stored deal is trusted only as the shuffle left it: a whole pack, face down in the stock, each
// record with the layer of its face.
bool isWholePack(const uint8_t* bytes) {
    bool seen[53] = {};
    for (int c = 0; c < 52; ++c) {
        const uint8_t* r = bytes + 6 * c;
        const int face = r[0];
        if (face < 1 || face > 52 || seen[face]) return false;
        seen[face] = true;
        if (r[1] != (face - 1) % 13 + 1 || r[2] != (face - 1) / 13 || r[3] != 0 || r[4] != face - 1 ||
            r[5] != STOCK)
            return false;
    }
    return true;
}

}  // namespace

std::string dealFilePath() { return dataFolder + "solr.dat"; }

bool writeDealFile() {
    uint8_t bytes[DEAL_FILE_SIZE];
    for (int c = 1; c <= 52; ++c) {
        const Card& k = cardTable[c];
        uint8_t* r = bytes + 6 * (c - 1);
        r[0] = k.face;
        r[1] = k.rank;
        r[2] = k.suit;
        r[3] = k.faceDown ? 0 : 1;
        r[4] = k.layer;
        r[5] = k.pile;
    }
    const std::string path = dealFilePath();
    const int err = plat::writeFileAtomically(path, bytes, sizeof bytes);
    if (err == 0) {
        dealFileStale = false;
        return true;
    }
    discardStaleDealFile(path);
    errorBox("Cannot write " + path + ": " + plat::systemErrorText(err));
    return false;
}

void readDealFile() {
    // One byte more than a deal, so a longer file is told apart from a whole one.
    const auto bytes = dealFileStale ? std::nullopt : plat::readFileBounded(dealFilePath(), DEAL_FILE_SIZE + 1);
    if (!bytes || bytes->size() != DEAL_FILE_SIZE || !isWholePack(bytes->data())) {
        shuffleDeck();
        return;
    }
    for (int c = 1; c <= 52; ++c) {
        const uint8_t* r = bytes->data() + 6 * (c - 1);
        cardTable[c] = Card{r[0], r[1], r[2], uint8_t(r[3] == 0 ? 1 : 0), r[4], r[5]};
    }
}

void resetDealFileState() { dealFileStale = false; }
