// The possible-move search, fast: for each colour it evaluates every test on every square at once
// with bit boards (one 16-bit lane per row; the board's cell view keeps them current), takes the
// first square in search order (column by column, row by row) on which some test succeeds, reads
// from its bits which test found it, and lets that one `OrderedMoveSearch` test fill in the move.
// The answer is therefore the one the plain search order gives. Boards up to 16 x 16 and 16
// colours; larger ones get the plain search. Used by `AI` on every search, by the bot, and by
// benchmarks.
#pragma once

#include "match/move_grid.h"
#include "match/possible_move.h"

namespace orv {

struct BoardCells;

class PossibleMoves {
public:
    // The first move in the search order for colours 0 .. colourCount - 1, or none.
    [[nodiscard]] static PossibleMove find(const MoveGrid& g, int colourCount, ColourSkip* skip = nullptr);
    // The same straight from the board's cell view (as play does); during a tutorial only designer
    // pieces count for colours.
    [[nodiscard]] static PossibleMove find(const BoardCells& cells, bool tutorial, int colourCount,
                                           ColourSkip* skip = nullptr);

    // Whether boards of this size fit the bit boards (otherwise the plain search answers).
    // Searching a grid builds its bit boards first; the cell view has them already.
    [[nodiscard]] static bool fits(int rows, int cols);
};

}  // namespace orv
