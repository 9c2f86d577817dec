// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/solver_search.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/clock.h"
#include "platform/worker.h"

SearchCopy copyOfTable() {
    SearchCopy c;
    std::memcpy(c.piles, piles, sizeof c.piles);
    std::memcpy(c.pileCount, pileCount, sizeof c.pileCount);
    c.faceDown[0] = c.rank[0] = c.suit[0] = 0;
    for (int k = 1; k <= 52; ++k) {
        c.faceDown[k] = cardTable[k].faceDown;
        c.rank[k] = cardTable[k].rank;
        c.suit[k] = cardTable[k].suit;
    }
    c.thoughtful = thoughtful;
    return c;
}

namespace {

// What a card can lie on: another card (1..52), the bottom of a foundation or the bottom of a
// column. Which foundation or which column is not said: the goals and the moves do not depend on
// it, so positions that differ only in the order of their columns, or of their foundations, have
// the same key and are stored once.
constexpr int NODES = 64;
constexpr int FOUNDATION_BOTTOM = 53;
constexpr int COLUMN_BOTTOM = 54;
int bottomNode(int p) { return isFoundation(p) ? FOUNDATION_BOTTOM : COLUMN_BOTTOM; }

struct Key {
    uint64_t w[2];
};
inline bool operator==(const Key& a, const Key& b) { return a.w[0] == b.w[0] && a.w[1] == b.w[1]; }

inline uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}
inline uint64_t hashKey(const Key& k) { return mix(k.w[0] ^ mix(k.w[1] + 0x9E3779B97F4A7C15ull)); }

// Keys live in fixed chunks so that growing never copies them; the hash table holds, per slot,
// the state's index + 1 in the low 24 bits and 8 more bits of its hash to skip most key reads.
constexpr int CHUNK_BITS = 14;
constexpr size_t CHUNK_KEYS = size_t(1) << CHUNK_BITS;
constexpr size_t CHUNK_BYTES = CHUNK_KEYS * sizeof(Key);
constexpr uint32_t INDEX_MASK = 0x00FFFFFFu;
constexpr uint32_t MAX_STATES = INDEX_MASK - 1;
constexpr size_t MAX_CHUNKS = (size_t(MAX_STATES) + CHUNK_KEYS - 1) / CHUNK_KEYS;
constexpr int MIN_TABLE_BITS = 12;

// How much work lies between two checkpoints inside the long steps: keys rehashed while the table
// grows (a few hundred microseconds at most), chunks freed while the store is released.
constexpr uint32_t REHASH_STRIDE = 4096;
constexpr size_t RELEASE_STRIDE = 1;

enum class Put { Added, Present, Full, Stopped };

// A column-to-column move packed into one number whose order is the fixed order of generation:
// by source column, then target column, then the run's position from the top of the source down.
struct RunMove {
    int source;    // COLUMN_1..COLUMN_7
    int target;    // COLUMN_1..COLUMN_7
    int position;  // 1..52, the run's bottom card in the source
};
constexpr int RUN_POSITION_BITS = 6;  // holds 63 - position, so that higher positions sort first
constexpr int RUN_TARGET_SHIFT = RUN_POSITION_BITS;
constexpr int RUN_SOURCE_SHIFT = RUN_TARGET_SHIFT + 3;
constexpr uint16_t RUN_POSITION_MASK = (1u << RUN_POSITION_BITS) - 1;
static_assert(COLUMN_7 - COLUMN_1 < 8, "a column index takes three bits");
static_assert(52 <= RUN_POSITION_MASK, "every position fits");

