#include "match/possible_moves.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "board/board_cells.h"
#include "match/move_grid_reader.h"
#include "match/ordered_move_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv {

namespace {

// One bit per square, row-major, with two empty guard columns after each row: a shift by one or two
// columns then lands in a guard instead of the next row, and a shift by rows falls off the ends.
// The row stride S = cols + 2 is a template argument so that every shift is by a constant.
__extension__ typedef unsigned __int128 Bits;

constexpr int kMinStride = 3;   // one column
constexpr int kMaxStride = 18;  // sixteen columns

// The board as seen from each square T: bit T of the result is bit T + (dc, dr) of `b`.
template <int S, int dc, int dr>
inline Bits at(Bits b) {
    constexpr int off = dr * S + dc;
    if constexpr (off >= 0)
        return b >> off;
    else
        return b << -off;
}

inline int lowestBit(Bits b) {
    auto lo = static_cast<std::uint64_t>(b);
    if (lo) return __builtin_ctzll(lo);
    return 64 + __builtin_ctzll(static_cast<std::uint64_t>(b >> 64));
}

// The bit boards of one search. A square's bit is its index in the grid, so the boards are the
// grid's bytes compared sixteen at a time.
struct Boards {
    Bits matchable = 0;  // pieces that take part in colour lines
    Bits out = 0, in = 0, present = 0;
    // Only meaningful when `separated` / `special` say so (left unset otherwise: a search on a
    // plain board never reads them).
    Bits rLeft, rRight, rUp, rDown;
    Bits pairStarter, partner, partnerUsable;
    bool separated = false;  // some square has a separator
    bool special = false;    // some square holds a special piece

    void clearSeparators() { rLeft = rRight = rUp = rDown = 0; }
    void clearSpecials() { pairStarter = partner = partnerUsable = 0; }
};

constexpr int kChunks = 8;  // 128 squares, 16 at a time

#if defined(__SSE2__)
inline __m128i chunk(const std::uint8_t* bytes, int j) {
    __m128i v;
    std::memcpy(&v, bytes + 16 * j, 16);
    return v;
}

template <class Mask>
inline Bits gather(Mask mask) {
    std::uint64_t lo = 0, hi = 0;
    for (int j = 0; j < 4; ++j) lo |= static_cast<std::uint64_t>(mask(j)) << (16 * j);
    for (int j = 0; j < 4; ++j) hi |= static_cast<std::uint64_t>(mask(j + 4)) << (16 * j);
    return static_cast<Bits>(hi) << 64 | lo;
}

inline std::uint32_t maskOf(__m128i v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }

// Squares whose byte has all of `flags`.
inline Bits flagsSet(const std::uint8_t* bytes, std::uint8_t flags) {
    const __m128i f = _mm_set1_epi8(static_cast<char>(flags));
    return gather([&](int j) { return maskOf(_mm_cmpeq_epi8(_mm_and_si128(chunk(bytes, j), f), f)); });
}

// Whether any square's byte has one of `flags`.
inline bool anyFlag(const std::uint8_t* bytes, std::uint8_t flags) {
    __m128i acc = _mm_setzero_si128();
    for (int j = 0; j < kChunks; ++j) acc = _mm_or_si128(acc, chunk(bytes, j));
    acc = _mm_and_si128(acc, _mm_set1_epi8(static_cast<char>(flags)));
    return maskOf(_mm_cmpeq_epi8(acc, _mm_setzero_si128())) != 0xFFFFu;
}

inline Bits colourBoard(const std::int8_t* color, const Boards& b, int k) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(color);
    const __m128i key = _mm_set1_epi8(static_cast<char>(k));
    return gather([&](int j) { return maskOf(_mm_cmpeq_epi8(chunk(bytes, j), key)); }) & b.matchable;
}
#else
template <class Test>
inline Bits gatherBytes(Test test) {
    Bits out = 0;
    for (int i = 0; i < 16 * kChunks; ++i)
        if (test(i)) out |= static_cast<Bits>(1) << i;
    return out;
}
inline Bits flagsSet(const std::uint8_t* bytes, std::uint8_t flags) {
    return gatherBytes([&](int i) { return (bytes[i] & flags) == flags; });
}
inline bool anyFlag(const std::uint8_t* bytes, std::uint8_t flags) {
    for (int i = 0; i < 16 * kChunks; ++i)
        if (bytes[i] & flags) return true;
    return false;
}
inline Bits colourBoard(const std::int8_t* color, const Boards& b, int k) {
    return gatherBytes([&](int i) { return color[i] == k; }) & b.matchable;
}
#endif

