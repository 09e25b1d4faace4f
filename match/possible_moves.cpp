#include "match/possible_moves.h"

#include <cstring>

#include "board/board_cells.h"
#include "match/move_grid_reader.h"
#include "match/ordered_move_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv {

namespace {

// The board as bit boards, one 16-bit lane per row (bit c for column c), eight rows to a 128-bit
// vector: `N` vectors hold 8 * N rows. A step along a row is a shift inside each lane (columns
// past the edge fall off), a step across rows moves whole lanes.
typedef std::uint16_t V8 __attribute__((vector_size(16)));

template <int N>
struct Lanes {
    V8 v[N];
};

template <int N>
inline Lanes<N> operator&(const Lanes<N>& a, const Lanes<N>& b) {
    Lanes<N> r;
    for (int i = 0; i < N; ++i) r.v[i] = a.v[i] & b.v[i];
    return r;
}
template <int N>
inline Lanes<N> operator|(const Lanes<N>& a, const Lanes<N>& b) {
    Lanes<N> r;
    for (int i = 0; i < N; ++i) r.v[i] = a.v[i] | b.v[i];
    return r;
}
template <int N>
inline Lanes<N> operator^(const Lanes<N>& a, const Lanes<N>& b) {
    Lanes<N> r;
    for (int i = 0; i < N; ++i) r.v[i] = a.v[i] ^ b.v[i];
    return r;
}
template <int N>
inline Lanes<N> operator~(const Lanes<N>& a) {
    Lanes<N> r;
    for (int i = 0; i < N; ++i) r.v[i] = ~a.v[i];
    return r;
}

template <int N>
inline Lanes<N> zero() {
    Lanes<N> r;
    for (int i = 0; i < N; ++i) r.v[i] = V8{};
    return r;
}

template <int N>
inline Lanes<N> load(const CellBits::Rows& rows) {
    Lanes<N> r;
    std::memcpy(&r.v[0], rows.data(), sizeof(V8) * N);
    return r;
}

// Lane r of the result is lane r + 1 (Down) or r - 1 (Up) of one vector, with `next` / `prev`
// feeding the lane that comes in from the neighbouring vector.
#if defined(__SSE2__)
inline V8 lanesDown(V8 v, V8 next) {
    return (V8)_mm_or_si128(_mm_srli_si128((__m128i)v, 2), _mm_slli_si128((__m128i)next, 14));
}
inline V8 lanesUp(V8 v, V8 prev) {
    return (V8)_mm_or_si128(_mm_slli_si128((__m128i)v, 2), _mm_srli_si128((__m128i)prev, 14));
}
#elif defined(__clang__)
inline V8 lanesDown(V8 v, V8 next) { return __builtin_shufflevector(v, next, 1, 2, 3, 4, 5, 6, 7, 8); }
inline V8 lanesUp(V8 v, V8 prev) { return __builtin_shufflevector(v, prev, 15, 0, 1, 2, 3, 4, 5, 6); }
#else
inline V8 lanesDown(V8 v, V8 next) { return __builtin_shuffle(v, next, V8{1, 2, 3, 4, 5, 6, 7, 8}); }
inline V8 lanesUp(V8 v, V8 prev) { return __builtin_shuffle(v, prev, V8{15, 0, 1, 2, 3, 4, 5, 6}); }
#endif

// The board as seen from each square T: bit T of the result is bit T + (dc, dr) of `b`, for
// single steps.
template <int dc, int dr, int N>
inline Lanes<N> at(const Lanes<N>& b) {
    static_assert(dc * dr == 0 && dc >= -1 && dc <= 1 && dr >= -1 && dr <= 1);
    Lanes<N> r;
    if constexpr (dc == 1)
        for (int i = 0; i < N; ++i) r.v[i] = b.v[i] >> 1;
    else if constexpr (dc == -1)
        for (int i = 0; i < N; ++i) r.v[i] = b.v[i] << 1;
    else if constexpr (dr == 1)
        for (int i = 0; i < N; ++i) r.v[i] = lanesDown(b.v[i], i + 1 < N ? b.v[i + 1] : V8{});
    else if constexpr (dr == -1)
        for (int i = 0; i < N; ++i) r.v[i] = lanesUp(b.v[i], i > 0 ? b.v[i - 1] : V8{});
    else r = b;
    return r;
}

template <int N>
inline bool none(const Lanes<N>& b) {
    V8 acc = b.v[0];
    for (int i = 1; i < N; ++i) acc |= b.v[i];
#if defined(__SSE2__)
    return _mm_movemask_epi8(_mm_cmpeq_epi8((__m128i)acc, _mm_setzero_si128())) == 0xFFFF;
#else
    for (int i = 0; i < 8; ++i)
        if (acc[i]) return false;
    return true;
#endif
}

// The bit boards of one search.
template <int N>
struct Boards {
    using L = Lanes<N>;
    L matchable, out, in, present;
    L rLeft, rRight, rUp, rDown;
    L pairStarter, partner, partnerUsable;
    bool separated = false;  // some square has a separator
    bool special = false;    // some square holds a special piece

