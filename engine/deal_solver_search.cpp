// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/deal_solver_search.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

// How the search stays small without ever calling a winnable position lost. Each shortcut keeps,
// for every winnable position, a winning line that uses only the moves still tried:
//
// - Positions are remembered by a 128-bit key that says, for every card, what it lies on (another
//   card or the bottom of a column), whether it is face down, how far each foundation has come,
//   which cards are left in the stock and, where it matters, how many lie on the waste. Which
//   column holds which pile is not in it, so positions that differ only in the order of their
//   columns are one position.
//
// - The stock is not searched draw by draw: from each position every card that drawing (and
//   turning the waste back) can bring to the top of the waste is a candidate at once. In Draw One
//   every card of the stock can, whenever it is wanted, so how many lie on the waste does not
//   matter; in Draw Three it matters only while it is not a multiple of three or the whole stock,
//   because from those counts the stock can be run out, turned back and drawn to any of the others.
//
// - A column's top card goes up at once when both foundations of the other colour have reached one
//   rank below it and the other foundation of its colour two ranks below. Every card those
//   foundations hold could then only ever lie on cards they hold too, so a winning line never needs
//   one of them down, nothing will ever be put on this card, and a line that kept it below wins as
//   well with it up. In Draw One the stock's cards that follow a foundation in an unbroken row
//   count as up without leaving the stock (see upTo), where any of them can still be had. (In Draw
//   Three a card gone from the stock changes which cards later draws bring up, so there the
//   choice is searched.)
//
// - A run that builds on a card whose twin (the other card of the same rank and colour) lies free
//   on top of a column can move across and back at will; the search keeps it on the twin with the
//   lower number and never tries the other. What the other would allow it offers as one move: the
//   run moves across and a card goes where it was, or the card it lay on goes up.
//
// - Cards are brought onto the columns from the foundations, and in Draw One from the stock, only
//   to make a place for a card already in play. A winning line can leave each such card where it
//   is until, in a row of such moves, a card in play (a column's, or in Draw Three one the stock
//   brings up) is put on one of them; so the first of the row is one that takes part in it. Which
//   can is worked out in a looser game where a place, once made, stays free for any number of
//   cards, and a card of a foundation comes only after those above it; what the real game can do,
//   the looser one can too.
//
// - A card that would go straight back up (see above) does not come down, and a run with nothing
//   under it does not move to another empty column.
//
// - A position in which some card could never go up even in a looser game (see hopeless) is not
//   searched on: its loss is seen at once, where move by move it could take millions of positions.

namespace dealsolver {
namespace {

// The most a column can hold: below its top run of cards building down in alternate colours at
// most 7 others (the input is checked for it), and on them a run of at most 13.
constexpr int MAX_COLUMN = 20;
static_assert(MAX_UNDER_RUN + 13 <= MAX_COLUMN, "a column never outgrows its row");
constexpr int MAX_STOCK = 52;
constexpr uint8_t ON_FOUNDATION = 7;
constexpr uint8_t IN_STOCK = 8;
constexpr int BOTTOM = 52;  // what the lowest card of a column lies on
constexpr uint8_t CLEAR = 0x80;  // a move's target: first clear the way (see apply)

int rankOf(int c) { return c % 13 + 1; }
int suitOf(int c) { return c / 13; }
int cardId(int suit, int rank) { return suit * 13 + rank - 1; }

struct Key {
    uint64_t a = 0, b = 0;
    void flip(const Key& k) {
        a ^= k.a;
        b ^= k.b;
    }
};

// A random 128-bit value for every fact a key is made of.
struct KeyParts {
    Key below[52][BOTTOM + 1];  // card c lies on card x, or on the bottom of a column
    Key faceDown[52];
    Key inStock[52];
    Key foundation[4][14];  // the suit's foundation holds this many cards
    Key drawn[MAX_STOCK + 1];

    KeyParts() {
        uint64_t s = 0x5DEECE66Dull;
        auto next = [&s] {
            uint64_t z = (s += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return z ^ (z >> 31);
        };
        auto fill = [&next](Key* k, size_t n) {
            for (size_t i = 0; i < n; ++i) k[i] = Key{next(), next()};
        };
        fill(&below[0][0], sizeof below / sizeof(Key));
        fill(faceDown, 52);
        fill(inStock, 52);
        fill(&foundation[0][0], 4 * 14);
        fill(drawn, MAX_STOCK + 1);
    }
};
const KeyParts& keyParts() {
    static const KeyParts parts;
    return parts;
}

// The two cards a card may be put on in a column: one rank higher, of the other colour (twins).
struct Neighbours {
    uint8_t higher[52][2];
    Neighbours() {
        for (int c = 0; c < 52; ++c)
            for (int i = 0; i < 2; ++i)
                higher[c][i] = rankOf(c) < 13 ? uint8_t(cardId(suitOf(c) ^ (i == 0 ? 1 : 3), rankOf(c) + 1)) : uint8_t(0xFF);
    }
};
const Neighbours& neighbours() {
    static const Neighbours n;
    return n;
}

struct Node {
    uint8_t col[COLUMNS][MAX_COLUMN];
    uint8_t len[COLUMNS];
    uint8_t down[COLUMNS];
    uint8_t found[4];
    uint8_t seq[MAX_STOCK];  // the stock and waste in drawing order
    uint8_t n;               // cards in seq
    uint8_t ptr;             // cards of seq on the waste; seq[ptr - 1] is its top
    uint8_t where[52];       // column 0..6, ON_FOUNDATION or IN_STOCK
    uint8_t at[52];          // position in its column, or index in seq
    Key key;
};

// The positions seen, as keys in an open-addressed table. A zero first word marks an empty slot,
// so every stored key has its lowest bit set.
class Seen {
public:
    enum class Put { Added, Present, Full };

