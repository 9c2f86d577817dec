// SPDX-License-Identifier: GPL-3.0-or-later
// The stored files' byte layouts: what is written for known states, what comes back, and what each
// reader makes of damaged bytes.
#include "files/file_formats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Starts from a default-constructed Settings, so whatever decodeSettings leaves untouched comes
// back at its start value; the cases below rely on that to tell lines that were read from lines
// that were skipped.
Settings decodeText(const std::string& text) {
    Settings s;
    decodeSettings(reinterpret_cast<const uint8_t*>(text.data()), text.size(), s);
    return s;
}

// Compares the twelve fields these tests set, one by one, so a round trip or a damaged-file case
// fails on any option that came back different.
bool sameSettings(const Settings& a, const Settings& b) {
    return a.drawOne == b.drawOne && a.thoughtful == b.thoughtful && a.cardBack == b.cardBack &&
           a.showInfo == b.showInfo && a.showTime == b.showTime && a.showScore == b.showScore &&
           a.animation == b.animation && a.autoplay == b.autoplay && a.soundfx == b.soundfx &&
           a.shadow == b.shadow && a.noMoreMoves == b.noMoreMoves && a.deck == b.deck;
}

const char* const START_FILE =
    "draw3\r\n1\r\ninfo\r\ntime\r\nscore\r\nanimation\r\nautoplay\r\nsoundfx\r\nshadow\r\nmessage\r\ndeck two\r\n";

// ---- "sol.ini" ----

TEST(SettingsFormat, StartValuesAreWrittenAsTheKnownFile) { EXPECT_EQ(encodeSettings(Settings{}), START_FILE); }

// Covers every option both ways: one fixed all-off text, then 4 modes × 4 backs × 3 decks × 7 flag
// patterns, which is 336 settings, each required to decode back to itself.
TEST(SettingsFormat, EveryOptionIsWrittenAndReadBack) {
    Settings allOff;
    allOff.drawOne = 1;
    allOff.thoughtful = 1;
    // 85 is the highest back the reader takes; OnlyTheSixteenBacksAreTaken shows 1 to 8 and 78 to
    // 85 as the accepted range.
    allOff.cardBack = 85;
    allOff.showInfo = allOff.showTime = allOff.showScore = allOff.animation = 0;
    allOff.autoplay = allOff.soundfx = allOff.shadow = allOff.noMoreMoves = 0;
    allOff.deck = 3;
    EXPECT_EQ(encodeSettings(allOff),
              "draw1thou\r\n85\r\nnone\r\nnone\r\nnone\r\nnone\r\nnone\r\nnone\r\nnone\r\nno message\r\ndeck three\r\n");

    // The flags step by 37 from 0 to 222, giving seven different bit patterns over the eight
    // on/off options.
    for (int mode = 0; mode < 4; ++mode)
        for (int back : {1, 8, 78, 85})
            for (int deck : {1, 2, 3})
                for (int flags = 0; flags < 256; flags += 37) {
                    Settings s;
                    // Bit 0 of mode gives draw one and bit 1 gives thoughtful, so modes 0 to 3
                    // cover all four combinations.
                    s.drawOne = mode & 1;
                    s.thoughtful = mode >> 1;
                    s.cardBack = uint8_t(back);
                    s.deck = uint8_t(deck);
                    uint8_t* f[] = {&s.showInfo, &s.showTime,  &s.showScore, &s.animation,
                                    &s.autoplay, &s.soundfx, &s.shadow,    &s.noMoreMoves};
                    for (int i = 0; i < 8; ++i) *f[i] = (flags >> i) & 1;
                    // On failure the encoded text is printed, so the line that did not read back
                    // can be seen.
                    EXPECT_TRUE(sameSettings(decodeText(encodeSettings(s)), s)) << encodeSettings(s);
                }
}