    Boards(const CellBits& bits, bool tutorial) {
        matchable = load<N>(bits.matchable);
        if (tutorial) matchable = matchable & load<N>(bits.tutorial);
        out = load<N>(bits.out);
        in = load<N>(bits.in);
        present = load<N>(bits.present);
        rLeft = load<N>(bits.rLeft);
        rRight = load<N>(bits.rRight);
        rUp = load<N>(bits.rUp);
        rDown = load<N>(bits.rDown);
        separated = !none(rLeft | rRight | rUp | rDown);
        const L specials = load<N>(bits.special);
        special = !none(specials);
        pairStarter = load<N>(bits.pairStarter);
        partner = load<N>(bits.partner);
        partnerUsable = load<N>(bits.combinable) & out;
    }
};

// The tests of one colour on every square at once. `Separated`: the board has separators;
// without them the lookups from the target and from the pattern squares are the same.
template <int N>
struct ColourTests {
    using L = Lanes<N>;
    L pairLeft, pairRight, pairUp, pairDown;  // two squares of the colour in line beside the target
    L mvBelow, mvAbove, mvLeft, mvRight;      // a mover of the colour next to the target
    L sUL, sUR, sDL, sDR, sL, sR, sU, sD;     // 2 x 2 cells, through the target's separators
    L qL, qR, qU, qD;                         // 2 x 2 movers
    L aLeft, aRight, aUp, aDown;              // a neighbour of the colour, through its separators
    L cross, crowded;                         // the cross test's move; three or more neighbours
    L found;                                  // the squares on which some test finds a move
};

template <bool Separated, int N>
inline void colourTests(const Boards<N>& b, const Lanes<N>& c, const Lanes<N>& targets, const Lanes<N>& pairs,
                        ColourTests<N>& t) {
    using L = Lanes<N>;
    const L movers = c & b.out;

    // Line squares as seen from the target: refused when separated from it (a square two steps
    // away also when the one in between is).
    L dLeft = c, dRight = c, dUp = c, dDown = c;
    if constexpr (Separated) {
        dLeft = c & ~b.rRight, dRight = c & ~b.rLeft, dUp = c & ~b.rDown, dDown = c & ~b.rUp;
    }
    const L aLeft = at<-1, 0>(dLeft), aRight = at<1, 0>(dRight);
    const L aUp = at<0, -1>(dUp), aDown = at<0, 1>(dDown);
    t.aLeft = aLeft, t.aRight = aRight, t.aUp = aUp, t.aDown = aDown;
    t.pairLeft = aLeft & at<-1, 0>(aLeft), t.pairRight = aRight & at<1, 0>(aRight);
    t.pairUp = aUp & at<0, -1>(aUp), t.pairDown = aDown & at<0, 1>(aDown);

    if constexpr (Separated) {
        const L noRLeft = ~b.rLeft, noRRight = ~b.rRight, noRUp = ~b.rUp, noRDown = ~b.rDown;
        t.mvBelow = at<0, 1>(movers & noRUp), t.mvAbove = at<0, -1>(movers & noRDown);
        t.mvLeft = at<-1, 0>(movers & noRRight), t.mvRight = at<1, 0>(movers & noRLeft);
        t.sL = at<-1, 0>(c) & noRLeft, t.sR = at<1, 0>(c) & noRRight;
        t.sU = at<0, -1>(c) & noRUp, t.sD = at<0, 1>(c) & noRDown;
        t.qL = at<-1, 0>(movers) & noRLeft, t.qR = at<1, 0>(movers) & noRRight;
        t.qU = at<0, -1>(movers) & noRUp, t.qD = at<0, 1>(movers) & noRDown;
    } else {
        t.mvBelow = at<0, 1>(movers), t.mvAbove = at<0, -1>(movers);
        t.mvLeft = at<-1, 0>(movers), t.mvRight = at<1, 0>(movers);
        t.sL = aLeft, t.sR = aRight, t.sU = aUp, t.sD = aDown;
        t.qL = t.mvLeft, t.qR = t.mvRight, t.qU = t.mvAbove, t.qD = t.mvBelow;
    }
    const L cUp = at<0, -1>(c), cDown = at<0, 1>(c);
    t.sUL = at<-1, 0>(cUp), t.sUR = at<1, 0>(cUp), t.sDL = at<-1, 0>(cDown), t.sDR = at<1, 0>(cDown);

    // Cross: exactly three of the four neighbours; four refuse the square.
    const L v2 = aDown & aUp, v1 = aDown ^ aUp, h2 = aLeft & aRight, h1 = aLeft ^ aRight;
    const L outLeft = at<-1, 0>(b.out), outRight = at<1, 0>(b.out);
    const L outAbove = at<0, -1>(b.out), outBelow = at<0, 1>(b.out);
    t.cross =
        (v2 & h1 & ((aLeft & outLeft) | (aRight & outRight))) | (v1 & h2 & ((aDown & outBelow) | (aUp & outAbove)));
    t.crowded = (v2 & (aLeft | aRight)) | (h2 & (aUp | aDown));

    const L lines = (t.pairLeft & (t.mvBelow | t.mvAbove | t.mvRight)) |
                    (t.pairRight & (t.mvBelow | t.mvAbove | t.mvLeft)) |
                    (t.pairUp & (t.mvRight | t.mvLeft | t.mvBelow)) | (t.pairDown & (t.mvRight | t.mvLeft | t.mvAbove));
    const L blocks = (t.sUL & t.sL & t.sU & (t.qR | t.qD)) | (t.sL & t.sDL & t.sD & (t.qR | t.qU)) |
                     (t.sD & t.sR & t.sDR & (t.qU | t.qL)) | (t.sU & t.sUR & t.sR & (t.qL | t.qD));
    t.found = (lines | blocks | t.cross | (pairs & ~t.crowded)) & targets;
}

// Only the squares on which some test finds a move.
template <bool Separated, int N>
inline Lanes<N> foundOn(const Boards<N>& b, const Lanes<N>& c, const Lanes<N>& targets, const Lanes<N>& pairs) {
    ColourTests<N> t;
    colourTests<Separated>(b, c, targets, pairs, t);
    return t.found;
}

// The same on a board without separators, in fewer steps (the common case, every colour of every
// search): the 2 x 2 cells share their shifts, and without special pieces the pair test drops out.
template <bool Special, int N>
inline Lanes<N> foundPlain(const Boards<N>& b, const Lanes<N>& c, const Lanes<N>& targets, const Lanes<N>& pairs,
                           const Lanes<N> (&outAround)[4]) {
    using L = Lanes<N>;
    const L m = c & b.out;
    const L aLeft = at<-1, 0>(c), aRight = at<1, 0>(c), aUp = at<0, -1>(c), aDown = at<0, 1>(c);
    const L pairLeft = aLeft & at<-1, 0>(aLeft), pairRight = aRight & at<1, 0>(aRight);
    const L pairUp = aUp & at<0, -1>(aUp), pairDown = aDown & at<0, 1>(aDown);
    const L mvBelow = at<0, 1>(m), mvAbove = at<0, -1>(m), mvLeft = at<-1, 0>(m), mvRight = at<1, 0>(m);
    const L vertical = mvBelow | mvAbove, across = mvLeft | mvRight;
    const L lines = (pairLeft & (vertical | mvRight)) | (pairRight & (vertical | mvLeft)) |
                    (pairUp & (across | mvBelow)) | (pairDown & (across | mvAbove));
    const L up = c & aUp, down = c & aDown;  // the cell and the one above / below it
    const L topLeft = at<-1, 0>(up) & aUp, topRight = at<1, 0>(up) & aUp;
    const L bottomLeft = at<-1, 0>(down) & aDown, bottomRight = at<1, 0>(down) & aDown;
    const L blocks = (topLeft & (mvRight | mvBelow)) | (bottomLeft & (mvRight | mvAbove)) |
                     (bottomRight & (mvAbove | mvLeft)) | (topRight & (mvLeft | mvBelow));
    const L v2 = aDown & aUp, v1 = aDown ^ aUp, h2 = aLeft & aRight, h1 = aLeft ^ aRight;
    const L cross = (v2 & h1 & ((aLeft & outAround[0]) | (aRight & outAround[1]))) |
                    (v1 & h2 & ((aDown & outAround[3]) | (aUp & outAround[2])));
    L found = lines | blocks | cross;
    if constexpr (Special) found = found | (pairs & ~((v2 & (aLeft | aRight)) | (h2 & (aUp | aDown))));
    return found & targets;
}

// Two special pieces side by side do not depend on the colour: the first special neighbour
// (bottom, top, left, right, through the target's own separators) must be usable.
template <int N>
Lanes<N> specialPairs(const Boards<N>& b, const Lanes<N>& targets) {
    using L = Lanes<N>;
    const L noRLeft = ~b.rLeft, noRRight = ~b.rRight, noRUp = ~b.rUp, noRDown = ~b.rDown;
    const L candB = noRDown & at<0, 1>(b.partner), okB = candB & at<0, 1>(b.partnerUsable);
    const L candT = noRUp & at<0, -1>(b.partner), okT = candT & at<0, -1>(b.partnerUsable);
    const L candL = noRLeft & at<-1, 0>(b.partner), okL = candL & at<-1, 0>(b.partnerUsable);
    const L candR = noRRight & at<1, 0>(b.partner), okR = candR & at<1, 0>(b.partnerUsable);
    return b.pairStarter & targets & (okB | (~candB & (okT | (~candT & (okL | (~candL & okR))))));
}

// Names the first test, in the search order, that finds the move on (col, row), and makes the
// move from the bits the search already has: which neighbours hold the colour, which special
// piece pairs up. `plain` answers instead should no bit say (it cannot happen).
template <int N, class Plain>
PossibleMove describe(const Boards<N>& b, const ColourTests<N>& t, const Lanes<N>& pairs, int k, int col, int row,
                      Plain plain) {
    // Row `row` of each board, bit `col`.
    auto on = [&](const Lanes<N>& x) -> bool { return (x.v[row >> 3][row & 7] >> col) & 1; };
    const bool pL = on(t.pairLeft), pR = on(t.pairRight), pU = on(t.pairUp), pD = on(t.pairDown);
    const bool mB = on(t.mvBelow), mA = on(t.mvAbove), mL = on(t.mvLeft), mR = on(t.mvRight);
    const bool lines[12] = {pL && mB, pL && mA, pR && mB, pR && mA, pU && mR, pD && mR,
                            pU && mL, pD && mL, pR && mL, pL && mR, pD && mA, pU && mB};
    for (int p = 0; p < 12; ++p)
        if (lines[p]) return OrderedMoveSearch::lineMove(p + 1, k, col, row);
    const bool sL = on(t.sL), sR = on(t.sR), sU = on(t.sU), sD = on(t.sD);
    const bool topLeft = on(t.sUL) && sL && sU, bottomLeft = sL && on(t.sDL) && sD;
    const bool bottomRight = sD && sR && on(t.sDR), topRight = sU && on(t.sUR) && sR;
    const bool qR = on(t.qR), qD = on(t.qD), qU = on(t.qU), qL = on(t.qL);
    const bool blocks[8] = {topLeft && qR,     topLeft && qD,     bottomLeft && qR, bottomLeft && qU,
                            bottomRight && qU, bottomRight && qL, topRight && qL,   topRight && qD};
    for (int p = 0; p < 8; ++p)
        if (blocks[p]) return OrderedMoveSearch::squareMove(p + 1, k, col, row);
    // Neighbours bottom, top, left, right, the order in which the hint lists them.
    static constexpr int kDc[4] = {0, 0, -1, 1}, kDr[4] = {1, -1, 0, 0};
    if (on(t.cross)) {
        const bool n[4] = {on(t.aDown), on(t.aUp), on(t.aLeft), on(t.aRight)};
        PossibleMove m;
        m.kind = MoveKind::Cross;
        m.color = k;
        m.target = {col, row};
        for (int d = 0; d < 4; ++d)
            if (n[d]) m.add({col + kDc[d], row + kDr[d]});
        // Two in the column: the side one moves in; two in the row: the one below or above.
        const int mover = n[0] && n[1] ? (n[2] ? 2 : 3) : (n[0] ? 0 : 1);
        m.tip = {col + kDc[mover], row + kDr[mover]};
        m.dirX = -kDc[mover];
        m.dirY = kDr[mover];
        return m;
    }
    if (on(pairs) && !on(t.crowded)) {
        // The first special neighbour through the target's own separators.
        const Lanes<N> cand[4] = {~b.rDown & at<0, 1>(b.partner), ~b.rUp & at<0, -1>(b.partner),
                                  ~b.rLeft & at<-1, 0>(b.partner), ~b.rRight & at<1, 0>(b.partner)};
        int d = 0;
        while (d < 3 && !on(cand[d])) ++d;
        PossibleMove m;
        m.kind = MoveKind::SpecialPair;
        m.color = k;
        m.target = {col, row};
        m.add({col, row});
        m.add({col + kDc[d], row + kDr[d]});
        m.tip = {col, row};
        m.dirX = kDc[d];
        m.dirY = -kDr[d];
        return m;
    }
    return plain();
}

// The search proper; `plain(k, col, row)` runs the plain tests on a square (never needed).
template <int N, class Plain>
PossibleMove search(const CellBits& bits, bool tutorial, int colourCount, ColourSkip* skip, Plain name) {
    using L = Lanes<N>;
    const Boards<N> b(bits, tutorial);
    // Squares a move may go into: holding a piece, letting pieces in and out.
    const L targets = b.present & b.out & b.in;
    const L pairs = b.special ? specialPairs(b, targets) : zero<N>();

    // Where a neighbour lets pieces out: left, right, above, below.
    const L outAround[4] = {at<-1, 0>(b.out), at<1, 0>(b.out), at<0, -1>(b.out), at<0, 1>(b.out)};
    for (int k = 0; k < colourCount; ++k) {
        if (skip && skip->skip()) continue;
        const L c = load<N>(bits.colour[static_cast<std::size_t>(k)]) & b.matchable;
        const L found = b.separated ? foundOn<true>(b, c, targets, pairs)
                        : b.special ? foundPlain<true>(b, c, targets, pairs, outAround)
                                    : foundPlain<false>(b, c, targets, pairs, outAround);
        if (none(found)) continue;
        // The tests again, kept this time, to name the one that found the move.
        ColourTests<N> t;
        if (b.separated) colourTests<true>(b, c, targets, pairs, t);
        else colourTests<false>(b, c, targets, pairs, t);
        // The first square column by column, row by row.
        std::uint16_t rows[8 * N];
        std::memcpy(rows, found.v, sizeof rows);
        unsigned any = 0;
        for (std::uint16_t r : rows) any |= r;
        const int col = __builtin_ctz(any);
        int row = 0;
        while (!((rows[row] >> col) & 1)) ++row;
        return describe(b, t, pairs, k, col, row, [&] { return name(k, col, row); });
    }
    return {};
}

CellBits bitsOf(const MoveGrid& g) {
    CellBits bits;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            const auto i = static_cast<std::size_t>(g.index(c, r));
            bits.set(c, r, -1, g.color[i], g.piece[i], g.square[i]);
        }
    return bits;
}