    explicit Seen(size_t maxStates) : max_(maxStates) {}

    Put put(Key k) {
        k.a |= 1;
        if ((!slots_ || (count_ + 1) * 4 > capacity() * 3) && count_ < max_ && !grow()) return Put::Full;
        const size_t m = capacity() - 1;
        for (size_t i = size_t(k.a >> bitsShift_) & m;; i = (i + 1) & m) {
            Key& s = slots_[i];
            if (s.a == k.a && s.b == k.b) return Put::Present;
            if (s.a != 0) continue;
            if (count_ >= max_) return Put::Full;
            s = k;
            ++count_;
            return Put::Added;
        }
    }

    void prefetch(const Key& k) const {
        if (slots_) __builtin_prefetch(&slots_[size_t((k.a | 1) >> bitsShift_) & (capacity() - 1)]);
    }

    size_t count() const { return count_; }
    size_t bytes() const { return capacity() * sizeof(Key); }
    size_t peakBytes() const { return peak_; }

private:
    size_t capacity() const { return slots_ ? size_t(1) << bits_ : 0; }

    bool grow() {
        const int bits = slots_ ? bits_ + 1 : 16;
        const size_t n = size_t(1) << bits;
        std::unique_ptr<Key[]> fresh(new (std::nothrow) Key[n]);
        if (!fresh) return false;
        peak_ = std::max(peak_, bytes() + n * sizeof(Key));
        const size_t m = n - 1;
        const int shift = 64 - bits;
        for (size_t i = 0, old = capacity(); i < old; ++i) {
            const Key& k = slots_[i];
            if (k.a == 0) continue;
            size_t j = size_t(k.a >> shift) & m;
            while (fresh[j].a != 0) j = (j + 1) & m;
            fresh[j] = k;
        }
        slots_ = std::move(fresh);
        bits_ = bits;
        bitsShift_ = shift;
        return true;
    }

    std::unique_ptr<Key[]> slots_;
    int bits_ = 0, bitsShift_ = 0;
    size_t count_ = 0, max_, peak_ = 0;
};

class Search {
public:
    Search(const Start& start, const SolveLimits& limits)
        : drawOne_(start.drawOne), thoughtful_(start.thoughtful), plain_(start.plain), narrow_(start.narrow && !start.plain),
          limits_(limits), seen_(limits.maxStates),
          parts_(keyParts()), nb_(neighbours()) {
        for (int t = 0; t < COLUMNS; ++t) {
            for (uint8_t c : start.columns[t]) {
                root_.where[c] = uint8_t(t);
                root_.at[c] = root_.len[t];
                root_.col[t][root_.len[t]++] = c;
            }
            root_.down[t] = thoughtful_ ? 0 : start.down[t];
        }
        for (int s = 0; s < 4; ++s) {
            root_.found[s] = start.foundation[s];
            for (int r = 1; r <= start.foundation[s]; ++r) root_.where[cardId(s, r)] = ON_FOUNDATION;
        }
        for (uint8_t c : start.stock) {
            root_.where[c] = IN_STOCK;
            root_.at[c] = root_.n;
            root_.seq[root_.n++] = c;
        }
        root_.ptr = start.drawn;
        root_.key = fullKey(root_);
        for (int t = 0; t < COLUMNS; ++t) turnUp(root_, t);
    }