TEST(SettingsFormat, DamagedAndHandEditedFiles) {
    Settings offs;  // what a file holding only an unknown first line gives
    offs.cardBack = 1;
    offs.showInfo = offs.showTime = offs.showScore = offs.animation = offs.autoplay = offs.soundfx = offs.shadow = 0;
    // Copies a base Settings, applies one lambda to the copy and returns it, so each expectation
    // reads as a base plus the fields that differ.
    auto with = [](Settings s, auto change) {
        change(s);
        return s;
    };
    // Nine LF-ended lines: draw one and thoughtful, back 7, and all seven word options on. The two
    // lines after them are left out.
    const std::string nine = "draw1thou\n7\ninfo\ntime\nscore\nanimation\nautoplay\nsoundfx\nshadow\n";
    struct Case {
        const char* what;
        std::string text;
        Settings expected;
    } cases[] = {
        {"empty file", "", offs},
        {"only draw1", "draw1", with(offs, [](Settings& s) { s.drawOne = 1; })},
        {"capital D", "Draw1\r\n", offs},
        {"draw3 is the start value", "draw3thou", with(offs, [](Settings& s) { s.thoughtful = 1; })},
        {"LF line ends read as CR LF", std::string(START_FILE).replace(0, 7, "draw1\n"),
         with(Settings{}, [](Settings& s) { s.drawOne = 1; })},
        {"nine lines keep lines 10 and 11 at their start values", nine,
         with(Settings{}, [](Settings& s) { s.drawOne = s.thoughtful = 1, s.cardBack = 7; })},
        {"a blank after info", "draw3\r\n2\r\ninfo \r\ntime\r\n", with(offs, [](Settings& s) {
             // The trailing blank makes "info " an unknown word, so showInfo stays off, while the
             // next line is still read.
             s.cardBack = 2, s.showTime = 1;
         })},
        {"cut inside a word", "draw3\r\n80\r\ninf", with(offs, [](Settings& s) { s.cardBack = 80; })},
        {"cut after a CR", std::string(START_FILE, 21), with(offs, [](Settings& s) { s.showInfo = s.showTime = 1; })},
        {"no message", nine + "no message\ndeck one", with(Settings{}, [](Settings& s) {
             s.drawOne = s.thoughtful = 1, s.cardBack = 7, s.noMoreMoves = 0, s.deck = 1;
         })},
        {"unknown words on lines 10 and 11", nine + "No message\r\ndeck four\r\n", with(Settings{}, [](Settings& s) {
             s.drawOne = s.thoughtful = 1, s.cardBack = 7;
         })},
        {"NUL bytes and binary junk", std::string("draw1\0\r\n\xff\xfe\r\n", 11), offs},
    };
    // Each case is decoded alone, and a failure names the case.
    for (const Case& c : cases) EXPECT_TRUE(sameSettings(decodeText(c.text), c.expected)) << c.what;
}

