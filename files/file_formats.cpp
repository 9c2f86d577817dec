// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_formats.h"

#include <string_view>

namespace {

// ---- little-endian fields ----

void putInt32(std::vector<uint8_t>& out, int32_t v) {
    // Converted to unsigned first so the shifts are defined for negative values; bytes go out low
    // first, so 0x01020304 is written 04 03 02 01.
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}

// Reads four bytes from p with no bounds check; callers first make sure they lie inside the data.
int32_t getInt32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// A card record as both files store it: face, rank, suit, face-up flag, layer, pile.
void putCard(std::vector<uint8_t>& out, const Card& k) {
    // Six bytes per card; the stored flag is the inverse of faceDown, so a face-down card is
    // written as 0.
    out.insert(out.end(), {k.face, k.rank, k.suit, uint8_t(k.faceDown ? 0 : 1), k.layer, k.pile});
}

// Any nonzero flag byte reads as face up.
Card getCard(const uint8_t* r) { return Card{r[0], r[1], r[2], uint8_t(r[3] == 0 ? 1 : 0), r[4], r[5]}; }

// The rank and suit a face stands for.
bool matchesFace(const Card& k) {
    // Face 27 must carry rank (26 % 13) + 1 = 1 and suit 26 / 13 = 2.
    return k.face >= 1 && k.face <= 52 && k.rank == (k.face - 1) % 13 + 1 && k.suit == (k.face - 1) / 13;
}

// ---- "sol.ini" ----

// The lines of a text file; CR LF and LF both end a line (a file edited by hand on Linux), and a
// last line without an end counts.
std::vector<std::string_view> splitLines(const uint8_t* data, size_t size) {
    std::vector<std::string_view> lines;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    // Empty data yields no lines, and a final LF ends the loop without adding an empty line:
    // "a\r\nb\n" gives "a" and "b".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = next;
    }
    return lines;
}

// A whole decimal integer with an optional sign, or -1 when the text is anything else.
int parseCardBack(std::string_view s) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // A lone sign or empty text is refused.
    if (i == s.size()) return -1;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
        if (v > 1000) return -1;  // no card back is that large; stops overflow on long digit runs
    }
    // "-5" gives -5, which isCardBack then refuses like any other out-of-range value.
    return negative ? -int(v) : int(v);
}

}  // namespace

bool isCardBack(int n) { return (n >= 1 && n <= 8) || (n >= 78 && n <= 85); }

std::string encodeSettings(const Settings& s) {
    std::string out;
    auto line = [&out](std::string_view text) {
        out += text;
        out += "\r\n";
    };
    // The mode line: drawOne 0 with thoughtful 1 gives "draw3thou", drawOne 1 alone gives "draw1".
    line(std::string(s.drawOne ? "draw1" : "draw3") + (s.thoughtful ? "thou" : ""));
    line(std::to_string(s.cardBack));
    line(s.showInfo ? "info" : "none");
    line(s.showTime ? "time" : "none");
    line(s.showScore ? "score" : "none");
    line(s.animation ? "animation" : "none");
    line(s.autoplay ? "autoplay" : "none");
    line(s.soundfx ? "soundfx" : "none");
    line(s.shadow ? "shadow" : "none");
    line(s.noMoreMoves ? "message" : "no message");
    // Any deck value other than 1 or 3 is written as deck two.
    line(s.deck == 1 ? "deck one" : s.deck == 3 ? "deck three" : "deck two");
    return out;
}

std::string encodeWinnableOption(bool on) { return on ? "winnable\r\n" : "any deal\r\n"; }

bool decodeWinnableOption(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> lines = splitLines(data, size);
    return !lines.empty() && lines[0] == "winnable";
}