    Outcome run() {
        Outcome out;
        started_ = std::chrono::steady_clock::now();
        settle(root_);
        if (won(root_)) return finish(out, Verdict::Winnable);
        if (!plain_ && hopeless(root_)) return finish(out, Verdict::NotWinnable);
        seen_.put(root_.key);
        frames_.push_back(Frame{root_, 0, 0, 0, 0, 0});
        for (uint32_t work = 0;; ++work) {
            if (work > 0) {
                if (frames_.empty()) return finish(out, narrow_ ? Verdict::Unknown : Verdict::NotWinnable);
                if ((work & 255) == 0 && outOfTime()) return finish(out, Verdict::Unknown);
                Frame& f = frames_.back();
                if (f.next == f.end) {
                    moves_.resize(f.begin);
                    stepPool_.resize(f.stepPoolMark);
                    steps_.resize(f.stepMark);
                    frames_.pop_back();
                    continue;
                }
                // Down to the next position not seen before, as expand() left it.
                const uint32_t i = f.next++;
                const uint32_t mark = uint32_t(steps_.size());
                steps_.insert(steps_.end(), stepPool_.begin() + spans_[i].first, stepPool_.begin() + spans_[i].second);
                frames_.push_back(Frame{pool_[i], 0, 0, 0, mark, 0});
                peakFrames_ = std::max(peakFrames_, frames_.capacity());
            }
            switch (expand(frames_.back())) {
                case Expansion::Open: break;
                case Expansion::Won: return finish(out, Verdict::Winnable);
                case Expansion::Full: return finish(out, Verdict::Unknown);
            }
        }
    }

private:
    struct Frame {
        Node node;
        uint32_t begin, next, end;  // its moves in moves_, with their positions in pool_
        uint32_t stepMark;          // steps_ before the move that led here
        uint32_t stepPoolMark;      // stepPool_ before its moves' steps
    };

    Outcome& finish(Outcome& out, Verdict v) {
        out.verdict = v;
        if (v == Verdict::Winnable) out.steps = steps_;
        out.states = seen_.count();
        out.peakBytes = seen_.peakBytes() + peakFrames_ * sizeof(Frame) + moves_.capacity() * sizeof(Step) +
                        pool_.capacity() * (sizeof(Node) + sizeof(spans_[0])) +
                        (steps_.capacity() + stepPool_.capacity()) * sizeof(Step);
        return out;
    }

    enum class Expansion { Open, Won, Full };

    // The moves of the frame's position that lead to positions not seen before, which are now
    // marked as seen: all of them are looked up together, so that their memory is fetched at once.
    // Won when one of them wins; steps_ then holds the whole way.
    Expansion expand(Frame& f) {
        const uint32_t begin = uint32_t(moves_.size());
        generate(f.node);
        const uint32_t end = uint32_t(moves_.size());
        if (pool_.size() < end) {
            pool_.resize(std::max<size_t>(end, 2 * pool_.size()));
            spans_.resize(pool_.size());
            reshapes_.resize(pool_.size());
        }
        f.stepPoolMark = uint32_t(stepPool_.size());
        for (uint32_t i = begin; i < end; ++i) {
            const size_t mark = steps_.size();
            Node& n = pool_[i];
            n = f.node;
            reshaped_ = false;
            apply(n, moves_[i]);
            settle(n);
            reshapes_[i] = reshaped_;
            if (won(n)) return Expansion::Won;
            spans_[i] = {uint32_t(stepPool_.size()), uint32_t(stepPool_.size() + steps_.size() - mark)};
            stepPool_.insert(stepPool_.end(), steps_.begin() + long(mark), steps_.end());
            steps_.resize(mark);
            seen_.prefetch(n.key);
        }
        uint32_t kept = begin;
        for (uint32_t i = begin; i < end; ++i) {
            const Seen::Put put = seen_.put(pool_[i].key);
            if (put == Seen::Put::Full) return Expansion::Full;
            // A position that can no longer be won stays marked as seen, so it is judged only once.
            // One reached by cards going up alone can do all its parent could, and more.
            if (put != Seen::Put::Added || (!plain_ && reshapes_[i] && hopeless(pool_[i]))) continue;
            if (kept != i) {
                moves_[kept] = moves_[i];
                pool_[kept] = pool_[i];
                spans_[kept] = spans_[i];
            }
            ++kept;
        }
        moves_.resize(kept);
        f.begin = f.next = begin;
        f.end = kept;
        return Expansion::Open;
    }

    bool outOfTime() const {
        if (limits_.stop && limits_.stop->load(std::memory_order_relaxed)) return true;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        return s > limits_.seconds;
    }

    // ---- the position and its key

    uint8_t drawnPart(int ptr, int n) const { return (drawOne_ || ptr % 3 == 0 || ptr == n) ? 0 : uint8_t(ptr); }

    Key fullKey(const Node& s) const {
        Key k;
        for (int t = 0; t < COLUMNS; ++t)
            for (int p = 0; p < s.len[t]; ++p) {
                const int c = s.col[t][p];
                k.flip(parts_.below[c][p ? s.col[t][p - 1] : BOTTOM]);
                if (p < s.down[t]) k.flip(parts_.faceDown[c]);
            }
        for (int su = 0; su < 4; ++su) k.flip(parts_.foundation[su][s.found[su]]);
        for (int i = 0; i < s.n; ++i) k.flip(parts_.inStock[s.seq[i]]);
        k.flip(parts_.drawn[drawnPart(s.ptr, s.n)]);
        return k;
    }