constexpr uint16_t packRun(const RunMove& m) {
    return uint16_t((m.source - COLUMN_1) << RUN_SOURCE_SHIFT | (m.target - COLUMN_1) << RUN_TARGET_SHIFT |
                    (RUN_POSITION_MASK - m.position));
}
constexpr RunMove unpackRun(uint16_t k) {
    return RunMove{COLUMN_1 + (k >> RUN_SOURCE_SHIFT), COLUMN_1 + ((k >> RUN_TARGET_SHIFT) & 7),
                   RUN_POSITION_MASK - (k & RUN_POSITION_MASK)};
}
static_assert(unpackRun(packRun({COLUMN_7, COLUMN_1, 52})).source == COLUMN_7);
static_assert(unpackRun(packRun({COLUMN_7, COLUMN_1, 52})).target == COLUMN_1);
static_assert(unpackRun(packRun({COLUMN_7, COLUMN_1, 52})).position == 52);
static_assert(packRun({COLUMN_1, COLUMN_2, 5}) < packRun({COLUMN_1, COLUMN_2, 4}), "higher runs first");
static_assert(packRun({COLUMN_1, COLUMN_7, 1}) < packRun({COLUMN_2, COLUMN_1, 19}), "then by source");

}  // namespace

struct StateSearch::Impl {
    size_t memoryLimit;

    // The copy's cards.
    uint8_t rank[53], suit[53], faceDown[53];
    bool thoughtful = false;

    // The cards on piles 4..14 and, for each, its choices of what to lie on and its field in the key.
    uint8_t members[53];
    int memberCount = 0;
    uint8_t choice[53][12];
    uint8_t choiceCount[53];
    uint8_t codeOf[53][NODES];
    uint8_t word[53], shift[53];
    uint64_t mask[53];
    // The cards that may be put on card x in a column: one rank lower, of the other colour.
    uint8_t lower[53][2];
    uint8_t lowerCount[53];
    uint8_t kings[4];
    int kingCount = 0;
    // The cards card x may be put on in a column (one rank higher, other colour), and its suit's
    // card one rank lower (0 when not on the columns and foundations).
    uint8_t higher[53][2];
    uint8_t higherCount[53];
    uint8_t predecessor[53];

    // Goal: does a pile whose top is t (or that is empty) reach it?
    bool goalOnColumnTop[53], goalOnFoundationTop[53];
    bool goalEmptyColumn = false, goalEmptyFoundation = false, endgame = false;

    // The state being expanded.
    Key cur{};
    uint8_t pile[PILE_COUNT][53];
    uint8_t count[PILE_COUNT];
    uint8_t pos[53], where[53], below[53];
    uint8_t runStart[PILE_COUNT];
    int onFoundations = 0;

    // The new positions of one expanded state, in the order they were generated. Consecutive
    // states are looked up in a pipeline: while state i is generated and its table slots fetched,
    // the keys that state i - 1 may match are fetched and the positions of state i - 2 are stored,
    // so that the memory accesses overlap. Positions are still stored strictly in order.
    static constexpr int MAX_MOVES = 256;
    struct Batch {
        Key keys[MAX_MOVES];
        uint64_t hash[MAX_MOVES];
        int size;
        bool goal;  // the move after the last one reached the goal
    };
    Batch batches[3];
    Batch* out = nullptr;