void decodeSettings(const uint8_t* data, size_t size, Settings& s) {
    const std::vector<std::string_view> lines = splitLines(data, size);
    // Lines count from 1; a line past the end of the file reads as empty text.
    auto line = [&lines](size_t n) { return n <= lines.size() ? lines[n - 1] : std::string_view(); };

    const std::string_view mode = line(1);
    // "draw3" and any unknown text match no branch and leave drawOne and thoughtful as the caller
    // set them.
    if (mode == "draw1") {
        s.drawOne = 1;
        s.thoughtful = 0;
    } else if (mode == "draw1thou") {
        s.drawOne = 1;
        s.thoughtful = 1;
    } else if (mode == "draw3thou") {
        s.drawOne = 0;
        s.thoughtful = 1;
    }
    const int back = parseCardBack(line(2));
    // A back outside the sixteen, such as 9 or an unreadable line, becomes back 1.
    s.cardBack = uint8_t(isCardBack(back) ? back : 1);
    // Each flag is on only for its exact word; a missing or altered line turns it off.
    s.showInfo = line(3) == "info";
    s.showTime = line(4) == "time";
    s.showScore = line(5) == "score";
    s.animation = line(6) == "animation";
    s.autoplay = line(7) == "autoplay";
    s.soundfx = line(8) == "soundfx";
    s.shadow = line(9) == "shadow";
    // Lines 10 and 11 came later: a file that ends after line 9 leaves their start values.
    if (line(10) == "no message") s.noMoreMoves = 0;
    // Unknown deck text leaves the caller's deck.
    if (line(11) == "deck one") s.deck = 1;
    if (line(11) == "deck two") s.deck = 2;
    if (line(11) == "deck three") s.deck = 3;
}

// ---- "sol.dat" ----

int32_t statsCheck(const ModeStatistics& m) {
    // Example: bestScore 100, bestTime 50, wins 1, games 2 give 100 ^ 50 ^ 1 ^ 2 = 85, and 85 ^
    // 150 = 195.
    const uint32_t s = uint32_t(m.bestScore), t = uint32_t(m.bestTime);
    return int32_t(s ^ t ^ uint32_t(m.wins) ^ uint32_t(m.games) ^ (s + t));
}

namespace {

// Where each mode's record and check word lie: the two Klondike records and their check words,
// then the two Thoughtful ones the same way.
constexpr size_t recordOffset(int mode) { return (mode / 2) * 40 + (mode % 2) * 16; }
// Mode 0 has its record at 0 and check at 32, mode 1 at 16 and 36, mode 2 at 40 and 72, mode 3 at
// 56 and 76, so the last check ends at byte 80.
constexpr size_t checkOffset(int mode) { return (mode / 2) * 40 + 32 + (mode % 2) * 4; }

}  // namespace

std::vector<uint8_t> encodeStatistics(const ModeStatistics (&m)[4]) {
    std::vector<uint8_t> out;
    out.reserve(STATS_FILE_SIZE);
    // Each half writes its two 16-byte records, then their two check words, which matches the
    // offsets above.
    for (int half = 0; half < 2; ++half) {
        for (int mode = 2 * half; mode < 2 * half + 2; ++mode) {
            putInt32(out, m[mode].bestScore);
            putInt32(out, m[mode].bestTime);
            putInt32(out, m[mode].wins);
            putInt32(out, m[mode].games);
        }
        for (int mode = 2 * half; mode < 2 * half + 2; ++mode) putInt32(out, statsCheck(m[mode]));
    }
    return out;
}

void decodeStatistics(const uint8_t* data, size_t size, ModeStatistics (&m)[4]) {
    for (int mode = 0; mode < 4; ++mode) {
        // Each check word lies after its record, so a whole check word means a whole record; a
        // 40-byte file yields modes 0 and 1 only.
        if (checkOffset(mode) + 4 > size) continue;  // its check word was never read whole
        const uint8_t* r = data + recordOffset(mode);
        ModeStatistics read;
        read.bestScore = getInt32(r);
        read.bestTime = getInt32(r + 4);
        read.wins = getInt32(r + 8);
        read.games = getInt32(r + 12);
        // A record whose check does not match leaves m[mode] as it was.
        if (getInt32(data + checkOffset(mode)) == statsCheck(read)) m[mode] = read;
    }
}

// ---- "sol.gam" ----