// The boards from a grid's flag bytes (the search's grid or the board's cell view: the same
// layout). During a tutorial only pieces on designer squares count for colours.
void build(const std::uint8_t* piece, const std::uint8_t* square, bool tutorial, Boards& b) {
    b.matchable = flagsSet(piece, PiecePresent | PieceMatchable);
    if (tutorial) b.matchable &= flagsSet(square, SquareTutorial);
    b.out = flagsSet(square, SquareCanGoOut);
    b.in = flagsSet(square, SquareCanGoInto);
    b.present = flagsSet(piece, PiecePresent);
    b.separated = anyFlag(square, RestrictLeft | RestrictRight | RestrictUp | RestrictDown);
    b.clearSeparators();
    b.clearSpecials();
    if (b.separated) {
        b.rLeft = flagsSet(square, RestrictLeft);
        b.rRight = flagsSet(square, RestrictRight);
        b.rUp = flagsSet(square, RestrictUp);
        b.rDown = flagsSet(square, RestrictDown);
    }
    b.special = anyFlag(piece, PieceSpecial);
    if (b.special) {
        b.pairStarter = flagsSet(piece, PiecePresent | PiecePairStarter | PieceCombinable | PieceWithBonus);
        b.partner = flagsSet(piece, PiecePresent | PieceSpecial | PieceWithBonus);
        b.partnerUsable = flagsSet(piece, PiecePresent | PieceCombinable) & b.out;
    }
}

// The tests of one colour on every square at once. `Separated`: the board has separators;
// without them the lookups from the target and from the pattern squares are the same.
struct ColourTests {
    Bits pairLeft, pairRight, pairUp, pairDown;  // two squares of the colour in line beside the target
    Bits mvBelow, mvAbove, mvLeft, mvRight;      // a mover of the colour next to the target
    Bits sUL, sUR, sDL, sDR, sL, sR, sU, sD;     // 2 x 2 cells, through the target's separators
    Bits qL, qR, qU, qD;                         // 2 x 2 movers
    Bits cross, crowded;                         // the cross test's move; three or more neighbours
};

