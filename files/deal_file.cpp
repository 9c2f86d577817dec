// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/deal_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "engine/card_table.h"
#include "engine/deal.h"
#include "platform/file_io.h"
#include "files/file_formats.h"
#include "files/stored_file.h"

namespace {

// The last deal could not be stored: the file on disk (if any) belongs to an older game.
bool dealFileStale = false;

// Makes sure no older deal can be replayed after the current one failed to be stored.
void discardStaleDealFile(const std::string& path) {
    dealFileStale = true;
    // The folder refuses the removal; an emptied file reads as missing too. Only the file itself:
    // never what a link in its place points to.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) plat::emptyRegularFile(path);
}

}  // namespace

std::string dealFilePath() { return storedFilePath("solr.dat"); }

bool writeDealFile() {
    const std::vector<uint8_t> bytes = encodeDealFile(cardTable);
    if (writeStoredFile("solr.dat", bytes.data(), bytes.size())) {
        dealFileStale = false;
        return true;
    }
    discardStaleDealFile(dealFilePath());
    return false;
}

void readDealFile() {
    // One byte more than a deal, so a longer file is told apart from a whole one.
    plat::FileRead read;
    if (!dealFileStale) read = plat::readFileBounded(dealFilePath(), DEAL_FILE_SIZE + 1);
    // Only a whole pack, as the shuffle left it, is dealt again.
    if (!read || !decodeDealFile(read.bytes.data(), read.bytes.size(), cardTable)) shuffleDeck();
}

void resetDealFileState() { dealFileStale = false; }
