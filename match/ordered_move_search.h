// The possible-move search written the plain way: colour by colour, column by column, row by row,
// each test in its turn. It is the rule the fast search (`PossibleMoves`) must reproduce exactly;
// the fast search also uses it to name the move once it knows the square.
#pragma once

#include "match/move_grid.h"
#include "match/possible_move.h"

namespace orv {

class OrderedMoveSearch {
public:
    // The first move in the search order, or none. `skip` may be null.
    [[nodiscard]] static PossibleMove find(const MoveGrid& g, int colourCount, ColourSkip* skip = nullptr);

    // The tests for one target square and one colour, in order; the first that finds a move wins.
    // The square must hold a piece and let pieces out (the caller skips the others).
    [[nodiscard]] static PossibleMove tryTarget(const MoveGrid& g, int color, int col, int row);

    // The single tests, for a target square (col, row) and a colour; patterns are numbered from 1.
    // The cross test also tells how many neighbours of the colour it found.
    [[nodiscard]] static PossibleMove lineTest(const MoveGrid& g, int pattern, int color, int col, int row);
    [[nodiscard]] static PossibleMove squareTest(const MoveGrid& g, int pattern, int color, int col, int row);
    [[nodiscard]] static PossibleMove crossTest(const MoveGrid& g, int color, int col, int row, int* appended);
    [[nodiscard]] static PossibleMove pairTest(const MoveGrid& g, int color, int col, int row);

    // The move of line or square pattern `pattern` on target (col, row), for a caller that knows
    // the pattern's test succeeds there (the fast search, from its bit boards).
    [[nodiscard]] static PossibleMove lineMove(int pattern, int color, int col, int row);
    [[nodiscard]] static PossibleMove squareMove(int pattern, int color, int col, int row);

    // A colour bomb next to a piece, when no colour found a move.
    [[nodiscard]] static PossibleMove multicolorFallback(const MoveGrid& g);

    // An existing 2 x 2 block of one colour (colours 0 to 5).
    [[nodiscard]] static PossibleMove marmaladeBlock(const MoveGrid& g);

    // Helpers shared with the fast search.
    [[nodiscard]] static bool targetConsidered(const MoveGrid& g, int i) {
        return (g.piece[i] & PiecePresent) && (g.square[i] & SquareCanGoOut);
    }
    // The first cross neighbour (bottom, top, left, right) of (col, row) whose square holds a
    // piece with all of `pieceFlags`; invalid when none.
    [[nodiscard]] static GridCell firstCrossNeighbour(const MoveGrid& g, int col, int row, std::uint8_t pieceFlags);
};

}  // namespace orv