template <int S, bool Separated>
inline ColourTests colourTests(const Boards& b, Bits c) {
    ColourTests t;
    const Bits movers = c & b.out;
    const Bits noRLeft = ~b.rLeft, noRRight = ~b.rRight, noRUp = ~b.rUp, noRDown = ~b.rDown;

    // Line squares as seen from the target: refused when separated from it (a square two steps
    // away also when the one in between is).
    Bits dLeft = c, dRight = c, dUp = c, dDown = c;
    if constexpr (Separated) dLeft = c & noRRight, dRight = c & noRLeft, dUp = c & noRDown, dDown = c & noRUp;
    const Bits aLeft = at<S, -1, 0>(dLeft), aRight = at<S, 1, 0>(dRight);
    const Bits aUp = at<S, 0, -1>(dUp), aDown = at<S, 0, 1>(dDown);
    t.pairLeft = aLeft & at<S, -1, 0>(aLeft), t.pairRight = aRight & at<S, 1, 0>(aRight);
    t.pairUp = aUp & at<S, 0, -1>(aUp), t.pairDown = aDown & at<S, 0, 1>(aDown);

    if constexpr (Separated) {
        t.mvBelow = at<S, 0, 1>(movers & noRUp), t.mvAbove = at<S, 0, -1>(movers & noRDown);
        t.mvLeft = at<S, -1, 0>(movers & noRRight), t.mvRight = at<S, 1, 0>(movers & noRLeft);
        t.sL = at<S, -1, 0>(c) & noRLeft, t.sR = at<S, 1, 0>(c) & noRRight;
        t.sU = at<S, 0, -1>(c) & noRUp, t.sD = at<S, 0, 1>(c) & noRDown;
        t.qL = at<S, -1, 0>(movers) & noRLeft, t.qR = at<S, 1, 0>(movers) & noRRight;
        t.qU = at<S, 0, -1>(movers) & noRUp, t.qD = at<S, 0, 1>(movers) & noRDown;
    } else {
        t.mvBelow = at<S, 0, 1>(movers), t.mvAbove = at<S, 0, -1>(movers);
        t.mvLeft = at<S, -1, 0>(movers), t.mvRight = at<S, 1, 0>(movers);
        t.sL = aLeft, t.sR = aRight, t.sU = aUp, t.sD = aDown;
        t.qL = t.mvLeft, t.qR = t.mvRight, t.qU = t.mvAbove, t.qD = t.mvBelow;
    }
    const Bits cUp = at<S, 0, -1>(c), cDown = at<S, 0, 1>(c);
    t.sUL = at<S, -1, 0>(cUp), t.sUR = at<S, 1, 0>(cUp), t.sDL = at<S, -1, 0>(cDown), t.sDR = at<S, 1, 0>(cDown);

    // Cross: exactly three of the four neighbours; four refuse the square.
    const Bits v2 = aDown & aUp, v1 = aDown ^ aUp, h2 = aLeft & aRight, h1 = aLeft ^ aRight;
    const Bits outLeft = at<S, -1, 0>(b.out), outRight = at<S, 1, 0>(b.out);
    const Bits outAbove = at<S, 0, -1>(b.out), outBelow = at<S, 0, 1>(b.out);
    t.cross = (v2 & h1 & ((aLeft & outLeft) | (aRight & outRight))) |
              (v1 & h2 & ((aDown & outBelow) | (aUp & outAbove)));
    t.crowded = (v2 & (aLeft | aRight)) | (h2 & (aUp | aDown));
    return t;
}

// The squares of one colour on which some test finds a move.
template <int S, bool Separated>
Bits movesOfColour(const Boards& b, Bits c, Bits targets, Bits pairs) {
    const ColourTests t = colourTests<S, Separated>(b, c);
    const Bits lines = (t.pairLeft & (t.mvBelow | t.mvAbove | t.mvRight)) |
                       (t.pairRight & (t.mvBelow | t.mvAbove | t.mvLeft)) |
                       (t.pairUp & (t.mvRight | t.mvLeft | t.mvBelow)) |
                       (t.pairDown & (t.mvRight | t.mvLeft | t.mvAbove));
    const Bits blocks = (t.sUL & t.sL & t.sU & (t.qR | t.qD)) | (t.sL & t.sDL & t.sD & (t.qR | t.qU)) |
                        (t.sD & t.sR & t.sDR & (t.qU | t.qL)) | (t.sU & t.sUR & t.sR & (t.qL | t.qD));
    return (lines | blocks | t.cross | (pairs & ~t.crowded)) & targets;
}