    static int lyingUnder(const Node& s, int c) { return s.at[c] ? s.col[s.where[c]][s.at[c] - 1] : BOTTOM; }

    // Klondike: a face-down card left on top is turned up.
    void turnUp(Node& s, int t) const {
        if (thoughtful_ || s.len[t] == 0 || s.down[t] != s.len[t]) return;
        --s.down[t];
        s.key.flip(parts_.faceDown[s.col[t][s.down[t]]]);
    }

    void place(Node& s, int c, int t) const {
        reshaped_ = true;
        s.key.flip(parts_.below[c][s.len[t] ? s.col[t][s.len[t] - 1] : BOTTOM]);
        s.where[c] = uint8_t(t);
        s.at[c] = s.len[t];
        s.col[t][s.len[t]++] = uint8_t(c);
    }

    void raise(Node& s, int c) const {
        const int su = suitOf(c);
        s.key.flip(parts_.foundation[su][s.found[su]]);
        ++s.found[su];
        s.key.flip(parts_.foundation[su][s.found[su]]);
        s.where[c] = ON_FOUNDATION;
    }

    // Card c of a column, with the cards above it, onto column t; or c alone up when it is the top.
    void fromColumn(Node& s, int c, int t) const {
        const int from = s.where[c], p = s.at[c];
        s.key.flip(parts_.below[c][lyingUnder(s, c)]);
        if (t == TO_FOUNDATION) {
            raise(s, c);
            s.len[from] = uint8_t(p);
        } else {
            reshaped_ = true;
            s.key.flip(parts_.below[c][s.len[t] ? s.col[t][s.len[t] - 1] : BOTTOM]);
            for (int i = p; i < s.len[from]; ++i) {
                const int x = s.col[from][i];
                s.where[x] = uint8_t(t);
                s.at[x] = s.len[t];
                s.col[t][s.len[t]++] = uint8_t(x);
            }
            s.len[from] = uint8_t(p);
        }
        turnUp(s, from);
    }

    // Card c drawn to the top of the waste and taken from it.
    void fromStock(Node& s, int c) const {
        const int j = s.at[c];
        s.key.flip(parts_.inStock[c]);
        s.key.flip(parts_.drawn[drawnPart(s.ptr, s.n)]);
        for (int i = j + 1; i < s.n; ++i) {
            s.seq[i - 1] = s.seq[i];
            s.at[s.seq[i]] = uint8_t(i - 1);
        }
        --s.n;
        s.ptr = uint8_t(j);
        s.key.flip(parts_.drawn[drawnPart(s.ptr, s.n)]);
    }

    // Plays a move and writes down its steps: a move marked CLEAR first moves the run lying on the
    // card it needs free (the card it goes onto, or itself when it goes up) across to that card's
    // free twin.
    void apply(Node& s, Step m) {
        const int c = m.card;
        const int t = m.target & ~CLEAR;
        if (m.target & CLEAR) {
            int v = c;
            if (t != TO_FOUNDATION) v = s.where[nb_.higher[c][0]] == t ? nb_.higher[c][0] : nb_.higher[c][1];
            const int b = s.col[s.where[v]][s.at[v] + 1], across = s.where[twinOf(v)];
            steps_.push_back(Step{uint8_t(b), uint8_t(across)});
            fromColumn(s, b, across);
        }
        if (t == TO_FOUNDATION && s.where[c] != IN_STOCK) raiseFromStock(s, suitOf(c), rankOf(c) - 1);
        steps_.push_back(Step{uint8_t(c), uint8_t(t)});
        switch (s.where[c]) {
            case IN_STOCK:
                fromStock(s, c);
                if (t == TO_FOUNDATION)
                    raise(s, c);
                else
                    place(s, c, t);
                break;
            case ON_FOUNDATION: {
                const int su = suitOf(c);
                s.key.flip(parts_.foundation[su][s.found[su]]);
                --s.found[su];
                s.key.flip(parts_.foundation[su][s.found[su]]);
                // In the looser game of hopeless() a card come down from its foundation goes
                // straight back up, so this alone never makes a position hopeless.
                const bool before = reshaped_;
                place(s, c, t);
                reshaped_ = before;
                break;
            }
            default:
                fromColumn(s, c, t);
                break;
        }
    }

    // ---- positions that can no longer be won

