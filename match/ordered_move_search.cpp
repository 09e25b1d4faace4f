/*
 * Finds one possible move by testing each target square for one colour after another. A target is
 * the square a piece would move into; the tests ask whether its neighbours, plus one mover, would
 * form a line, a 2 x 2 block or a filled gap, and last whether two special pieces touch. The first
 * success ends the search, so the order of loops, tables and tests is part of the answer. lineMove
 * and squareMove build the same moves from the same tables without testing. The colour-bomb and
 * marmalade searches are separate entry points that find does not call.
 */
#include "match/ordered_move_search.h"

#include <cstdlib>

namespace orv {

namespace {

struct Offset {
    int dc, dr;
};

// Mover, then the two squares that make a line of three with the target.
struct LinePattern {
    Offset mover, l1, l2;
};

// Rows grow downwards, so below is dr = +1. World directions have y pointing up, hence a move's
// dirY takes the mover's dr unchanged while dirX is negated.
constexpr Offset kBelow{0, 1}, kAbove{0, -1}, kLeft{-1, 0}, kRight{1, 0};

// The index plus one is the reported pattern number and also the order of trial, so reordering
// entries changes which move is found. The first entry has the mover below the target and the
// line's other two pieces one and two squares to its left.
constexpr LinePattern kLines[12] = {
    {kBelow, {-1, 0}, {-2, 0}}, {kAbove, {-1, 0}, {-2, 0}}, {kBelow, {1, 0}, {2, 0}},  {kAbove, {1, 0}, {2, 0}},
    {kRight, {0, -1}, {0, -2}}, {kRight, {0, 1}, {0, 2}},   {kLeft, {0, -1}, {0, -2}}, {kLeft, {0, 1}, {0, 2}},
    {kLeft, {1, 0}, {2, 0}},    {kRight, {-1, 0}, {-2, 0}}, {kAbove, {0, 1}, {0, 2}},  {kBelow, {0, -1}, {0, -2}},
};

// 3 x 3 cells indexed 3 * (dc + 1) + (dr + 1): 0 ignored, 1 stays, 2 moves in.
constexpr int kSquares[8][9] = {
    {1, 1, 0, 1, 0, 0, 0, 2, 0}, {1, 1, 0, 1, 0, 2, 0, 0, 0}, {0, 1, 1, 0, 0, 1, 0, 2, 0}, {0, 1, 1, 2, 0, 1, 0, 0, 0},
    {0, 0, 0, 2, 0, 1, 0, 1, 1}, {0, 2, 0, 0, 0, 1, 0, 1, 1}, {0, 2, 0, 1, 0, 0, 1, 1, 0}, {0, 0, 0, 1, 0, 2, 1, 1, 0},
};

// Indexed like kSquares. The set cells are up-left, left, up and the centre, so the target is the
// bottom right corner of the block.
constexpr int kMarmalade[9] = {1, 1, 0, 1, 1, 0, 0, 0, 0};

// Undoes the 3 x 3 indexing: 7 gives 7 / 3 - 1 = 1 and 7 % 3 - 1 = 0, the square to the right.
Offset direction(int index) {
    if (index < 0 || index > 8) return {0, 0};
    return {index / 3 - 1, index % 3 - 1};
}

int sign(int v) { return (v > 0) - (v < 0); }

// The square at (col, row) as seen from the target (tc, tr): none outside the board, or when a
// separator lies between it and the target (for a square two steps away, the one in between is
// consulted too).
bool patternSquare(const MoveGrid& g, int col, int row, int tc, int tr, int& out) {
    if (!g.inside(col, row)) return false;
    // The unit step from the square towards the target, so the flag asked for is the square's own
    // side facing the target. With the target on column 4, a square on column 2 asks RestrictRight
    // of column 2 and then of column 3.
    int ux = sign(tc - col), uy = sign(tr - row);
    std::uint8_t bit = restrictionBit(ux, uy);
    int i = g.index(col, row);
    if (bit && (g.square[i] & bit)) return false;
    if (std::abs(tc - col) + std::abs(tr - row) > 1) {
        int mc = col + ux, mr = row + uy;
        if (g.inside(mc, mr) && bit && (g.square[g.index(mc, mr)] & bit)) return false;
    }
    out = i;
    return true;
}

// A square relative to the target, refused when the target itself is restricted that way.
bool relativeSquare(const MoveGrid& g, int tc, int tr, Offset o, int& out) {
    // For a diagonal step the bit is 0, so corner squares of a block are not checked for
    // separators.
    std::uint8_t bit = restrictionBit(o.dc, o.dr);
    if (bit && (g.square[g.index(tc, tr)] & bit)) return false;
    if (!g.inside(tc + o.dc, tr + o.dr)) return false;
    out = g.index(tc + o.dc, tr + o.dr);
    return true;
}

bool passesColour(const MoveGrid& g, int i, int color) {
    return (g.piece[i] & PiecePresent) && (g.piece[i] & PieceMatchable) && g.color[i] == color;
}

// Only the mover has to be able to leave its square; pieces that stay put may sit on a square that
// lets nothing out.
bool checkSquare(const MoveGrid& g, int i, int color, bool moveThis) {
    if (!passesColour(g, i, color)) return false;
    return !moveThis || (g.square[i] & SquareCanGoOut);
}

// Inverse of MoveGrid::index, so it divides by the stride and not by cols: with 9 columns the
// stride is 11, and index 25 is column 3, row 2.
GridCell cellOf(const MoveGrid& g, int i) { return {i % g.stride, i / g.stride}; }

bool canGoInto(const MoveGrid& g, int i) { return g.square[i] & SquareCanGoInto; }
bool canGoOut(const MoveGrid& g, int i) { return g.square[i] & SquareCanGoOut; }

// Counts the pattern's cells that pass; each pattern has three that stay and one mover, so only a
// count of 4 is a move. Pieces are added in cell order, which puts the mover wherever its cell
// falls, and squareMove has to keep that order for the answers to compare equal.
PossibleMove squarePatternTest(const MoveGrid& g, const int (&cells)[9], int color, int tc, int tr) {
    PossibleMove m;
    int t = g.index(tc, tr);
    int count = 0;
    int mover = -1;
    int findIndex = -1;
    for (int i = 0; i < 9; ++i)
        if (cells[i] == 2) findIndex = i;
    for (int i = 0; i < 9; ++i) {
        if (cells[i] == 0) continue;
        int s = -1;
        if (cells[i] == 2) {
            if (relativeSquare(g, tc, tr, direction(findIndex), s) && checkSquare(g, s, color, true)) {
                ++count;
                mover = s;
                m.add(cellOf(g, s));
            }
        } else if (relativeSquare(g, tc, tr, direction(i), s) && checkSquare(g, s, color, false)) {
            ++count;
            m.add(cellOf(g, s));
        }
    }
    if (count != 4 || !canGoInto(g, t)) return {};
    m.color = color;
    m.target = {tc, tr};
    if (mover >= 0) {
        Offset o = direction(findIndex);
        m.kind = MoveKind::Square;
        m.tip = cellOf(g, mover);
        m.dirX = -o.dc;
        m.dirY = o.dr;
    }
    return m;
}

}  // namespace

// Neighbours are tried below, above, left, right, and the first that fits is returned. Only the
// separator flags of the centre square are consulted.
GridCell OrderedMoveSearch::firstCrossNeighbour(const MoveGrid& g, int col, int row, std::uint8_t pieceFlags) {
    static constexpr Offset kCross[4] = {kBelow, kAbove, kLeft, kRight};
    std::uint8_t own = g.square[g.index(col, row)];
    for (Offset o : kCross) {
        if (own & restrictionBit(o.dc, o.dr)) continue;
        if (!g.inside(col + o.dc, row + o.dr)) continue;
        int n = g.index(col + o.dc, row + o.dr);
        if ((g.piece[n] & pieceFlags) == pieceFlags && (g.piece[n] & PiecePresent)) return {col + o.dc, row + o.dr};
    }
    return {};
}

PossibleMove OrderedMoveSearch::lineTest(const MoveGrid& g, int p, int color, int tc, int tr) {
    const LinePattern& lp = kLines[p - 1];
    // All three squares must be on the board before any is read. The pattern number must be 1 to
    // 12, since it indexes the table unchecked.
    if (!g.inside(tc + lp.mover.dc, tr + lp.mover.dr) || !g.inside(tc + lp.l1.dc, tr + lp.l1.dr) ||
        !g.inside(tc + lp.l2.dc, tr + lp.l2.dr))
        return {};
    int m = -1, a = -1, b = -1;
    // Each step runs only if the one before succeeded, so the indices are valid whenever `found`
    // is still true.
    bool found = patternSquare(g, tc + lp.mover.dc, tr + lp.mover.dr, tc, tr, m) && checkSquare(g, m, color, true);
    found = found && patternSquare(g, tc + lp.l1.dc, tr + lp.l1.dr, tc, tr, a) && checkSquare(g, a, color, false);
    found = found && patternSquare(g, tc + lp.l2.dc, tr + lp.l2.dr, tc, tr, b) && checkSquare(g, b, color, false);
    if (!found || !canGoInto(g, g.index(tc, tr))) return {};
    PossibleMove r;
    r.kind = MoveKind::Line;
    r.pattern = p;
    r.color = color;
    r.target = {tc, tr};
    r.add(cellOf(g, m));
    r.add(cellOf(g, a));
    r.add(cellOf(g, b));
    r.tip = cellOf(g, m);
    r.dirX = -lp.mover.dc;
    r.dirY = lp.mover.dr;
    return r;
}

PossibleMove OrderedMoveSearch::squareTest(const MoveGrid& g, int p, int color, int tc, int tr) {
    PossibleMove r = squarePatternTest(g, kSquares[p - 1], color, tc, tr);
    if (r) r.pattern = p;
    return r;
}

// Looks for exactly three neighbours of the colour: two facing each other across the target and a
// third that moves in between them. Four neighbours give no move here.
PossibleMove OrderedMoveSearch::crossTest(const MoveGrid& g, int color, int tc, int tr, int* appended) {
    const int t = g.index(tc, tr);
    PossibleMove cross;
    int v = 0, h = 0;
    int found[4] = {-1, -1, -1, -1};
    static constexpr Offset kCross[4] = {kBelow, kAbove, kLeft, kRight};
    for (int d = 0; d < 4; ++d) {
        int s = -1;
        if (!patternSquare(g, tc + kCross[d].dc, tr + kCross[d].dr, tc, tr, s)) continue;
        if (!passesColour(g, s, color)) continue;
        cross.add(cellOf(g, s));
        found[d] = s;
        (d < 2 ? v : h) += 1;
    }
    // Written before the early returns, because tryTarget needs the count even when the cross
    // fails.
    if (appended) *appended = cross.pieceCount;
    if (cross.pieceCount != 3 || !canGoInto(g, t) || !canGoOut(g, t)) return {};
    int moverDir = -1;
    // The mover is the lone piece on its axis. With pieces below, above and left, v is 2 and h is
    // 1, so the left piece moves right and dirX becomes 1.
    if (v == 2 && h == 1) moverDir = found[2] >= 0 ? 2 : 3;
    if (v == 1 && h == 2) moverDir = found[0] >= 0 ? 0 : 1;
    if (moverDir < 0 || !canGoOut(g, found[moverDir])) return {};
    cross.kind = MoveKind::Cross;
    cross.color = color;
    cross.target = {tc, tr};
    cross.tip = cellOf(g, found[moverDir]);
    cross.dirX = -kCross[moverDir].dc;
    cross.dirY = kCross[moverDir].dr;
    return cross;
}

// The colour is only copied into the answer, not compared with either piece. A pair can therefore
// be reported under the first colour searched, ahead of a line in a later colour.
PossibleMove OrderedMoveSearch::pairTest(const MoveGrid& g, int color, int tc, int tr) {
    const int t = g.index(tc, tr);
    const std::uint8_t tp = g.piece[t];
    if (!(tp & PiecePairStarter) || !canGoInto(g, t) || !canGoOut(g, t) || !(tp & PieceCombinable) ||
        !(tp & PieceWithBonus))
        return {};
    // Only the first special neighbour is considered; if it cannot be combined or leave its
    // square, the others are not tried.
    GridCell n = firstCrossNeighbour(g, tc, tr, PieceSpecial | PieceWithBonus);
    if (!n.valid()) return {};
    int ni = g.index(n.col, n.row);
    if (!(g.piece[ni] & PieceCombinable) || !canGoOut(g, ni)) return {};
    PossibleMove r;
    r.kind = MoveKind::SpecialPair;
    r.color = color;
    r.target = {tc, tr};
    r.add({tc, tr});
    r.add(n);
    // Here the piece on the target square is itself the one to move, towards its neighbour, so the
    // direction is neighbour minus target, with the row difference reversed for the upward y.
    r.tip = {tc, tr};
    r.dirX = n.col - tc;
    r.dirY = tr - n.row;
    return r;
}

// Must fill in the same fields, in the same piece order, as a successful lineTest. It reads no
// grid, so a wrong call yields a move that does not exist.
PossibleMove OrderedMoveSearch::lineMove(int p, int color, int tc, int tr) {
    const LinePattern& lp = kLines[p - 1];
    PossibleMove r;
    r.kind = MoveKind::Line;
    r.pattern = p;
    r.color = color;
    r.target = {tc, tr};
    r.add({tc + lp.mover.dc, tr + lp.mover.dr});
    r.add({tc + lp.l1.dc, tr + lp.l1.dr});
    r.add({tc + lp.l2.dc, tr + lp.l2.dr});
    r.tip = r.pieces[0];
    r.dirX = -lp.mover.dc;
    r.dirY = lp.mover.dr;
    return r;
}

// Walks the cells in the same order as squarePatternTest, so both give identical answers.
PossibleMove OrderedMoveSearch::squareMove(int p, int color, int tc, int tr) {
    const int(&cells)[9] = kSquares[p - 1];
    PossibleMove r;
    r.kind = MoveKind::Square;
    r.pattern = p;
    r.color = color;
    r.target = {tc, tr};
    for (int i = 0; i < 9; ++i) {
        if (cells[i] == 0) continue;
        const Offset o = direction(i);
        r.add({tc + o.dc, tr + o.dr});
        if (cells[i] == 2) {
            r.tip = {tc + o.dc, tr + o.dr};
            r.dirX = -o.dc;
            r.dirY = o.dr;
        }
    }
    return r;
}

// Lines go before blocks, blocks before the cross and the cross before the special pair, so a
// square offering several moves reports the earliest kind and the lowest pattern.
PossibleMove OrderedMoveSearch::tryTarget(const MoveGrid& g, int color, int tc, int tr) {
    for (int p = 1; p <= 12; ++p)
        if (PossibleMove r = lineTest(g, p, color, tc, tr)) return r;
    for (int p = 1; p <= 8; ++p)
        if (PossibleMove r = squareTest(g, p, color, tc, tr)) return r;
    int appended = 0;
    if (PossibleMove r = crossTest(g, color, tc, tr, &appended)) return r;
    // Three or more neighbours of the colour: the special pair is not tried here.
    if (appended >= 3) return {};
    return pairTest(g, color, tc, tr);
}

// Colour is the outermost loop: a move for colour 0 in the last column wins over one for colour 1
// in the first. The skip is asked before any square is looked at, once for each colour reached.
PossibleMove OrderedMoveSearch::find(const MoveGrid& g, int colourCount, ColourSkip* skip) {
    for (int k = 0; k < colourCount; ++k) {
        if (skip && skip->skip()) continue;
        for (int col = 0; col < g.cols; ++col)
            for (int row = 0; row < g.rows; ++row) {
                if (!targetConsidered(g, g.index(col, row))) continue;
                if (PossibleMove m = tryTarget(g, k, col, row)) return m;
            }
    }
    return {};
}

// Scans row by row, unlike find, so the bomb that decides is the first in reading order. Bombs
// being destroyed are passed over. The answer keeps color at -1.
PossibleMove OrderedMoveSearch::multicolorFallback(const MoveGrid& g) {
    for (int row = 0; row < g.rows; ++row)
        for (int col = 0; col < g.cols; ++col) {
            const int i = g.index(col, row);
            const std::uint8_t p = g.piece[i];
            if (!(p & PiecePresent) || (p & PieceDestroying) || !(p & PieceMulticolor)) continue;
            // The first colour bomb decides, whether or not it can be used.
            if (!canGoOut(g, i)) return {};
            GridCell bomb = cellOf(g, i);
            // The swap refuses a colour bomb with a piece that is not Combinable (an ingredient, a
            // spiral): such a neighbour is no move.
            GridCell n = firstCrossNeighbour(g, bomb.col, bomb.row, PiecePresent | PieceCombinable);
            if (!n.valid() || !canGoOut(g, g.index(n.col, n.row))) return {};
            PossibleMove r;
            r.kind = MoveKind::MulticolorFallback;
            r.target = bomb;
            r.add(n);
            r.add(bomb);
            // The bomb is the piece to move, towards its neighbour.
            r.tip = bomb;
            r.dirX = n.col - bomb.col;
            r.dirY = bomb.row - n.row;
            return r;
        }
    return {};
}

// Finds a block that already stands, so all four pieces are checked as staying ones. For a block
// on columns 2 and 3, rows 3 and 4, the target is (3, 4) and the tip is (2, 3).
PossibleMove OrderedMoveSearch::marmaladeBlock(const MoveGrid& g) {
    for (int k = 0; k < 6; ++k)
        for (int col = 0; col < g.cols; ++col)
            for (int row = 0; row < g.rows; ++row) {
                // Made anew for each target, so the pieces of a partial block are not carried over
                // and the array of four cannot overflow.
                PossibleMove r;
                int count = 0;
                for (int i = 0; i < 9; ++i) {
                    if (!kMarmalade[i]) continue;
                    int s = -1;
                    if (relativeSquare(g, col, row, direction(i), s) && checkSquare(g, s, k, false)) {
                        ++count;
                        r.add(cellOf(g, s));
                    }
                }
                // Targets in the first row or column cannot reach 4, as part of the block would
                // lie off the board.
                if (count == 4 && canGoInto(g, g.index(col, row))) {
                    r.kind = MoveKind::MarmaladeBlock;
                    r.color = k;
                    r.target = {col, row};
                    r.tip = r.pieces[0];
                    r.dirX = 1;
                    r.dirY = 1;
                    return r;
                }
            }
    return {};
}

}  // namespace orv