    // The store. Empty between searches: no chunk and no table.
    std::vector<std::unique_ptr<Key[]>> chunks;
    uint32_t stored = 0;
    struct FreeTable {
        void operator()(uint32_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint32_t[], FreeTable> table;
    int tableBits = 0;
    size_t bytes = 0, peak = 0;
    // The running search's worker, whose checkpoint the long steps pass too.
    plat::Worker* worker = nullptr;
    std::function<void(StorePhase, uint32_t)> probe;

    explicit Impl(size_t limit) : memoryLimit(limit) {}

    Key& keyAt(uint32_t i) { return chunks[i >> CHUNK_BITS][i & (CHUNK_KEYS - 1)]; }
    size_t tableSlots() const { return table ? size_t(1) << tableBits : 0; }

    void account() {
        bytes = chunks.size() * CHUNK_BYTES + tableSlots() * sizeof(uint32_t);
        peak = std::max(peak, bytes);
    }

    // A checkpoint where a stop needs no answer: the work goes on, only a pause waits.
    void pausePoint() {
        if (worker) worker->checkpoint();
    }

    // Gives every chunk and the table back, a few chunks between checkpoints.
    void release() {
        if (probe && (table || !chunks.empty())) probe(StorePhase::Releasing, stored);
        stored = 0;
        for (size_t freed = 1; !chunks.empty(); ++freed) {
            chunks.pop_back();
            if (freed % RELEASE_STRIDE == 0) {
                account();
                pausePoint();
            }
        }
        std::vector<std::unique_ptr<Key[]>>().swap(chunks);
        table.reset();
        tableBits = 0;
        account();
    }

    // An empty store with a small table; false when the system refuses the memory. The list of
    // chunks is reserved whole, so adding a chunk never moves it.
    bool begin() {
        release();
        chunks.reserve(MAX_CHUNKS);  // may throw std::bad_alloc, which run() answers
        table.reset(newTable(size_t(1) << MIN_TABLE_BITS));
        if (!table) return false;
        tableBits = MIN_TABLE_BITS;
        account();
        return true;
    }

    // Zeroed by calloc, which gets fresh zero pages for large tables instead of writing them.
    static uint32_t* newTable(size_t slots) { return static_cast<uint32_t*>(std::calloc(slots, sizeof(uint32_t))); }

    size_t slotOf(uint64_t h) const { return size_t(h >> (64 - tableBits)); }

    // Rebuilds the table at twice its size. Full when the bound or the system refuses the memory
    // (the system running out first answers the same as the bound), Stopped when the worker was
    // told to end on the way.
    Put grow() {
        const int newBits = tableBits + 1;
        const size_t newSlots = size_t(1) << newBits;
        const size_t newBytes = newSlots * sizeof(uint32_t);
        if (bytes + newBytes > memoryLimit) return Put::Full;
        std::unique_ptr<uint32_t[], FreeTable> fresh(newTable(newSlots));
        if (!fresh) return Put::Full;
        bytes += newBytes;
        peak = std::max(peak, bytes);
        if (probe) probe(StorePhase::Growing, stored);
        const size_t m = newSlots - 1;
        for (uint32_t i = 0; i < stored; ++i) {
            if (i % REHASH_STRIDE == 0 && worker && !worker->checkpoint()) {
                fresh.reset();
                account();
                return Put::Stopped;
            }
            const uint64_t h = hashKey(keyAt(i));
            size_t s = size_t(h >> (64 - newBits));
            while (fresh[s] != 0) s = (s + 1) & m;
            fresh[s] = (i + 1) | (uint32_t(h & 0xFF) << 24);
        }
        table = std::move(fresh);
        tableBits = newBits;
        account();
        return Put::Added;
    }

    Put put(const Key& k) { return put(k, hashKey(k)); }

    Put put(const Key& k, uint64_t h) {
        const uint32_t tag = uint32_t(h & 0xFF) << 24;
        size_t m = tableSlots() - 1;
        size_t s = slotOf(h);
        for (; table[s] != 0; s = (s + 1) & m) {
            const uint32_t v = table[s];
            if ((v & ~INDEX_MASK) == tag && keyAt((v & INDEX_MASK) - 1) == k) return Put::Present;
        }
        if (stored >= MAX_STATES) return Put::Full;
        if ((stored >> CHUNK_BITS) >= chunks.size()) {
            if (bytes + CHUNK_BYTES > memoryLimit) return Put::Full;
            std::unique_ptr<Key[]> chunk(new (std::nothrow) Key[CHUNK_KEYS]);
            if (!chunk) return Put::Full;
            chunks.push_back(std::move(chunk));  // within the reserved capacity
            account();
        }
        // Keep the table at most 70% full.
        if ((size_t(stored) + 1) * 10 > tableSlots() * 7) {
            if (const Put grown = grow(); grown != Put::Added) return grown;
            m = tableSlots() - 1;
            for (s = slotOf(h); table[s] != 0; s = (s + 1) & m) {
            }
        }
        keyAt(stored) = k;
        table[s] = (stored + 1) | tag;
        ++stored;
        return Put::Added;
    }

    static bool otherColour(int suitA, int suitB) { return ((suitA + suitB) & 1) != 0; }

    void addChoice(int x, int node) {
        for (int i = 0; i < choiceCount[x]; ++i)
            if (choice[x][i] == node) return;
        choice[x][choiceCount[x]++] = uint8_t(node);
    }

    // Takes the copy; false when it is not cards of one pack (the table would be corrupt), which
    // the key could not describe.
    bool prepare(const SearchCopy& copy, SearchGoal goal) {
        std::memcpy(rank, copy.rank, sizeof rank);
        std::memcpy(suit, copy.suit, sizeof suit);
        std::memcpy(faceDown, copy.faceDown, sizeof faceDown);
        thoughtful = copy.thoughtful != 0;
        endgame = goal == SearchGoal::Endgame;

        for (int p = 0; p < PILE_COUNT; ++p)
            if (copy.pileCount[p] > 52) return false;
        memberCount = 0;
        kingCount = 0;
        uint8_t originalPile[53] = {};
        uint8_t originalBelow[53] = {};
        bool faceSeen[4][14] = {};
        for (int p = FOUNDATION_1; p <= COLUMN_7; ++p)
            for (int i = 1; i <= copy.pileCount[p]; ++i) {
                const int x = copy.piles[p][i];
                if (x < 1 || x > 52 || originalPile[x] != 0) return false;
                if (rank[x] < 1 || rank[x] > 13 || suit[x] > 3 || faceSeen[suit[x]][rank[x]]) return false;
                faceSeen[suit[x]][rank[x]] = true;
                originalPile[x] = uint8_t(p);
                originalBelow[x] = uint8_t(i == 1 ? bottomNode(p) : copy.piles[p][i - 1]);
                members[memberCount++] = uint8_t(x);
            }
        // By card number, not by pile: a position and any reordering of its columns or foundations
        // then give the same choices, the same keys and the same search, state for state.
        std::sort(members, members + memberCount);

        // A face-down column card never moves on its own (every move starts from a face-up card),
        // so it keeps lying on what it lies on now.
        for (int k = 0; k < memberCount; ++k) {
            const int x = members[k];
            choiceCount[x] = 0;
            addChoice(x, originalBelow[x]);
            lowerCount[x] = higherCount[x] = predecessor[x] = 0;
            if (rank[x] == 13) kings[kingCount++] = uint8_t(x);
            for (int j = 0; j < memberCount; ++j) {
                const int y = members[j];
                const bool fits = otherColour(suit[x], suit[y]);
                if (fits && rank[y] + 1 == rank[x]) lower[x][lowerCount[x]++] = uint8_t(y);
                if (fits && rank[y] == rank[x] + 1) higher[x][higherCount[x]++] = uint8_t(y);
                if (suit[y] == suit[x] && rank[y] + 1 == rank[x]) predecessor[x] = uint8_t(y);
            }
            if (faceDown[x] && isColumn(originalPile[x])) continue;
            for (int j = 0; j < memberCount; ++j) {
                const int y = members[j];
                if (rank[y] == rank[x] + 1 && otherColour(suit[x], suit[y])) addChoice(x, y);
                if (rank[y] + 1 == rank[x] && suit[y] == suit[x]) addChoice(x, y);
            }
            if (rank[x] == 13) addChoice(x, COLUMN_BOTTOM);
            if (rank[x] == 1) addChoice(x, FOUNDATION_BOTTOM);
        }

        // Key fields, widest first so they pack into two words without straddling. With distinct
        // faces no card has more than 4 choices (a king 3): at most 104 bits in all.
        uint8_t order[53];
        std::memcpy(order, members, size_t(memberCount));
        auto width = [&](int x) {
            int w = 0;
            while ((1 << w) < choiceCount[x]) ++w;
            return w;
        };
        // A stable insertion sort: at most 52 cards, and unlike std::stable_sort it asks for no memory.
        for (int i = 1; i < memberCount; ++i)
            for (int j = i; j > 0 && width(order[j]) > width(order[j - 1]); --j) std::swap(order[j], order[j - 1]);
        int used[2] = {0, 0};
        for (int k = 0; k < memberCount; ++k) {
            const int x = order[k];
            const int w = width(x);
            const int wi = used[0] + w <= 64 ? 0 : 1;
            word[x] = uint8_t(wi);
            // A card with one choice takes no bits; shift 0 keeps its shifts defined when a word is full.
            shift[x] = uint8_t(w == 0 ? 0 : used[wi]);
            mask[x] = (uint64_t(1) << w) - 1;
            used[wi] += w;
            std::memset(codeOf[x], 0xFF, sizeof codeOf[x]);
            for (int i = 0; i < choiceCount[x]; ++i) codeOf[x][choice[x][i]] = uint8_t(i);
        }

        // Goal tables.
        const int wastePile = copy.pileCount[WASTE_3] ? WASTE_3
                              : copy.pileCount[WASTE_2] ? WASTE_2
                              : copy.pileCount[WASTE]   ? WASTE
                                                        : NONE;
        const bool wasteGoal = goal == SearchGoal::WasteCard && wastePile != NONE;
        const int w = wasteGoal ? copy.piles[wastePile][copy.pileCount[wastePile]] : 0;
        for (int t = 1; t <= 52; ++t) {
            const bool uncovered = !thoughtful && faceDown[t];
            goalOnColumnTop[t] = uncovered || (wasteGoal && !faceDown[t] && rank[t] == rank[w] + 1 &&
                                               otherColour(suit[t], suit[w]));
            goalOnFoundationTop[t] = wasteGoal && suit[t] == suit[w] && rank[t] + 1 == rank[w];
        }
        goalEmptyColumn = wasteGoal && rank[w] == 13;
        goalEmptyFoundation = wasteGoal && rank[w] == 1;
        return true;
    }

    // Loads stored state i into the piles.
    void load(uint32_t i) {
        cur = keyAt(i);
        uint8_t above[NODES] = {};
        // The piles' bottom cards go to the foundations and the columns in the order of their card
        // numbers, so a key always loads into the same piles.
        uint8_t bottom[PILE_COUNT] = {};
        int nextFoundation = FOUNDATION_1, nextColumn = COLUMN_1;
        for (int k = 0; k < memberCount; ++k) {
            const int x = members[k];
            const int b = choice[x][(cur.w[word[x]] >> shift[x]) & mask[x]];
            below[x] = uint8_t(b);
            if (b == FOUNDATION_BOTTOM) bottom[nextFoundation++] = uint8_t(x);
            else if (b == COLUMN_BOTTOM) bottom[nextColumn++] = uint8_t(x);
            else above[b] = uint8_t(x);
        }
        onFoundations = 0;
        for (int p = FOUNDATION_1; p <= COLUMN_7; ++p) {
            int n = 0;
            for (int node = bottom[p]; node != 0; node = above[node]) {
                pile[p][++n] = uint8_t(node);
                pos[node] = uint8_t(n);
                where[node] = uint8_t(p);
            }
            count[p] = uint8_t(n);
            if (isFoundation(p)) onFoundations += n;
        }
        for (int c = COLUMN_1; c <= COLUMN_7; ++c) {
            int r = count[c];
            if (thoughtful)
                while (r > 1 && rank[pile[c][r - 1]] == rank[pile[c][r]] + 1 &&
                       otherColour(suit[pile[c][r - 1]], suit[pile[c][r]]))
                    --r;
            else
                r = 1;
            runStart[c] = uint8_t(r);
        }
    }

    bool goalHoldsNow() const {
        for (int c = COLUMN_1; c <= COLUMN_7; ++c)
            if (count[c] == 0 ? goalEmptyColumn : goalOnColumnTop[pile[c][count[c]]]) return true;
        for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f)
            if (count[f] == 0 ? goalEmptyFoundation : goalOnFoundationTop[pile[f][count[f]]]) return true;
        return endgame && onFoundations == 52;
    }

