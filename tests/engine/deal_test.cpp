// Shuffle, deal, New game, Game replay and the deal file.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "engine/rules.h"
#include "game_fixture.h"

using namespace gametest;

namespace {

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The deal file of a pack lying in the given face order, as the shuffle leaves it.
std::vector<uint8_t> dealFileOf(const std::vector<int>& faces) {
    std::vector<uint8_t> bytes;
    for (int f : faces) {
        const uint8_t rec[6] = {uint8_t(f), uint8_t((f - 1) % 13 + 1), uint8_t((f - 1) / 13), 0, uint8_t(f - 1), 0};
        bytes.insert(bytes.end(), rec, rec + 6);
    }
    return bytes;
}

std::vector<int> reversedPack() {
    std::vector<int> faces;
    for (int f = 52; f >= 1; --f) faces.push_back(f);
    return faces;
}

// Where every face lies: pile and position.
std::map<int, std::pair<int, int>> placesOfFaces() {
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

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shuffle

TEST_F(GameTest, ShuffleRotatesOneToFiftyOneTimesAndExchangesBetween1713And2712Times) {
    struct Case {
        int rotationDraw, exchangeDraw;
    };
    for (Case k : {Case{0, 0}, Case{50, 999}, Case{12, 500}}) {
        resetCardTable();
        std::vector<int> asked;
        int exchangeDraws = 0;
        setRandomSeam([&](int n) {
            asked.push_back(n);
            if (n == 51) return k.rotationDraw;
            if (n == 1000) return k.exchangeDraw;
            // The first exchange swaps card numbers 1 and 2; every other one is a = b, a no-op.
            ++exchangeDraws;
            return exchangeDraws == 2 ? 1 : 0;
        });
        shuffleDeck();
        setRandomSeam(nullptr);

        const int rotations = k.rotationDraw + 1;
        const int exchanges = k.exchangeDraw + 1713;
        ASSERT_GE(asked.size(), 2u);
        EXPECT_EQ(asked[0], 51);
        EXPECT_EQ(asked[1], 1000);
        EXPECT_EQ(int(asked.size()) - 2, 2 * exchanges);
        for (size_t i = 2; i < asked.size(); ++i) EXPECT_EQ(asked[i], 52);

        // After r rotations card number c holds the record of face c + r (wrapping), then 1 and 2
        // exchanged whole records.
        std::vector<int> expected(53);
        for (int c = 1; c <= 52; ++c) expected[size_t(c)] = (c - 1 + rotations) % 52 + 1;
        std::swap(expected[1], expected[2]);
        for (int c = 1; c <= 52; ++c) {
            const Card& r = cardTable[c];
            EXPECT_EQ(r.face, expected[size_t(c)]) << "card " << c << " rotations " << rotations;
            // Whole records move: each keeps the layer of its face, so sprites still match.
            EXPECT_EQ(r.layer, r.face - 1);
            EXPECT_EQ(r.rank, (r.face - 1) % 13 + 1);
            EXPECT_EQ(r.suit, (r.face - 1) / 13);
        }
    }
}

TEST_F(GameTest, ShuffleWithTheGeneratorKeepsAWholePackAndMixesIt) {
    resetCardTable();
    shuffleDeck();
    expectConsistentTable();
    int inPlace = 0;
    for (int c = 1; c <= 52; ++c) {
        EXPECT_EQ(cardTable[c].layer, cardTable[c].face - 1);
        inPlace += cardTable[c].face == c;
    }
    EXPECT_LT(inPlace, 10);
}

TEST_F(GameTest, RandomStaysInRangeAndReachesEveryValue) {
    for (int n : {1, 2, 51, 52}) {
        std::vector<int> hits(size_t(n), 0);
        for (int i = 0; i < 200 * n; ++i) {
            const int v = Random(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
            ++hits[size_t(v)];
        }
        for (int v = 0; v < n; ++v) EXPECT_GT(hits[size_t(v)], 0) << "n " << n << " value " << v;
    }
    EXPECT_EQ(Random(0), 0);
}

TEST_F(GameTest, RandomizeSeedsDifferentlyFromAFixedSeed) {
    randomSeed(7);
    std::vector<int> fixed;
    for (int i = 0; i < 8; ++i) fixed.push_back(Random(1000));
    randomSeed(7);
    std::vector<int> again;
    for (int i = 0; i < 8; ++i) again.push_back(Random(1000));
    EXPECT_EQ(fixed, again);
    randomize();
    std::vector<int> clocked;
    for (int i = 0; i < 8; ++i) clocked.push_back(Random(1000));
    EXPECT_NE(fixed, clocked);
}

// ---------------------------------------------------------------------------------------------
// Deal

TEST_F(GameTest, DealTableauFillsStockAndColumnsInBothVariants) {
    for (uint8_t variant : {uint8_t(0), uint8_t(1)}) {
        restart();
        thoughtful = variant;
        dealTableau();
        ASSERT_EQ(pileCount[STOCK], 24);
        for (int i = 1; i <= 24; ++i) {
            EXPECT_EQ(piles[STOCK][i], i);
            EXPECT_EQ(cardTable[i].faceDown, 1);
        }
        for (int p = WASTE; p <= FOUNDATION_4; ++p) EXPECT_EQ(pileCount[p], 0);
        int next = 25;
        for (int k = 1; k <= 7; ++k) {
            const int col = COLUMN_1 + k - 1;
            ASSERT_EQ(pileCount[col], k);
            for (int i = 1; i <= k; ++i, ++next) {
                const int c = piles[col][i];
                EXPECT_EQ(c, next);
                const int expectDown = (!variant && i < k) ? 1 : 0;
                EXPECT_EQ(cardTable[c].faceDown, expectDown) << "variant " << int(variant) << " column " << k;
            }
        }
        expectConsistentTable();
    }
}

TEST_F(GameTest, NewGameDealsSevenColumnsWithTheDealSounds) {
    struct Case {
        uint8_t animation, thoughtful, drawOne;
        int interval, fisCount;
    };
    for (Case k : {Case{1, 0, 0, 200, 7}, Case{0, 0, 1, 40, 0}, Case{1, 1, 1, 200, 7}, Case{0, 1, 0, 40, 0}}) {
        SCOPED_TRACE("animation " + std::to_string(k.animation) + " thoughtful " + std::to_string(k.thoughtful));
        restart();
        animation = k.animation;
        nextThoughtful = k.thoughtful;
        nextDrawOne = k.drawOne;

        Image37MouseUp();
        EXPECT_TRUE(dealRunning());
        EXPECT_EQ(busy, 1);
        EXPECT_EQ(Timer4.interval(), k.interval);
        ASSERT_EQ(countSounds(Sound::shuffle), 1);
        EXPECT_EQ(soundRequests().front(), Sound::shuffle);

        std::vector<int64_t> ticks;
        Timer4.onTimer = [&] {
            ticks.push_back(plat::clock::monotonicMs());
            Timer4Timer();
        };
        finishDeal();

        EXPECT_FALSE(dealRunning());
        EXPECT_EQ(ticks.size(), 7u);
        for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], k.interval);
        EXPECT_EQ(countSounds(Sound::fis), k.fisCount);
        EXPECT_EQ(busy, 0);
        EXPECT_EQ(gameInProgress, 1);
        EXPECT_EQ(replayAvailable, 1);
        EXPECT_EQ(undoAvailable, 0);
        EXPECT_EQ(thoughtful, k.thoughtful);
        EXPECT_EQ(drawOne, k.drawOne);
        EXPECT_EQ(pileCount[STOCK], 24);
        for (int k2 = 1; k2 <= 7; ++k2) {
            const int col = COLUMN_1 + k2 - 1;
            ASSERT_EQ(pileCount[col], k2);
            EXPECT_EQ(cardTable[topCard(col)].faceDown, 0);
            EXPECT_EQ(faceUpCount(col), k.thoughtful ? k2 : 1);
        }
        for (int p = 0; p < PILE_COUNT; ++p) EXPECT_EQ(fanOffset[p], isColumn(p) ? 46 : 0);
        expectConsistentTable();
    }
}

TEST_F(GameTest, NewGameStartsTheScoreClockAndCounters) {
    drawOne = nextDrawOne = 1;
    gameScore[KLONDIKE_DRAW_ONE] = 120;
    gameSeconds[KLONDIKE_DRAW_ONE] = 300;
    gameScore[THOUGHTFUL_DRAW_THREE] = 7;
    winBonus = 150;
    recycleCount = 4;
    plat::clock::advanceMs(86400000);
    newGame();
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(gameScore[m], 0);
        EXPECT_EQ(gameSeconds[m], 0);
    }
    EXPECT_EQ(winBonus, 5000);
    EXPECT_EQ(recycleCount, 0);
    EXPECT_NEAR(clockStart, plat::clock::nowDays(), 5.0 / 86400);
    EXPECT_EQ(dragging, 0);
}