// Names the first test, in the search order, that finds the move on square `bit`.
template <int S, bool Separated>
PossibleMove describe(const MoveGrid& g, const Boards& b, Bits c, Bits pairs, int k, int col, int row, Bits bit) {
    const ColourTests t = colourTests<S, Separated>(b, c);
    const Bits lines[12] = {t.pairLeft & t.mvBelow,  t.pairLeft & t.mvAbove,  t.pairRight & t.mvBelow,
                            t.pairRight & t.mvAbove, t.pairUp & t.mvRight,    t.pairDown & t.mvRight,
                            t.pairUp & t.mvLeft,     t.pairDown & t.mvLeft,   t.pairRight & t.mvLeft,
                            t.pairLeft & t.mvRight,  t.pairDown & t.mvAbove,  t.pairUp & t.mvBelow};
    for (int p = 0; p < 12; ++p)
        if (lines[p] & bit) return OrderedMoveSearch::lineTest(g, p + 1, k, col, row);
    const Bits topLeft = t.sUL & t.sL & t.sU, bottomLeft = t.sL & t.sDL & t.sD;
    const Bits bottomRight = t.sD & t.sR & t.sDR, topRight = t.sU & t.sUR & t.sR;
    const Bits blocks[8] = {topLeft & t.qR,     topLeft & t.qD,     bottomLeft & t.qR, bottomLeft & t.qU,
                            bottomRight & t.qU, bottomRight & t.qL, topRight & t.qL,   topRight & t.qD};
    for (int p = 0; p < 8; ++p)
        if (blocks[p] & bit) return OrderedMoveSearch::squareTest(g, p + 1, k, col, row);
    if (t.cross & bit) return OrderedMoveSearch::crossTest(g, k, col, row, nullptr);
    if (pairs & ~t.crowded & bit) return OrderedMoveSearch::pairTest(g, k, col, row);
    return OrderedMoveSearch::tryTarget(g, k, col, row);
}

// Two special pieces side by side do not depend on the colour: the first special neighbour
// (bottom, top, left, right, through the target's own separators) must be usable.
template <int S>
Bits specialPairs(const Boards& b, Bits targets) {
    const Bits noRLeft = ~b.rLeft, noRRight = ~b.rRight, noRUp = ~b.rUp, noRDown = ~b.rDown;
    const Bits candB = noRDown & at<S, 0, 1>(b.partner), okB = candB & at<S, 0, 1>(b.partnerUsable);
    const Bits candT = noRUp & at<S, 0, -1>(b.partner), okT = candT & at<S, 0, -1>(b.partnerUsable);
    const Bits candL = noRLeft & at<S, -1, 0>(b.partner), okL = candL & at<S, -1, 0>(b.partnerUsable);
    const Bits candR = noRRight & at<S, 1, 0>(b.partner), okR = candR & at<S, 1, 0>(b.partnerUsable);
    return b.pairStarter & targets & (okB | (~candB & (okT | (~candT & (okL | (~candL & okR))))));
}

// Where the search reads the board from: the search's own grid, 16 squares at a time.
struct GridSource {
    const MoveGrid& g;
    void build(Boards& b) const { orv::build(g.piece.data(), g.square.data(), false, b); }
    [[nodiscard]] Bits colour(const Boards& b, int k) const { return colourBoard(g.color.data(), b, k); }
    [[nodiscard]] const MoveGrid& around(int) const { return g; }
};

// Or the board's cell view, read the same way. The ordered tests that name the move only look two
// rows about the target, so only those rows are copied into a grid for them.
struct CellsSource {
    const BoardCells& cells;
    bool tutorial;

    void build(Boards& b) const { orv::build(cells.piece.data(), cells.square.data(), tutorial, b); }
    [[nodiscard]] Bits colour(const Boards& b, int k) const { return colourBoard(cells.color.data(), b, k); }
    [[nodiscard]] const MoveGrid& around(int row) const {
        thread_local MoveGrid scratch;
        if (scratch.rows != cells.rows || scratch.cols != cells.cols) scratch = MoveGrid(cells.rows, cells.cols);
        const auto from = static_cast<std::size_t>(cells.index(0, std::max(0, row - 2)));
        const auto to = static_cast<std::size_t>(cells.index(0, std::min(cells.rows, row + 3)));
        std::memcpy(&scratch.color[from], &cells.color[from], to - from);
        std::memcpy(&scratch.piece[from], &cells.piece[from], to - from);
        std::memcpy(&scratch.square[from], &cells.square[from], to - from);
        if (tutorial)
            for (std::size_t i = from; i < to; ++i)
                if (!(cells.square[i] & SquareTutorial)) scratch.piece[i] &= static_cast<std::uint8_t>(~PieceMatchable);
        return scratch;
    }
};