    bool pileTopReachesGoal(int p, int height) const {
        if (isColumn(p)) return height == 0 ? goalEmptyColumn : goalOnColumnTop[pile[p][height]];
        return height == 0 ? goalEmptyFoundation : goalOnFoundationTop[pile[p][height]];
    }

    enum class Step { Go, Goal, Full, Stopped };

    // Moves the cards of pile `from` at positions fromPos..top onto pile `to`, whose top is `onto`.
    // Only the two piles change, and neither reached the goal before the move.
    Step move(int from, int fromPos, int to, int onto) {
        const int u = pile[from][fromPos];
        const int topOfRun = pile[from][count[from]];
        if (pileTopReachesGoal(from, fromPos - 1)) return Step::Goal;
        if (isColumn(to) ? goalOnColumnTop[topOfRun] : goalOnFoundationTop[topOfRun]) return Step::Goal;
        if (endgame && isFoundation(to) && onFoundations + 1 == 52) return Step::Goal;
        Key& k = out->keys[out->size++];
        k = cur;
        k.w[word[u]] ^= uint64_t(codeOf[u][below[u]] ^ codeOf[u][onto]) << shift[u];
        return Step::Go;
    }

    // Pipeline stage 1: hash the positions and fetch their table slots.
    void fetchSlots(Batch& b) {
        for (int i = 0; i < b.size; ++i) {
            b.hash[i] = hashKey(b.keys[i]);
            __builtin_prefetch(&table[slotOf(b.hash[i])]);
        }
    }