    // A looser game in which whatever has once become possible stays possible: a card can go up
    // once its column has let it free and the card below it in its suit has gone up, and can move
    // off its place (carrying what lies on it) once it could go up, onto a card that could lie
    // free, or, a king, to a column that could lie empty. A card lying under another cannot come
    // free before that one has moved off, nor move while cards lie on it that are not a run on it
    // until the lowest of them that breaks the run has moved off; a card cannot go onto one that
    // lies under it in its own column, nor go up while the card below it in its suit lies under
    // it. Whatever the real game can do the looser one can too, so a card that never goes up here
    // never goes up there.
    bool hopeless(const Node& s) const {
        enum : uint8_t { FREE = 1, UP = 2, MOVED = 4 };
        constexpr uint8_t NONE = 0xFF;
        uint8_t state[52];
        uint8_t breaker[52];       // Thoughtful: the card that must move off before this one can move
        uint8_t work[3 * 52 + 8];  // each card is taken up at most once for each of its three facts
        int top = 0, upCount = 0;
        auto set = [&](int c, uint8_t fact) {
            if (state[c] & fact) return;
            state[c] |= fact;
            upCount += fact == UP;
            work[top++] = uint8_t(c | (fact == FREE ? 0 : fact == UP ? 64 : 128));
        };
        auto inColumn = [&](int c) { return s.where[c] < COLUMNS; };
        // Off its place: a king, or onto a card that could lie free and does not lie under it.
        // A king moves only to an empty column: one that is, or one whose lowest card moves off.
        bool emptyColumn = false;
        for (int t = 0; t < COLUMNS; ++t) emptyColumn = emptyColumn || s.len[t] == 0;
        auto tryMove = [&](int c) {
            if ((state[c] & MOVED) || !inColumn(c)) return;
            const int w = s.where[c], p = s.at[c];
            if (p < s.down[w] && !(state[c] & FREE)) return;
            if (thoughtful_ && breaker[c] != NONE && !(state[breaker[c]] & MOVED)) return;
            bool can = rankOf(c) == 13 && emptyColumn;
            for (int i = 0; i < 2 && !can && rankOf(c) < 13; ++i) {
                const int v = nb_.higher[c][i];
                can = (state[v] & FREE) && !(s.where[v] == w && s.at[v] < p);
            }
            if (can) set(c, MOVED);
        };
        auto tryUp = [&](int c) {
            if ((state[c] & (UP | FREE)) == FREE && (rankOf(c) == 1 || (state[c - 1] & UP))) set(c, UP);
        };
        for (int c = 0; c < 52; ++c) {
            const int w = s.where[c];
            state[c] = w == ON_FOUNDATION ? uint8_t(FREE | UP) : w == IN_STOCK || s.at[c] == s.len[w] - 1 ? FREE : 0;
            upCount += w == ON_FOUNDATION;
        }
        if (thoughtful_)
            for (int t = 0; t < COLUMNS; ++t)
                for (int p = s.len[t] - 1; p >= 0; --p) {
                    const int c = s.col[t][p];
                    breaker[c] = p == s.len[t] - 1            ? NONE
                                 : builds(s.col[t][p + 1], c) ? breaker[s.col[t][p + 1]]
                                                              : s.col[t][p + 1];
                }
        for (int c = 0; c < 52; ++c) {
            if (state[c] & FREE) work[top++] = uint8_t(c);
            if (state[c] & UP) work[top++] = uint8_t(c | 64);
        }
        for (int su = 0; su < 4; ++su) tryMove(cardId(su, 13));
        while (top > 0 && upCount < 52) {
            const int e = work[--top], c = e & 63;
            if (e & 128) {  // moved off: the card it lay on comes free, and the run below may move
                const int w = s.where[c];
                if (s.at[c] > 0) {
                    set(s.col[w][s.at[c] - 1], FREE);
                } else if (!emptyColumn) {
                    emptyColumn = true;
                    for (int su = 0; su < 4; ++su) tryMove(cardId(su, 13));
                }
                for (int p = s.at[c] - 1; thoughtful_ && p >= 0 && breaker[s.col[w][p]] == c; --p) tryMove(s.col[w][p]);
            } else if (e & 64) {  // up: it has moved off, and the next of its suit may follow
                if (inColumn(c)) set(c, MOVED);
                if (rankOf(c) < 13) tryUp(c + 1);
            } else {  // free: it may go up or move, and the cards that go on it may move onto it
                tryUp(c);
                tryMove(c);
                if (rankOf(c) > 1)
                    for (int i = 0; i < 2; ++i) tryMove(cardId(suitOf(c) ^ (i == 0 ? 1 : 3), rankOf(c) - 1));
            }
        }
        return upCount < 52;
    }

    // ---- the rules the search plays by

    // How far a suit counts as up. In Draw One every card of the stock can be had whenever it is
    // wanted, so the cards of the stock that follow a foundation in an unbroken row count as up for
    // what may follow them; yet they stay in the stock, free to come out onto a column, and go up
    // only when a card from a column follows them (raiseFromStock). Put up at once, a card the next
    // of its suit had followed from the stock could no longer come out without a place for that one.
    int upTo(const Node& s, int su) const {
        int h = s.found[su];
        if (drawOne_ && !plain_)
            while (h < 13 && s.where[cardId(su, h + 1)] == IN_STOCK) ++h;
        return h;
    }

