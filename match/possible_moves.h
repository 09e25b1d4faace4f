// The possible-move search, fast: for each colour it evaluates every test on every square at once
// with bit boards, takes the first square in search order (column by column, row by row) on which
// some test succeeds, and asks `OrderedMoveSearch` which test it is. The answer is therefore the
// one the plain search order gives. Used by `AI` on every search, by the bot, and by benchmarks.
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
    [[nodiscard]] static bool fits(int rows, int cols);
};

}  // namespace orv