template <int N>
PossibleMove searchGrid(const MoveGrid& g, int colourCount, ColourSkip* skip) {
    const CellBits bits = bitsOf(g);
    return search<N>(bits, false, colourCount, skip,
                     [&](int k, int col, int row) { return OrderedMoveSearch::tryTarget(g, k, col, row); });
}

template <int N>
PossibleMove searchCells(const BoardCells& cells, bool tutorial, int colourCount, ColourSkip* skip) {
    return search<N>(cells.bits, tutorial, colourCount, skip, [&](int k, int col, int row) {
        return OrderedMoveSearch::tryTarget(MoveGridReader::read(cells, tutorial), k, col, row);
    });
}

bool searchable(int rows, int cols, int colourCount) {
    return PossibleMoves::fits(rows, cols) && colourCount <= CellBits::kColours;
}

}  // namespace

bool PossibleMoves::fits(int rows, int cols) {
    return rows >= 1 && cols >= 1 && rows <= CellBits::kMaxSide && cols <= CellBits::kMaxSide;
}

PossibleMove PossibleMoves::find(const BoardCells& cells, bool tutorial, int colourCount, ColourSkip* skip) {
    if (colourCount <= 0 && fits(cells.rows, cells.cols)) return {};
    if (!searchable(cells.rows, cells.cols, colourCount))
        return OrderedMoveSearch::find(MoveGridReader::read(cells, tutorial), colourCount, skip);
    return cells.rows <= 8 ? searchCells<1>(cells, tutorial, colourCount, skip)
                           : searchCells<2>(cells, tutorial, colourCount, skip);
}

PossibleMove PossibleMoves::find(const MoveGrid& g, int colourCount, ColourSkip* skip) {
    if (colourCount <= 0 && fits(g.rows, g.cols)) return {};
    if (!searchable(g.rows, g.cols, colourCount)) return OrderedMoveSearch::find(g, colourCount, skip);
    return g.rows <= 8 ? searchGrid<1>(g, colourCount, skip) : searchGrid<2>(g, colourCount, skip);
}

}  // namespace orv