    // The stock's cards of that row up to the given rank go up, each as a step of its own.
    void raiseFromStock(Node& s, int su, int rank) {
        while (s.found[su] < rank) {
            const int c = cardId(su, s.found[su] + 1);
            steps_.push_back(Step{uint8_t(c), TO_FOUNDATION});
            fromStock(s, c);
            raise(s, c);
        }
    }

    bool fits(const Node& s, int c) const { return upTo(s, suitOf(c)) == rankOf(c) - 1; }

    // Nothing that could ever go on c is still of use below (see the top of the file).
    bool safeUp(const Node& s, int c) const {
        const int r = rankOf(c), su = suitOf(c);
        return upTo(s, su ^ 1) >= r - 1 && upTo(s, su ^ 3) >= r - 1 && upTo(s, su ^ 2) >= r - 2;
    }

    static bool won(const Node& s) { return s.found[0] == 13 && s.found[1] == 13 && s.found[2] == 13 && s.found[3] == 13; }

    // The safe cards go up, and runs move to their chosen twin, again and again, each as a step of
    // its own. When nothing but the stock's rows is left, they go up.
    void settle(Node& s) {
        for (bool again = !plain_; again;) {
            again = false;
            int up = 0;
            for (int su = 0; su < 4; ++su) {
                const int h = upTo(s, su);
                up += h;
                if (h == 13) continue;
                const int c = cardId(su, h + 1);
                const int w = s.where[c];
                if (w < COLUMNS && s.at[c] == s.len[w] - 1 && safeUp(s, c)) {
                    raiseFromStock(s, su, h);
                    steps_.push_back(Step{uint8_t(c), TO_FOUNDATION});
                    fromColumn(s, c, TO_FOUNDATION);
                    again = true;
                } else if (h == s.found[su] + 1 || (narrow_ && h > s.found[su])) {
                    // A row of one: up there it can still come down onto any place the stock
                    // could have given it. (The narrow search, which cannot lose, puts up any row.)
                    raiseFromStock(s, su, h);
                    again = true;
                }
            }
            if (up == 52 && !won(s))
                for (int su = 0; su < 4; ++su) raiseFromStock(s, su, 13);
            again = toChosenTwins(s) || again;
        }
    }

    // A run that builds on a card while that card's twin (same rank and colour) lies free on top of
    // a column can move across and back as often as wanted: those positions are one. The run is
    // kept on the twin with the lower number, and so a search never tries the other.
    bool toChosenTwins(Node& s) {
        bool moved = false;
        for (int t = 0; t < COLUMNS; ++t) {
            if (s.len[t] == 0) continue;
            // The top v is free; a run on its higher twin w comes across.
            const int v = s.col[t][s.len[t] - 1], w = twinOf(v);
            const int col = s.where[w];
            if (w < v || col >= COLUMNS || col == t || s.at[w] + 1 >= s.len[col] || s.at[w] < s.down[col]) continue;
            const int u = s.col[col][s.at[w] + 1];
            if (!builds(u, w) || s.at[u] < runStart(s, col)) continue;
            steps_.push_back(Step{uint8_t(u), uint8_t(t)});
            fromColumn(s, u, t);
            moved = true;
        }
        return moved;
    }

    // The other card of the same rank and colour.
    static int twinOf(int c) { return (c + 26) % 52; }

    // Where the movable runs of column t begin: Klondike, its first face-up card; Thoughtful, the
    // lowest card from which the cards up to the top descend in alternate colours.
    int runStart(const Node& s, int t) const {
        if (!thoughtful_) return s.down[t];
        int p = s.len[t] - 1;
        while (p > 0 && builds(s.col[t][p], s.col[t][p - 1])) --p;
        return p < 0 ? 0 : p;
    }

    static bool builds(int upper, int lower) {
        return rankOf(lower) == rankOf(upper) + 1 && ((suitOf(lower) + suitOf(upper)) & 1) == 1;
    }

    bool isColumnTop(const Node& s, int c) const {
        const int w = s.where[c];
        return w < COLUMNS && s.at[c] == s.len[w] - 1;
    }

    // Adds card c onto each column that takes it, other than column `except`.
    void toColumns(const Node& s, int c, int except, int emptyColumn) {
        if (rankOf(c) == 13) {
            if (emptyColumn >= 0) moves_.push_back(Step{uint8_t(c), uint8_t(emptyColumn)});
            return;
        }
        const int v = nb_.higher[c][0], w = nb_.higher[c][1];  // twins
        const bool vFree = isColumnTop(s, v) && s.where[v] != except;
        const bool wFree = isColumnTop(s, w) && s.where[w] != except;
        if (vFree && wFree) {
            // Onto the lower only: from the other it would be moved across anyway.
            moves_.push_back(Step{uint8_t(c), s.where[std::min(v, w)]});
        } else if (vFree || wFree) {
            const int free = vFree ? v : w, covered = vFree ? w : v;
            moves_.push_back(Step{uint8_t(c), s.where[free]});
            // Or onto the other, once its run has moved across to the free one: that position is
            // not the same.
            if (!narrow_ && s.where[covered] != except && clearable(s, covered)) moves_.push_back(Step{uint8_t(c), uint8_t(s.where[covered] | CLEAR)});
        }
    }