    // Stage 2: fetch the stored key each position may equal.
    void fetchKeys(const Batch& b) {
        const size_t m = tableSlots() - 1;
        for (int i = 0; i < b.size; ++i) {
            const uint32_t tag = uint32_t(b.hash[i] & 0xFF) << 24;
            for (size_t s = slotOf(b.hash[i]); table[s] != 0; s = (s + 1) & m)
                if ((table[s] & ~INDEX_MASK) == tag) {
                    __builtin_prefetch(&keyAt((table[s] & INDEX_MASK) - 1));
                    break;
                }
        }
    }

    // Stage 3: store the positions that are new, in order.
    Step storeBatch(const Batch& b) {
        for (int i = 0; i < b.size; ++i) switch (put(b.keys[i], b.hash[i])) {
                case Put::Full: return Step::Full;
                case Put::Stopped: return Step::Stopped;
                default: break;
            }
        return b.goal ? Step::Goal : Step::Go;
    }

    // Expands level states first..last-1: generates each one's moves in the fixed order up to the
    // first that reaches the goal, and stores the new positions.
    Step expandLevel(uint32_t first, uint32_t last, plat::Worker* worker) {
        Batch* inFlight[2];
        int n = 0;
        for (uint32_t i = first; i < last; ++i) {
            if (worker && !worker->checkpoint()) return Step::Stopped;
            load(i);
            out = &batches[i % 3];
            out->size = 0;
            out->goal = generate() == Step::Goal;
            fetchSlots(*out);
            if (n == 2) {
                if (const Step r = storeBatch(*inFlight[0]); r != Step::Go) return r;
                inFlight[0] = inFlight[1];
                n = 1;
            }
            if (n == 1) fetchKeys(*inFlight[0]);
            inFlight[n++] = out;
            if (out->goal) break;
        }
        for (int k = 0; k < n; ++k)
            if (const Step r = storeBatch(*inFlight[k]); r != Step::Go) return r;
        return Step::Go;
    }