TEST_F(GameTest, ABusyTableRefusesNewGameAndReplayDuringTheDeal) {
    animation = 0;
    newGame();
    Image37MouseUp();
    plat::runFor(100);  // a few ticks into the deal
    ASSERT_TRUE(dealRunning());
    ASSERT_EQ(busy, 1);  // what the table's press handler and the toolbar check
    const int dealtSoFar = dealColumn;
    std::vector<int> stock = pileOf(STOCK);
    clearSoundRequests();

    Image37MouseUp();
    Image40MouseUp();
    EXPECT_TRUE(soundRequests().empty());
    EXPECT_EQ(pileOf(STOCK), stock);
    EXPECT_EQ(dealColumn, dealtSoFar);

    finishDeal();
    EXPECT_EQ(busy, 0);
    expectConsistentTable();
}

TEST_F(GameTest, CommandsRefusedByTheFlags) {
    struct Case {
        const char* name;
        bool replay;
        uint8_t panel, busyFlag, drag, inProgress, replayable;
    };
    const Case cases[] = {
        {"new game, panel open", false, 1, 0, 0, 1, 1},
        {"new game, busy", false, 0, 1, 0, 1, 1},
        {"new game, dragging", false, 0, 0, 1, 1, 1},
        {"replay, panel open", true, 1, 0, 0, 1, 1},
        {"replay, after a win", true, 0, 0, 0, 0, 0},
        {"replay, no game yet", true, 0, 0, 0, 0, 1},
        {"replay, nothing stored", true, 0, 0, 0, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        restart();
        panelOpen = k.panel;
        busy = k.busyFlag;
        dragging = k.drag;
        gameInProgress = k.inProgress;
        replayAvailable = k.replayable;
        k.replay ? Image40MouseUp() : Image37MouseUp();
        EXPECT_FALSE(dealRunning());
        EXPECT_TRUE(soundRequests().empty());
        EXPECT_EQ(busy, k.busyFlag);
        EXPECT_EQ(gameInProgress, k.inProgress);
        EXPECT_EQ(pileCount[STOCK], 52);
        EXPECT_EQ(modeStatistics[currentMode()].games, 0);
    }
}

TEST_F(GameTest, NewGameCountsTheAbandonedGameInItsOwnMode) {
    newGame();  // nothing was being played: nothing counted
    for (int m = 0; m < 4; ++m) EXPECT_EQ(modeStatistics[m].games, 0);
    ASSERT_EQ(currentMode(), KLONDIKE_DRAW_THREE);

    nextThoughtful = 1;
    nextDrawOne = 1;
    newGame();
    EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].games, 1);
    EXPECT_EQ(modeStatistics[THOUGHTFUL_DRAW_ONE].games, 0);
    EXPECT_EQ(currentMode(), THOUGHTFUL_DRAW_ONE);

    replayGame();
    EXPECT_EQ(modeStatistics[THOUGHTFUL_DRAW_ONE].games, 1);
    EXPECT_EQ(modeStatistics[KLONDIKE_DRAW_THREE].games, 1);
}