    // Card v of a column carries a run that builds on it and could move across to v's twin, which
    // lies free on top of another column.
    bool clearable(const Node& s, int v) const {
        const int col = s.where[v];
        if (col >= COLUMNS || s.at[v] + 1 >= s.len[col] || s.at[v] < s.down[col] || !isColumnTop(s, twinOf(v)))
            return false;
        const int b = s.col[col][s.at[v] + 1];
        return builds(b, v) && s.at[b] >= runStart(s, col);
    }

    // A free spot on a column for a card of a given rank and colour, as a bit.
    static uint32_t spot(int rank, int colour) { return uint32_t(1) << ((rank - 1) * 2 + colour); }
    // The place a card needs, and the place it makes on top of a column (an ace makes none).
    static uint32_t needs(int c) { return spot(rankOf(c), suitOf(c) & 1); }
    static uint32_t makes(int c) { return rankOf(c) > 1 ? spot(rankOf(c) - 1, (suitOf(c) & 1) ^ 1) : 0; }

    // The cards worth bringing onto the columns from the foundations and, in Draw One, from the
    // stock (see the top of the file): those that could take part in making a place for a card
    // that is already in play, a column's movable card or, in Draw Three, a card the stock can
    // bring up. Worked out in a looser game where a place, once made, stays free for any number
    // of cards: whatever the real game can do, it can too, so no useful card is missed.
    uint64_t worthBringing(const Node& s, const int* start, uint64_t tops) const {
        uint32_t places = 0;
        for (int t = 0; t < COLUMNS; ++t)
            places |= s.len[t] ? makes(s.col[t][s.len[t] - 1]) : spot(13, 0) | spot(13, 1);
        // Forward: all that could come down or out, each card of a foundation after those above it.
        uint64_t reach = 0;
        int height[4] = {s.found[0], s.found[1], s.found[2], s.found[3]};
        for (bool again = true; again;) {
            again = false;
            for (int su = 0; su < 4; ++su)
                for (; height[su] > 0 && (places & spot(height[su], su & 1)); --height[su], again = true) {
                    const int c = cardId(su, height[su]);
                    reach |= uint64_t(1) << c;
                    places |= makes(c);
                }
            for (int i = 0; drawOne_ && i < s.n; ++i) {
                const int c = s.seq[i];
                if (!(reach >> c & 1) && (places & needs(c))) {
                    reach |= uint64_t(1) << c;
                    places |= makes(c);
                    again = true;
                }
            }
        }
        if (!reach) return 0;
        // Backward from the places the cards in play want.
        uint32_t wanted = 0;
        for (int t = 0; t < COLUMNS; ++t)
            for (int p = start[t]; p < s.len[t]; ++p) wanted |= needs(s.col[t][p]);
        for (int p = 1; !drawOne_ && p <= s.n; ++p)
            if (tops >> p & 1) wanted |= needs(s.seq[p - 1]);
        uint64_t useful = 0;
        int lowest[4] = {14, 14, 14, 14};  // per suit, the lowest useful card of its foundation
        for (bool again = true; again;) {
            again = false;
            for (uint64_t left = reach & ~useful; left; left &= left - 1) {
                const int c = __builtin_ctzll(left);
                const bool onFoundation = s.where[c] == ON_FOUNDATION;
                if (!(wanted & makes(c)) && !(onFoundation && rankOf(c) > lowest[suitOf(c)])) continue;
                useful |= uint64_t(1) << c;
                wanted |= needs(c);
                if (onFoundation) lowest[suitOf(c)] = std::min(lowest[suitOf(c)], rankOf(c));
                again = true;
            }
        }
        return useful;
    }