    // The dive: depth first from the starting position, always down the first new position in the
    // order of generation, so that cards go to the foundations before anything else. A won endgame
    // usually lies many levels deep, past millions of states of the level search, yet is found in a
    // few hundred steps this way. It answers only "goal reached", along a path of real moves, so it
    // never changes a verdict; when its budget or the store runs out, the level search decides. The
    // positions it went down are kept in the store, which the level search then starts afresh.
    static constexpr int DIVE_STEPS = 1 << 16;
    struct DiveFrame {
        uint32_t state;
        int next;  // the first of its moves not yet tried
    };
    Batch diveBatch;

    Step dive(plat::Worker* worker) {
        std::vector<DiveFrame> path;
        path.reserve(64);
        path.push_back({0, 0});
        for (int step = 0; step < DIVE_STEPS && !path.empty(); ++step) {
            if (worker && !worker->checkpoint()) return Step::Stopped;
            load(path.back().state);
            out = &diveBatch;
            out->size = 0;
            if (generate() == Step::Goal) return Step::Goal;
            int i = path.back().next;
            for (; i < out->size; ++i) {
                const Put r = put(out->keys[i]);
                if (r == Put::Stopped) return Step::Stopped;
                if (r == Put::Full) return Step::Go;
                if (r == Put::Added) break;
            }
            if (i == out->size) {
                path.pop_back();  // every move of this position tried
                continue;
            }
            path.back().next = i + 1;
            path.push_back({stored - 1, 0});
        }
        return Step::Go;
    }