TEST_F(GameTest, NewGameWaitsForTheSearchToEndBeforeTouchingTheTable) {
    lay({{COLUMN_1, {card(5, S)}}});
    gameInProgress = 0;
    solverRunning = true;
    int columnWhileWaiting = -1;
    plat::postToUi([&] {
        columnWhileWaiting = pileCount[COLUMN_1];
        solverRunning = false;
    });
    Image37MouseUp();
    EXPECT_EQ(columnWhileWaiting, 1);  // the old table was still there while the search ran
    finishDeal();
    EXPECT_EQ(pileCount[COLUMN_1], 1);
    EXPECT_EQ(gameInProgress, 1);
    expectConsistentTable();
}

TEST_F(GameTest, ReplayDealsTheSameFacesInTheSamePlaces) {
    newGame();
    const auto dealt = placesOfFaces();
    const std::vector<uint8_t> stored = readBytes(dealFilePath());
    // Play a little, then change the variant for the next game: replay keeps the deal.
    lay({{COLUMN_1, {1, 2, 3}}});
    nextThoughtful = 1;
    RandomCounter counter;
    replayGame();
    EXPECT_EQ(counter.calls, 0);  // nothing shuffled
    EXPECT_EQ(placesOfFaces(), dealt);
    EXPECT_EQ(readBytes(dealFilePath()), stored);  // nothing written
    EXPECT_EQ(thoughtful, 1);
    for (int col = COLUMN_1; col <= COLUMN_7; ++col) EXPECT_EQ(faceUpCount(col), pileCount[col]);
    expectConsistentTable();
}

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
        const auto& boxes = plat::shownMessageBoxes();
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
