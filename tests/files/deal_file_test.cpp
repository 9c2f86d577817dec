// SPDX-License-Identifier: GPL-3.0-or-later
// The deal file: what is stored, what is trusted when read back, and a write that fails.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/rules.h"
#include "files/deal_file.h"
#include "tests/common/deal_helpers.h"
#include "tests/common/game_fixture.h"

using namespace gametest;
using namespace dealtest;

// ---------------------------------------------------------------------------------------------
// Deal file

TEST_F(GameTest, DealFileHoldsTheShuffledPackByteForByte) {
    newGame();
    const std::vector<uint8_t> bytes = readBytes(dealFilePath());
    ASSERT_EQ(bytes.size(), 312u);
    std::vector<int> faces;
    for (int c = 1; c <= 52; ++c) faces.push_back(cardTable[c].face);
    EXPECT_EQ(bytes, dealFileOf(faces));
    // Written through a temporary file that does not stay behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    // Byte 3 is the inverse of faceDown.
    resetCardTable();
    cardTable[5].faceDown = 0;
    ASSERT_TRUE(writeDealFile());
    const std::vector<uint8_t> again = readBytes(dealFilePath());
    ASSERT_EQ(again.size(), 312u);
    for (int c = 1; c <= 52; ++c) EXPECT_EQ(again[size_t(6 * (c - 1) + 3)], c == 5 ? 1 : 0) << "card " << c;
}

TEST_F(GameTest, AStoredDealIsLoadedWhole) {
    writeBytes(dealFilePath(), dealFileOf(reversedPack()));
    RandomCounter counter;
    readDealFile();
    EXPECT_EQ(counter.calls, 0);
    for (int c = 1; c <= 52; ++c) {
        EXPECT_EQ(cardTable[c].face, 53 - c);
        EXPECT_EQ(cardTable[c].faceDown, 1);
        EXPECT_EQ(cardTable[c].layer, 52 - c);
        EXPECT_EQ(cardTable[c].pile, STOCK);
    }
}