    Step generate() {
        Step r;
        // Empty piles all give the same key, so a card goes to the first empty one only: the moves
        // to the others would find a stored state.
        int emptyFoundation = NONE, emptyColumn = NONE;
        for (int f = FOUNDATION_4; f >= FOUNDATION_1; --f)
            if (count[f] == 0) emptyFoundation = f;
        for (int c = COLUMN_7; c >= COLUMN_1; --c)
            if (count[c] == 0) emptyColumn = c;
        // Column to foundation, columns left to right. An ace goes to an empty foundation, any
        // other card only where its suit's card one rank lower lies on top.
        for (int c = COLUMN_1; c <= COLUMN_7; ++c) {
            if (count[c] == 0) continue;
            const int x = pile[c][count[c]];
            if (faceDown[x]) continue;
            if (rank[x] == 1) {
                if (emptyFoundation != NONE &&
                    (r = move(c, count[c], emptyFoundation, FOUNDATION_BOTTOM)) != Step::Go)
                    return r;
            } else if (const int y = predecessor[x]; y && isFoundation(where[y]) && pos[y] == count[where[y]]) {
                if ((r = move(c, count[c], where[y], y)) != Step::Go) return r;
            }
        }
        // Foundation to column, columns left to right: a king to an empty column, any other card
        // onto the columns whose top is one of its two cards one rank higher of the other colour.
        for (int f = FOUNDATION_1; f <= FOUNDATION_4; ++f) {
            if (count[f] == 0) continue;
            const int x = pile[f][count[f]];
            if (rank[x] == 13) {
                if (emptyColumn != NONE && (r = move(f, count[f], emptyColumn, COLUMN_BOTTOM)) != Step::Go) return r;
                continue;
            }
            int to[2], n = 0;
            for (int i = 0; i < higherCount[x]; ++i) {
                const int y = higher[x][i];
                if (isColumn(where[y]) && pos[y] == count[where[y]]) to[n++] = y;
            }
            if (n == 2 && where[to[1]] < where[to[0]]) std::swap(to[0], to[1]);
            for (int i = 0; i < n; ++i)
                if ((r = move(f, count[f], where[to[i]], to[i])) != Step::Go) return r;
        }
        // Column to column, by source, then target, then the run's position from the top down. Only
        // the cards that fit a target can start a run onto it, so those few are looked up and put
        // in that order.
        uint16_t runs[64];
        int n = 0;
        auto consider = [&](int u, int t, bool king) {
            const int s = where[u], p = pos[u];
            if (!isColumn(s) || s == t || faceDown[u] || p < runStart[s] || (king && p == 1)) return;
            runs[n++] = packRun({s, t, p});
        };
        for (int t = COLUMN_1; t <= COLUMN_7; ++t) {
            if (count[t] == 0) {
                if (t == emptyColumn)
                    for (int i = 0; i < kingCount; ++i) consider(kings[i], t, true);
            } else if (const int onto = pile[t][count[t]]; !faceDown[onto]) {
                for (int i = 0; i < lowerCount[onto]; ++i) consider(lower[onto][i], t, false);
            }
        }
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && runs[j] < runs[j - 1]; --j) std::swap(runs[j], runs[j - 1]);
        for (int i = 0; i < n; ++i) {
            const RunMove m = unpackRun(runs[i]);
            const int onto = count[m.target] ? pile[m.target][count[m.target]] : COLUMN_BOTTOM;
            if ((r = move(m.source, m.position, m.target, onto)) != Step::Go) return r;
        }
        return Step::Go;
    }
};