    // The moves of a position, most promising first.
    void generate(const Node& s) {
        int start[COLUMNS];
        int emptyColumn = -1;
        for (int t = 0; t < COLUMNS; ++t) {
            start[t] = runStart(s, t);
            if (s.len[t] == 0 && emptyColumn < 0) emptyColumn = t;
        }
        const uint64_t tops = s.n ? reachableTops(s.ptr, s.n, drawOne_) : 0;
        if (plain_) return generateAll(s, start, emptyColumn, tops);

        // Up to the foundations.
        for (int t = 0; t < COLUMNS; ++t)
            if (s.len[t] && fits(s, s.col[t][s.len[t] - 1]))
                moves_.push_back(Step{s.col[t][s.len[t] - 1], TO_FOUNDATION});
        for (int p = 1; p <= s.n; ++p)
            if ((tops >> p & 1) && fits(s, s.seq[p - 1])) moves_.push_back(Step{s.seq[p - 1], TO_FOUNDATION});
        // A card that fits, under a run that could move across to its free twin.
        for (int su = 0; su < 4 && !narrow_; ++su) {
            const int h = upTo(s, su);
            const int c = h < 13 ? cardId(su, h + 1) : -1;
            if (c >= 0 && clearable(s, c)) moves_.push_back(Step{uint8_t(c), uint8_t(TO_FOUNDATION | CLEAR)});
        }

        // Whole runs, which uncover a card or empty their column; the deepest first.
        const size_t uncovering = moves_.size();
        for (int t = 0; t < COLUMNS; ++t)
            if (s.len[t] && (start[t] > 0 || rankOf(s.col[t][0]) != 13))
                toColumns(s, s.col[t][start[t]], t, start[t] > 0 ? emptyColumn : -1);
        for (size_t i = uncovering + 1; i < moves_.size(); ++i)
            for (size_t j = i; j > uncovering && depthUnder(s, moves_[j - 1]) < depthUnder(s, moves_[j]); --j)
                std::swap(moves_[j - 1], moves_[j]);

        // From the stock onto the columns, and down from the foundations.
        const uint64_t worth = worthBringing(s, start, tops);
        for (int p = 1; p <= s.n; ++p)
            if ((tops >> p & 1) && (!drawOne_ || (worth >> s.seq[p - 1] & 1))) toColumns(s, s.seq[p - 1], -1, emptyColumn);
        for (int su = 0; su < 4 && !narrow_; ++su) {
            if (s.found[su] == 0) continue;
            const int c = cardId(su, s.found[su]);
            if (!safeUp(s, c) && (worth >> c & 1)) toColumns(s, c, -1, emptyColumn);
        }
    }

    // Every legal move, for the plain search.
    void generateAll(const Node& s, const int* start, int emptyColumn, uint64_t tops) {
        auto toAnyColumn = [&](int c, int except) {
            if (rankOf(c) == 13) {
                // All empty columns are alike; a king already at the bottom of one gains nothing.
                if (emptyColumn >= 0 && !(s.where[c] < COLUMNS && s.at[c] == 0)) moves_.push_back(Step{uint8_t(c), uint8_t(emptyColumn)});
                return;
            }
            for (int i = 0; i < 2; ++i) {
                const int v = nb_.higher[c][i];
                if (isColumnTop(s, v) && s.where[v] != except) moves_.push_back(Step{uint8_t(c), s.where[v]});
            }
        };
        for (int t = 0; t < COLUMNS; ++t) {
            if (s.len[t] && fits(s, s.col[t][s.len[t] - 1])) moves_.push_back(Step{s.col[t][s.len[t] - 1], TO_FOUNDATION});
            for (int p = start[t]; p < s.len[t]; ++p) toAnyColumn(s.col[t][p], t);
        }
        for (int p = 1; p <= s.n; ++p) {
            if (!(tops >> p & 1)) continue;
            if (fits(s, s.seq[p - 1])) moves_.push_back(Step{s.seq[p - 1], TO_FOUNDATION});
            toAnyColumn(s.seq[p - 1], -1);
        }
        for (int su = 0; su < 4; ++su)
            if (s.found[su]) toAnyColumn(cardId(su, s.found[su]), -1);
    }

    // How many cards lie under the card a run move takes: more face-down cards freed first.
    static int depthUnder(const Node& s, Step m) { return s.at[m.card]; }

    bool drawOne_, thoughtful_, plain_, narrow_;
    const SolveLimits& limits_;
    Seen seen_;
    const KeyParts& parts_;
    const Neighbours& nb_;
    Node root_{};
    // The positions of the moves in moves_, each with the span of its steps in stepPool_.
    std::vector<Node> pool_;
    std::vector<std::pair<uint32_t, uint32_t>> spans_;
    std::vector<uint8_t> reshapes_;  // whether the move put a card on a column
    mutable bool reshaped_ = false;
    std::vector<Step> stepPool_;
    std::vector<Frame> frames_;
    std::vector<Step> moves_;
    std::vector<Step> steps_;
    size_t peakFrames_ = 0;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace

uint64_t reachableTops(int drawn, int n, bool drawOne) {
    if (n <= 0) return 0;
    uint64_t m = 0;
    if (drawOne) {
        for (int p = 1; p <= n; ++p) m |= uint64_t(1) << p;
        return m;
    }
    // Drawing on from here, then from a stock turned back.
    if (drawn > 0) m |= uint64_t(1) << drawn;
    for (int p = drawn + 3; p < n; p += 3) m |= uint64_t(1) << p;
    for (int p = 3; p < n; p += 3) m |= uint64_t(1) << p;
    m |= uint64_t(1) << n;
    return m;
}

Outcome search(const Start& start, const SolveLimits& limits) {
    // Memory the system refuses ends the search like a spent budget: it never throws.
    try {
        return Search(start, limits).run();
    } catch (const std::bad_alloc&) {
        return Outcome{};
    }
}

}  // namespace dealsolver