TEST_F(GameTest, ADamagedDealFileIsTreatedAsMissing) {
    struct Case {
        const char* name;
        void (*damage)(std::vector<uint8_t>&);
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"one byte long", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"two equal cards",
         [](std::vector<uint8_t>& b) { std::copy(b.begin(), b.begin() + 6, b.begin() + 6); }},
        {"rank not matching face", [](std::vector<uint8_t>& b) { b[1] = uint8_t(b[1] % 13 + 1); }},
        {"suit not matching face", [](std::vector<uint8_t>& b) { b[2] = uint8_t((b[2] + 1) % 4); }},
        {"face out of range", [](std::vector<uint8_t>& b) { b[0] = 0; }},
        {"face above 52", [](std::vector<uint8_t>& b) { b[6] = 53; }},
        {"wrong layer", [](std::vector<uint8_t>& b) { b[6 * 10 + 4] = uint8_t(b[6 * 10 + 4] ^ 1); }},
        {"not in the stock", [](std::vector<uint8_t>& b) { b[6 * 20 + 5] = COLUMN_1; }},
        {"face up", [](std::vector<uint8_t>& b) { b[6 * 51 + 3] = 1; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::filesystem::remove(dealFilePath());
        std::vector<uint8_t> bytes = dealFileOf(reversedPack());
        if (k.damage) {
            k.damage(bytes);
            writeBytes(dealFilePath(), bytes);
        }
        resetCardTable();
        {
            RandomCounter counter;
            readDealFile();
            EXPECT_GT(counter.calls, 1713);  // a fresh shuffle
        }
        expectConsistentTable();
        int fromFile = 0;
        for (int c = 1; c <= 52; ++c) fromFile += cardTable[c].face == 53 - c;
        EXPECT_LT(fromFile, 52);
        // Nothing is stored: the damaged file (or its absence) stays as it was.
        if (k.damage) {
            EXPECT_EQ(readBytes(dealFilePath()), bytes);
        } else {
            EXPECT_FALSE(std::filesystem::exists(dealFilePath()));
        }
    }
}

TEST_F(GameTest, ReplayWithADamagedFileDealsAFreshPlayablePack) {
    newGame();
    std::vector<uint8_t> bytes = readBytes(dealFilePath());
    bytes[6 * 3] = bytes[6 * 4];  // two cards with one face
    writeBytes(dealFilePath(), bytes);
    replayGame();
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(gameInProgress, 1);
    expectConsistentTable();
    EXPECT_EQ(readBytes(dealFilePath()), bytes);
}

TEST_F(GameTest, AnUnwritableDealFileIsReportedAndTheGameIsStillDealt) {
    struct Case {
        const char* name;
        int error;
        void (*block)(const std::filesystem::path& folder);
    };
    const Case cases[] = {
        // A folder stands where the file must go: the last step, the rename, fails.
        {"file name taken by a folder", EISDIR,
         [](const std::filesystem::path& f) {
             std::filesystem::remove(f / "solr.dat");
             std::filesystem::create_directories(f / "solr.dat" / "inside");
         }},
        {"data folder gone", ENOENT, [](const std::filesystem::path& f) { std::filesystem::remove_all(f); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        restart();
        newGame();  // a good game stored first
        const auto oldDeal = placesOfFaces();

        k.block(folder);
        newGame();
        // With the folder gone the abandoned game's statistics cannot be written either; that has
        // its own box. The deal file's is the one that matters here.
        std::vector<plat::ShownBox> boxes;
        for (const plat::ShownBox& b : plat::shownMessageBoxes())
            if (b.text.find("solr.dat") != std::string::npos) boxes.push_back(b);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, plat::BoxKind::Error);
        EXPECT_EQ(boxes[0].title, "Tarvo Solitaire");
        EXPECT_NE(boxes[0].text.find(std::strerror(k.error)), std::string::npos) << boxes[0].text;
        EXPECT_EQ(busy, 0);
        EXPECT_EQ(gameInProgress, 1);
        expectConsistentTable();
        EXPECT_FALSE(std::filesystem::is_regular_file(dealFilePath()));

        // The game is playable: a stock press draws.
        const int top = topCard(STOCK);
        busy = 1;
        pressCard(top, plat::MouseButton::Left);
        EXPECT_EQ(cardTable[top].faceDown, 0);
        EXPECT_NE(cardTable[top].pile, STOCK);

        // Replay never brings back the older game's deal.
        {
            RandomCounter counter;
            replayGame();
            EXPECT_GT(counter.calls, 1713);
        }
        EXPECT_NE(placesOfFaces(), oldDeal);
        EXPECT_EQ(busy, 0);
        expectConsistentTable();
    }
}

// When the folder refuses both the write and the removal of an older deal, that deal file is
// emptied so no replay deals it; a link in its place is not followed, so the file it points to
// (the player's, anywhere) keeps its contents. Folder permissions bind only without root's
// privileges: a child gives them up to play the player.
TEST_F(GameTest, AStaleDealFileInAFolderThatRefusesRemovalIsEmptiedButNeverThroughALink) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool viaLink;
    } cases[] = {{"the deal file itself", false}, {"a link to another file", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path elsewhere = folder.string() + "-elsewhere";
        writeBytes(elsewhere.string(), dealFileOf(reversedPack()));
        // Files the player (the child) may write: only the folder refuses.
        fs::permissions(elsewhere, fs::perms(0666));
        if (k.viaLink) {
            fs::create_symlink(elsewhere, dealFilePath());
        } else {
            writeBytes(dealFilePath(), dealFileOf(reversedPack()));
            fs::permissions(dealFilePath(), fs::perms(0666));
        }
        fs::permissions(folder, fs::perms(0555));

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
            ::_exit(writeDealFile() ? 3 : 0);  // the write must fail, or the case proves nothing
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        fs::permissions(folder, fs::perms(0755));
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);

        EXPECT_EQ(readBytes(elsewhere.string()), dealFileOf(reversedPack())) << "the file elsewhere changed";
        if (k.viaLink)
            EXPECT_TRUE(fs::is_symlink(dealFilePath()));
        else
            EXPECT_EQ(fs::file_size(dealFilePath()), 0u) << "the stale deal is emptied";
        fs::remove(elsewhere);
    }
}