// Only the exact digits of a taken back count; a leading "+" is allowed. A trailing blank, a sign,
// hex, an empty line, a number out of range, or one too long for an int all give back 1.
TEST(SettingsFormat, OnlyTheSixteenBacksAreTaken) {
    struct {
        const char* line;
        int back;
    } cases[] = {{"1", 1},   {"8", 8},     {"78", 78}, {"85", 85}, {"+3", 3},  {"0", 1},   {"9", 1},
                 {"77", 1},  {"86", 1},    {"255", 1}, {"334", 1}, {"-1", 1},  {"-78", 1}, {"", 1},
                 {"abc", 1}, {"4 ", 1},    {"0x4", 1}, {"+", 1},   {"99999999999999999999", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(decodeText(std::string("draw3\r\n") + c.line + "\r\n").cardBack, c.back) << '"' << c.line << '"';
}

// ---- "sol.dat" ----

int32_t int32At(const std::vector<uint8_t>& b, size_t at) {
    // Assembles four bytes with the lowest one first, widening each to uint32 before shifting so
    // the top byte cannot overflow an int. The result is then reinterpreted as signed, so the
    // bytes FE FF FF FF give -2.
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}
void putInt32At(std::vector<uint8_t>& b, size_t at, int32_t v) {
    // Writes the inverse of int32At: byte i takes bits 8i to 8i+7 of the value.
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(uint32_t(v) >> (8 * i));
}

TEST(StatisticsFormat, CheckWords) {
    // Start statistics have check word 0. That is why a file of start values reads back as valid
    // while an all-zero check word over other records is refused.
    EXPECT_EQ(statsCheck(START_STATISTICS), 0);
    EXPECT_EQ(statsCheck(ModeStatistics{1234, 300, 9, 5}), 12);   // games 9, wins 5
    EXPECT_EQ(statsCheck(ModeStatistics{2147483647, 9999, 1, 1}), -2);  // the sum wraps around
}

// Four records whose fields all differ, so a field written in the wrong place shows.
void sampleStatistics(ModeStatistics (&m)[4]) {
    for (int mode = 0; mode < 4; ++mode) m[mode] = {1000 + mode, 200 + mode, 30 + mode, 10 + mode};
}

// An 80-byte file. The mode 0 and 1 records lie at 0 and 16, with their check words at 32 and 36.
// The mode 2 and 3 records lie at 40 and 56, with their check words at 72 and 76. Each record
// holds bestScore, bestTime, wins and games as little-endian int32s.
TEST(StatisticsFormat, RecordsLieInTheFileOrder) {
    ModeStatistics m[4];
    sampleStatistics(m);
    // A record whose check word is -2 is put in mode 1, so a negative value must appear at byte
    // 36.
    m[1] = {2147483647, 9999, 1, 1};
    const std::vector<uint8_t> b = encodeStatistics(m);
    ASSERT_EQ(b.size(), 80u);
    const int base[4] = {0, 16, 40, 56}, check[4] = {32, 36, 72, 76};
    for (int mode = 0; mode < 4; ++mode) {
        EXPECT_EQ(int32At(b, base[mode]), m[mode].bestScore) << mode;
        EXPECT_EQ(int32At(b, base[mode] + 4), m[mode].bestTime) << mode;
        EXPECT_EQ(int32At(b, base[mode] + 8), m[mode].wins) << mode;
        EXPECT_EQ(int32At(b, base[mode] + 12), m[mode].games) << mode;
        EXPECT_EQ(int32At(b, check[mode]), statsCheck(m[mode])) << mode;
    }
    EXPECT_EQ(int32At(b, 36), -2);
    // Little-endian: the lowest byte first.
    EXPECT_EQ(b[0], 1000 & 0xff);
    // 1000 is 0x03E8, so byte 0 is 0xE8 and byte 1 is 3.
    EXPECT_EQ(b[1], 1000 >> 8);

    // Reading starts from start values, so a field the decoder failed to read would show as a
    // mismatch.
    ModeStatistics read[4] = {START_STATISTICS, START_STATISTICS, START_STATISTICS, START_STATISTICS};
    decodeStatistics(b.data(), b.size(), read);
    for (int mode = 0; mode < 4; ++mode) {
        EXPECT_EQ(read[mode].bestScore, m[mode].bestScore);
        EXPECT_EQ(read[mode].bestTime, m[mode].bestTime);
        EXPECT_EQ(read[mode].wins, m[mode].wins);
        EXPECT_EQ(read[mode].games, m[mode].games);
    }
}

// A record is kept only when its 16 bytes and its own check word are all present and the check
// word matches. For example, cut(36) has the mode 0 record and check word, so mode 0 is kept; mode
// 1's record is whole but its check word at 36 is missing, so mode 1 is not. changed(28, 99)
// alters mode 1's games (16 + 12), so only mode 1 falls.
TEST(StatisticsFormat, EachRecordStandsOrFallsAlone) {
    ModeStatistics m[4];
    sampleStatistics(m);
    const std::vector<uint8_t> good = encodeStatistics(m);
    // Takes the first n bytes of the good file; the cast is needed for iterator arithmetic.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
    auto changed = [&](size_t at, int32_t v) {
        std::vector<uint8_t> b = good;
        putInt32At(b, at, v);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool kept[4];
    } cases[] = {
        {"empty", cut(0), {false, false, false, false}},
        {"cut inside the first record", cut(10), {false, false, false, false}},
        {"records without check words", cut(32), {false, false, false, false}},
        {"cut inside the first check word", cut(34), {false, false, false, false}},
        {"first check word whole", cut(36), {true, false, false, false}},
        {"cut inside the second check word", cut(39), {true, false, false, false}},
        {"the 40-byte Klondike file", cut(40), {true, true, false, false}},
        {"cut inside the Thoughtful records", cut(60), {true, true, false, false}},
        {"Thoughtful records without check words", cut(72), {true, true, false, false}},
        {"third check word whole", cut(76), {true, true, true, false}},
        {"cut inside the last check word", cut(79), {true, true, true, false}},
        {"whole", good, {true, true, true, true}},
        {"games of Klondike Draw Three changed by hand", changed(28, 99), {true, false, true, true}},
        {"best score of Thoughtful Draw One changed", changed(40, 1), {true, true, false, true}},
        {"a wrong check word", changed(76, statsCheck(m[3]) ^ 1), {true, true, true, false}},
        {"all check words zero", [&] {
             std::vector<uint8_t> b = good;
             for (size_t at : {32, 36, 72, 76}) putInt32At(b, at, 0);
             return b;
         }(), {false, false, false, false}},
    };
    for (const Case& c : cases) {
        // Each case starts from start values, so a refused record must leave exactly those values.
        ModeStatistics read[4] = {START_STATISTICS, START_STATISTICS, START_STATISTICS, START_STATISTICS};
        decodeStatistics(c.bytes.data(), c.bytes.size(), read);
        for (int mode = 0; mode < 4; ++mode) {
            // Each mode must hold either the written record or START_STATISTICS, and nothing in
            // between.
            const ModeStatistics& want = c.kept[mode] ? m[mode] : START_STATISTICS;
            EXPECT_TRUE(read[mode].bestScore == want.bestScore && read[mode].bestTime == want.bestTime &&
                        read[mode].wins == want.wins && read[mode].games == want.games)
                << c.what << ", mode " << mode;
        }
    }
}

// Start values written out give check word 0 at all four places. Read over sample records, they
// replace every record, so each bestTime ends as NO_BEST_TIME.
TEST(StatisticsFormat, StartValuesReadBackWithCheckWordZero) {
    ModeStatistics m[4] = {START_STATISTICS, START_STATISTICS, START_STATISTICS, START_STATISTICS};
    const std::vector<uint8_t> b = encodeStatistics(m);
    for (size_t at : {32, 36, 72, 76}) EXPECT_EQ(int32At(b, at), 0);
    ModeStatistics read[4];
    sampleStatistics(read);
    decodeStatistics(b.data(), b.size(), read);
    for (const ModeStatistics& r : read) EXPECT_EQ(r.bestTime, NO_BEST_TIME);
}

// ---- "sol.gam" ----

std::vector<uint8_t> poked(std::vector<uint8_t> b, size_t at, uint8_t v) {
    // Takes the bytes by value and changes one byte of the copy; at() throws if the offset is past
    // the end.
    b.at(at) = v;
    return b;
}

// A reader's verdict on some bytes.
struct AcceptCase {
    const char* what;
    std::vector<uint8_t> bytes;
    bool accepted;
};

// A game in the middle of play: faces shuffled over the card numbers, 20 in the stock, 2 in the
// waste, an ace and a two on the first foundation, 28 in the columns (the lower ones face down),
// layers in pile order; stale entries above the counts as the arrays keep them.
SavedGame sampleGame() {
    // Face (c·17 mod 52) + 1 spreads the faces over the card numbers: card 1 gets face 18, which
    // is rank 5 and suit 1, and card 52 gets face 1. Every card starts face down with layer 0 and
    // pile 0 until it is pushed.
    SavedGame g;
    for (int c = 1; c <= 52; ++c) {
        const int face = (c * 17) % 52 + 1;  // 17 and 52 are coprime: a permutation
        g.cards[c] = Card{uint8_t(face), uint8_t((face - 1) % 13 + 1), uint8_t((face - 1) / 13), 1, 0, 0};
    }
    // Put the ace and the two of diamonds (faces 1 and 2) on the first foundation.
    auto cardOfFace = [&](int face) {
        // Linear search for the card number holding a face; it returns 0 if none does, which
        // cannot happen for faces 1 to 52 here.
        for (int c = 1; c <= 52; ++c)
            if (g.cards[c].face == face) return c;
        return 0;
    };
    // The 50 card numbers whose faces are not 1 or 2, in card-number order; they fill the stock,
    // the waste and the columns.
    std::vector<int> order;
    for (int c = 1; c <= 52; ++c)
        if (g.cards[c].face > 2) order.push_back(c);
    size_t next = 0;
    // Pile slots are 1-based: the count is raised first, so piles[p][1] is the bottom card. The
    // card's own pile byte and face-down flag are kept in step with the slot.
    auto push = [&](int c, int p, bool down) {
        g.piles[p][++g.pileCount[p]] = uint8_t(c);
        g.cards[c].pile = uint8_t(p);
        g.cards[c].faceDown = down;
    };
    // 20 stock cards, 2 waste cards and 1 + 2 + … + 7 = 28 column cards use up all 50 entries of
    // order.
    for (int i = 0; i < 20; ++i) push(order[next++], STOCK, true);
    for (int i = 0; i < 2; ++i) push(order[next++], WASTE, false);
    push(cardOfFace(1), FOUNDATION_1, false);
    push(cardOfFace(2), FOUNDATION_1, false);
    for (int k = 1; k <= 7; ++k)
        for (int i = 1; i <= k; ++i) push(order[next++], COLUMN_1 + k - 1, i < k);
    // Layers run 0 to 51 over the piles in index order, bottom to top, so no two cards share a
    // layer, as the reader requires.
    int layer = 0;
    for (int p = 0; p < PILE_COUNT; ++p)
        for (int i = 1; i <= g.pileCount[p]; ++i) g.cards[g.piles[p][i]].layer = uint8_t(layer++);
    g.piles[WASTE][3] = 44;  // a card that left the waste
    // These counters lie within the limits the reader accepts;
    // AnythingButOneConsistentGameIsRefused refuses negatives and bonuses above 5000.
    g.score = 245;
    g.seconds = 130;
    g.recycles = 2;
    g.bonus = 4850;
    return g;
}

// 52 six-byte card records fill bytes 0 to 311. PILE_COUNT rows of 52 slots start at 312, then
// PILE_COUNT count bytes at 1092, then score, seconds, recycles and bonus as int32s at 1107, 1111,
// 1115 and 1119. (1092 − 312) / 52 = 15 rows, and 1119 + 4 = 1123.
TEST(SavedGameFormat, FieldsLieAtTheirOffsets) {
    const SavedGame g = sampleGame();
    const std::vector<uint8_t> b = encodeSavedGame(g);
    ASSERT_EQ(b.size(), 1123u);
    for (int c = 1; c <= 52; ++c) {
        const Card& k = g.cards[c];
        // Record c starts at 6(c − 1): face, rank, suit, a face-up byte that is 1 for a face-up
        // card and 0 for a face-down one, then layer and pile.
        const uint8_t* r = b.data() + 6 * (c - 1);
        EXPECT_EQ(std::vector<uint8_t>(r, r + 6),
                  (std::vector<uint8_t>{k.face, k.rank, k.suit, uint8_t(k.faceDown ? 0 : 1), k.layer, k.pile}))
            << "card " << c;
    }
    for (int p = 0; p < PILE_COUNT; ++p) {
        // Slot 0 of each pile is not stored; the row holds slots 1 to 52.
        EXPECT_EQ(0, std::memcmp(b.data() + 312 + 52 * p, g.piles[p] + 1, 52)) << "pile " << p;
        EXPECT_EQ(b[1092 + p], g.pileCount[p]);
    }
    // Slot 3 of the waste lies 2 bytes into its row and is written even though it is above the
    // waste count.
    EXPECT_EQ(b[312 + 52 * WASTE + 2], 44);  // the stale entry, as it was
    EXPECT_EQ(int32At(b, 1107), 245);
    EXPECT_EQ(int32At(b, 1111), 130);
    EXPECT_EQ(int32At(b, 1115), 2);
    EXPECT_EQ(int32At(b, 1119), 4850);
}

// Encoding what was decoded must give the same bytes, stale slots included.
TEST(SavedGameFormat, ReadBackWhole) {
    const SavedGame g = sampleGame();
    const std::vector<uint8_t> b = encodeSavedGame(g);
    SavedGame read;
    ASSERT_TRUE(decodeSavedGame(b.data(), b.size(), read));
    EXPECT_EQ(encodeSavedGame(read), b);
    // Any nonzero fourth byte is a face-up card.
    std::vector<uint8_t> seven = b;
    // up is the waste's bottom card, which is face up. Its face-up byte set to 7 must still read
    // as face up, while the stock's bottom card stays face down.
    const int up = g.piles[WASTE][1];
    seven[6 * (up - 1) + 3] = 7;
    ASSERT_TRUE(decodeSavedGame(seven.data(), seven.size(), read));
    EXPECT_EQ(read.cards[up].faceDown, 0);
    EXPECT_EQ(read.cards[g.piles[STOCK][1]].faceDown, 1);
}

// Every case must make the reader refuse, except the whole file, a zero stale slot and values
// exactly at their limits.
TEST(SavedGameFormat, AnythingButOneConsistentGameIsRefused) {
    const SavedGame good = sampleGame();
    const std::vector<uint8_t> bytes = encodeSavedGame(good);
    // The stock's top card and the waste's top card, used to build duplicates and mismatched
    // piles.
    const int stockTop = good.piles[STOCK][20], wasteTop = good.piles[WASTE][2];
    auto edit = [&](auto change) {
        SavedGame g = good;
        change(g);
        return encodeSavedGame(g);
    };
    // Pokes change single bytes that an edited SavedGame could not express, such as a slot or a
    // count outside the pack.
    auto poke = [&](size_t at, uint8_t v) { return poked(bytes, at, v); };
    AcceptCase cases[] = {
        {"whole", bytes, true},
        {"empty", {}, false},
        {"one byte short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), false},
        {"cut after the cards", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 312), false},
        {"cut after the piles", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 1092), false},
        {"one byte too many", [&] { auto b = bytes; b.push_back(0); return b; }(), false},
        {"a card twice over the piles", edit([&](SavedGame& g) { g.piles[STOCK][20] = uint8_t(g.piles[STOCK][19]); }), false},
        {"a card in two piles", edit([&](SavedGame& g) { g.piles[WASTE][2] = uint8_t(stockTop); }), false},
        {"card number 0 in a pile", poke(312 + 5, 0), false},
        {"card number 53 in a pile", poke(312 + 5, 53), false},
        {"count of 53", poke(1092 + STOCK, 53), false},
        {"count of 255", poke(1092 + COLUMN_7, 255), false},
        {"one card missing from the counts", poke(1092 + WASTE, 1), false},
        {"a card's pile disagrees", edit([&](SavedGame& g) { g.cards[wasteTop].pile = WASTE_2; }), false},
        {"a card's pile out of range", edit([&](SavedGame& g) { g.cards[wasteTop].pile = 15; }), false},
        {"stale entry above a count beyond the pack", poke(312 + 52 * WASTE + 2, 200), false},
        {"stale entry above a count of 0", poke(312 + 52 * WASTE + 2, 0), true},
        {"face 0", edit([&](SavedGame& g) { g.cards[1].face = 0; }), false},
        {"face 53", edit([&](SavedGame& g) { g.cards[1] = Card{53, 1, 4, 1, g.cards[1].layer, g.cards[1].pile}; }), false},
        {"two equal faces", edit([&](SavedGame& g) {
             g.cards[1].face = g.cards[2].face, g.cards[1].rank = g.cards[2].rank, g.cards[1].suit = g.cards[2].suit;
         }), false},
        {"rank not matching the face", edit([&](SavedGame& g) { g.cards[3].rank = uint8_t(g.cards[3].rank % 13 + 1); }), false},
        {"suit not matching the face", edit([&](SavedGame& g) { g.cards[3].suit = uint8_t((g.cards[3].suit + 1) % 4); }), false},
        {"two cards on one layer", edit([&](SavedGame& g) { g.cards[1].layer = g.cards[2].layer; }), false},
        {"layer 52", edit([&](SavedGame& g) {
             for (int c = 1; c <= 52; ++c)
                 if (g.cards[c].layer == 51) g.cards[c].layer = 52;
         }), false},
        {"score -1", edit([](SavedGame& g) { g.score = -1; }), false},
        {"score at the limit", edit([](SavedGame& g) { g.score = SAVED_COUNTER_LIMIT; }), true},
        {"score above the limit", edit([](SavedGame& g) { g.score = SAVED_COUNTER_LIMIT + 1; }), false},
        {"seconds -1", edit([](SavedGame& g) { g.seconds = -1; }), false},
        {"seconds at the int32 top", edit([](SavedGame& g) { g.seconds = 2147483647; }), false},
        {"recycles -1", edit([](SavedGame& g) { g.recycles = -1; }), false},
        {"recycles above the limit", edit([](SavedGame& g) { g.recycles = SAVED_COUNTER_LIMIT + 1; }), false},
        {"bonus 0", edit([](SavedGame& g) { g.bonus = 0; }), true},
        {"bonus 5000", edit([](SavedGame& g) { g.bonus = 5000; }), true},
        {"bonus 5001", edit([](SavedGame& g) { g.bonus = 5001; }), false},
        {"bonus -75", edit([](SavedGame& g) { g.bonus = -75; }), false},
        {"all zero", std::vector<uint8_t>(1123, 0), false},
        {"all 0xff", std::vector<uint8_t>(1123, 0xff), false},
    };
    // score is set to 77 before reading, so a refused file that wrote part of the record would
    // show.
    for (const AcceptCase& c : cases) {
        SavedGame read;
        read.score = 77;
        EXPECT_EQ(decodeSavedGame(c.bytes.data(), c.bytes.size(), read), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(read.score, 77) << c.what << ": a refused file changed the record";
        }
    }
}

// ---- "solr.dat" ----

TEST(DealFormat, OnlyAWholePackAsTheShuffleLeavesItIsTaken) {
    // Slot 0 is unused. Face (c·5 mod 52) + 1 puts each face on one card; card 1 gets face 6, so
    // it is rank 6, suit 0, face down, layer 5, in the stock. Those are the six bytes expected
    // below.
    Card pack[53];
    for (int c = 1; c <= 52; ++c) {
        const int face = (c * 5) % 52 + 1;
        pack[c] = Card{uint8_t(face), uint8_t((face - 1) % 13 + 1), uint8_t((face - 1) / 13), 1, uint8_t(face - 1), STOCK};
    }
    const std::vector<uint8_t> good = encodeDealFile(pack);
    ASSERT_EQ(good.size(), 312u);
    // A deal record must be face down, in STOCK (pile byte 0), with its layer equal to face − 1;
    // the cases below break one of these rules at a time.
    EXPECT_EQ(std::vector<uint8_t>(good.begin(), good.begin() + 6), (std::vector<uint8_t>{6, 6, 0, 0, 5, 0}));
    auto poke = [&](size_t at, uint8_t v) { return poked(good, at, v); };
    AcceptCase cases[] = {
        {"whole", good, true},
        {"short", std::vector<uint8_t>(good.begin(), good.end() - 1), false},
        {"long", [&] { auto b = good; b.push_back(0); return b; }(), false},
        {"a face twice", [&] {
             auto b = good;
             // Copies card 1's record over card 2's, so face 6 appears twice.
             std::copy(b.begin(), b.begin() + 6, b.begin() + 6);
             return b;
         }(), false},
        {"face up", poke(3, 1), false},
        {"rank wrong", poke(1, 7), false},
        {"layer not the face's", poke(4, 9), false},
        {"not in the stock", poke(5, COLUMN_1), false},
        {"all zero", std::vector<uint8_t>(312, 0), false},
    };
    for (const AcceptCase& c : cases) {
        // Zeroed so that a refused file must leave card 1's face at 0, and a taken file must
        // re-encode to the same bytes.
        Card read[53] = {};
        EXPECT_EQ(decodeDealFile(c.bytes.data(), c.bytes.size(), read), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(encodeDealFile(read), good);
        } else {
            EXPECT_EQ(read[1].face, 0) << c.what << ": a refused file changed the pack";
        }
    }
}

}  // namespace