template <int S, class Source>
PossibleMove search(Source& source, int rows, int cols, int colourCount, ColourSkip* skip) {
    Boards b;
    source.build(b);
    // Squares a move may go into: holding a piece, letting pieces in and out.
    const Bits targets = b.present & b.out & b.in;
    const Bits pairs = b.special ? specialPairs<S>(b, targets) : 0;

    for (int k = 0; k < colourCount; ++k) {
        if (skip && skip->skip()) continue;
        const Bits c = source.colour(b, k);
        const Bits found = b.separated ? movesOfColour<S, true>(b, c, targets, pairs)
                                       : movesOfColour<S, false>(b, c, targets, pairs);
        if (!found) continue;
        Bits firstColumn = 0;
        for (int row = 0; row < rows; ++row) firstColumn |= static_cast<Bits>(1) << (row * S);
        for (int col = 0; col < cols; ++col)
            if (Bits hit = found & (firstColumn << col)) {
                const int bit = lowestBit(hit);
                const Bits one = static_cast<Bits>(1) << bit;
                const int row = (bit - col) / S;
                const MoveGrid& g = source.around(row);
                return b.separated ? describe<S, true>(g, b, c, pairs, k, col, row, one)
                                   : describe<S, false>(g, b, c, pairs, k, col, row, one);
            }
    }
    return {};
}

template <int S>
PossibleMove searchGrid(const MoveGrid& g, int colourCount, ColourSkip* skip) {
    GridSource source{g};
    return search<S>(source, g.rows, g.cols, colourCount, skip);
}

template <int S>
PossibleMove searchCells(const BoardCells& cells, bool tutorial, int colourCount, ColourSkip* skip) {
    CellsSource source{cells, tutorial};
    return search<S>(source, cells.rows, cells.cols, colourCount, skip);
}

using SearchFn = PossibleMove (*)(const MoveGrid&, int, ColourSkip*);

template <int... I>
constexpr auto searchTable(std::integer_sequence<int, I...>) {
    return std::array<SearchFn, sizeof...(I)>{&searchGrid<kMinStride + I>...};
}

constexpr auto kSearches = searchTable(std::make_integer_sequence<int, kMaxStride - kMinStride + 1>{});

using CellsFn = PossibleMove (*)(const BoardCells&, bool, int, ColourSkip*);

template <int... I>
constexpr auto cellsTable(std::integer_sequence<int, I...>) {
    return std::array<CellsFn, sizeof...(I)>{&searchCells<kMinStride + I>...};
}

constexpr auto kCellSearches = cellsTable(std::make_integer_sequence<int, kMaxStride - kMinStride + 1>{});

}  // namespace

bool PossibleMoves::fits(int rows, int cols) {
    return rows >= 1 && cols >= 1 && cols + 2 <= kMaxStride && rows <= MoveGrid::kMaxSide &&
           rows * (cols + 2) <= 16 * kChunks;
}

PossibleMove PossibleMoves::find(const BoardCells& cells, bool tutorial, int colourCount, ColourSkip* skip) {
    if (fits(cells.rows, cells.cols) && colourCount > 0)
        return kCellSearches[static_cast<std::size_t>(cells.cols + 2 - kMinStride)](cells, tutorial, colourCount, skip);
    return find(MoveGridReader::read(cells, tutorial), colourCount, skip);
}

PossibleMove PossibleMoves::find(const MoveGrid& g, int colourCount, ColourSkip* skip) {
    if (!fits(g.rows, g.cols)) return OrderedMoveSearch::find(g, colourCount, skip);
    if (colourCount <= 0) return {};
    return kSearches[static_cast<std::size_t>(g.cols + 2 - kMinStride)](g, colourCount, skip);
}

}  // namespace orv