StateSearch::StateSearch(size_t memoryLimit) : impl_(std::make_unique<Impl>(memoryLimit)) {}
StateSearch::~StateSearch() = default;

size_t StateSearch::storedStates() const { return impl_->stored; }

size_t StateSearch::heldBytes() const { return impl_->bytes; }

std::array<uint8_t, 231> StateSearch::storedState(uint32_t i) const {
    Impl& s = *impl_;
    std::array<uint8_t, 231> out{};
    if (i >= s.stored) return out;
    s.load(i);
    for (int k = 0; k < 11; ++k) {
        const int p = FOUNDATION_1 + k;
        out[size_t(k)] = s.count[p];
        for (int n = 1; n <= s.count[p] && n <= 20; ++n) out[size_t(11 + k * 20 + n - 1)] = s.pile[p][n];
    }
    return out;
}

void StateSearch::clear(plat::Worker* worker) {
    impl_->worker = worker;
    impl_->release();
    impl_->worker = nullptr;
}

void StateSearch::setPhaseProbe(std::function<void(StorePhase, uint32_t)> probe) { impl_->probe = std::move(probe); }

int StateSearch::run(const SearchCopy& copy, SearchGoal goal, double limitSeconds, plat::Worker* worker) {
    Impl& s = *impl_;
    stats_ = SearchStats{};
    const int64_t started = plat::clock::monotonicMs();
    s.worker = worker;

    auto finish = [&](SearchEnd end) {
        stats_.end = end;
        stats_.statesStored = s.stored;
        stats_.peakBytes = s.peak;
        stats_.seconds = double(plat::clock::monotonicMs() - started) / 1000.0;
        const int verdict = end == SearchEnd::Stuck ? 1 : 0;
        if (verdict == 0) s.release();
        s.worker = nullptr;
        return verdict;
    };

    // Memory refused anywhere on the way (the store, the list of levels) answers like the bound:
    // the search is abandoned, never the program.
    try {
        if (!s.begin()) return finish(SearchEnd::MemoryLimit);
        s.peak = s.bytes;
        if (!s.prepare(copy, goal)) return finish(SearchEnd::BadCopy);

        // The starting position: its key is all zeros, every card lying on what it lies on now.
        if (s.put(Key{}) != Put::Added) return finish(SearchEnd::MemoryLimit);
        s.load(0);
        if (s.goalHoldsNow()) {
            s.stored = 0;
            return finish(SearchEnd::GoalReached);
        }
        const int64_t t0 = plat::clock::monotonicMs();  // the dive's time counts against the limit
        if (goal == SearchGoal::Endgame) {
            const Impl::Step r = s.dive(worker);
            if (r == Impl::Step::Stopped) return finish(SearchEnd::Stopped);
            if (r == Impl::Step::Goal) {
                stats_.foundByDive = true;
                s.stored = 0;
                return finish(SearchEnd::GoalReached);
            }
            if (!s.begin()) return finish(SearchEnd::MemoryLimit);
            if (s.put(Key{}) != Put::Added) return finish(SearchEnd::MemoryLimit);
        }
        stats_.levelSizes.push_back(1);

        uint32_t levelBegin = 0;
        for (;;) {
            const uint32_t levelEnd = s.stored;
            const Impl::Step r = s.expandLevel(levelBegin, levelEnd, worker);
            if (r == Impl::Step::Stopped) return finish(SearchEnd::Stopped);
            stats_.levelSizes.push_back(s.stored - levelEnd);
            if (r == Impl::Step::Goal) return finish(SearchEnd::GoalReached);
            if (r == Impl::Step::Full) return finish(SearchEnd::MemoryLimit);
            if (double(plat::clock::monotonicMs() - t0) / 1000.0 > limitSeconds) return finish(SearchEnd::TimeLimit);
            if (s.stored == levelEnd) return finish(SearchEnd::Stuck);
            levelBegin = levelEnd;
        }
    } catch (const std::bad_alloc&) {
        return finish(SearchEnd::MemoryLimit);
    }
}