namespace {

constexpr size_t PILES_OFFSET = 312;
constexpr size_t COUNTS_OFFSET = PILES_OFFSET + PILE_COUNT * 52;
constexpr size_t COUNTERS_OFFSET = COUNTS_OFFSET + PILE_COUNT;
// Cards take 52 × 6 = 312 bytes, each pile 52 entries, then one count per pile and four 4-byte
// counters.
static_assert(COUNTERS_OFFSET + 16 == SAVED_GAME_SIZE);

bool isConsistent(const SavedGame& g) {
    bool faceSeen[53] = {}, layerSeen[52] = {}, cardSeen[53] = {};
    for (int c = 1; c <= 52; ++c) {
        const Card& k = g.cards[c];
        // Layers below 52 and each seen once make the layers a permutation of 0..51.
        if (!matchesFace(k) || faceSeen[k.face] || k.layer >= 52 || layerSeen[k.layer] || k.pile >= PILE_COUNT)
            return false;
        faceSeen[k.face] = layerSeen[k.layer] = true;
    }
    int total = 0;
    for (int p = 0; p < PILE_COUNT; ++p) {
        if (g.pileCount[p] > 52) return false;
        total += g.pileCount[p];
        for (int i = 1; i <= 52; ++i) {
            const int c = g.piles[p][i];
            if (c > 52) return false;  // even above the count, a stale entry is a card number or 0
            // Entries past the pile's count are only range-checked, never counted.
            if (i > g.pileCount[p]) continue;
            // A listed card must be nonzero, listed in no other place, and its record must name
            // this pile.
            if (c == 0 || cardSeen[c] || g.cards[c].pile != p) return false;
            cardSeen[c] = true;
        }
    }
    auto inRange = [](int32_t v, int32_t high) { return v >= 0 && v <= high; };
    // With no card listed twice, a total of 52 puts every card in exactly one pile.
    return total == 52 && inRange(g.score, SAVED_COUNTER_LIMIT) && inRange(g.seconds, SAVED_COUNTER_LIMIT) &&
           inRange(g.recycles, SAVED_COUNTER_LIMIT) && inRange(g.bonus, START_WIN_BONUS);
}

}  // namespace

std::vector<uint8_t> encodeSavedGame(const SavedGame& g) {
    std::vector<uint8_t> out;
    out.reserve(SAVED_GAME_SIZE);
    for (int c = 1; c <= 52; ++c) putCard(out, g.cards[c]);
    // Index 0 of each pile row is skipped: 52 bytes per pile.
    for (int p = 0; p < PILE_COUNT; ++p) out.insert(out.end(), g.piles[p] + 1, g.piles[p] + 53);
    out.insert(out.end(), g.pileCount, g.pileCount + PILE_COUNT);
    putInt32(out, g.score);
    putInt32(out, g.seconds);
    putInt32(out, g.recycles);
    putInt32(out, g.bonus);
    return out;
}

bool decodeSavedGame(const uint8_t* data, size_t size, SavedGame& g) {
    if (size != SAVED_GAME_SIZE) return false;
    SavedGame read;
    // Decoded into a local record so g stays untouched on any failure.
    for (int c = 1; c <= 52; ++c) read.cards[c] = getCard(data + 6 * (c - 1));
    for (int p = 0; p < PILE_COUNT; ++p)
        for (int i = 1; i <= 52; ++i) read.piles[p][i] = data[PILES_OFFSET + 52 * p + (i - 1)];
    for (int p = 0; p < PILE_COUNT; ++p) read.pileCount[p] = data[COUNTS_OFFSET + p];
    read.score = getInt32(data + COUNTERS_OFFSET);
    read.seconds = getInt32(data + COUNTERS_OFFSET + 4);
    read.recycles = getInt32(data + COUNTERS_OFFSET + 8);
    read.bonus = getInt32(data + COUNTERS_OFFSET + 12);
    if (!isConsistent(read)) return false;
    g = read;
    return true;
}

// ---- "solr.dat" ----

std::vector<uint8_t> encodeDealFile(const Card (&cards)[53]) {
    std::vector<uint8_t> out;
    out.reserve(312);
    for (int c = 1; c <= 52; ++c) putCard(out, cards[c]);
    return out;
}

bool decodeDealFile(const uint8_t* data, size_t size, Card (&cards)[53]) {
    if (size != 312) return false;
    // Staged here so cards stays untouched when a later record fails.
    Card read[53] = {};
    bool seen[53] = {};
    for (int c = 1; c <= 52; ++c) {
        const Card k = getCard(data + 6 * (c - 1));
        // Only as the shuffle leaves a pack: face down in the stock, each record with its face's layer.
        if (!matchesFace(k) || seen[k.face] || !k.faceDown || k.layer != k.face - 1 || k.pile != STOCK) return false;
        seen[k.face] = true;
        read[c] = k;
    }
    for (int c = 1; c <= 52; ++c) cards[c] = read[c];
    return true;
}
