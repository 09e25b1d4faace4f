/*
 * Copies the board's flat cell view into the move search's grid and applies the tutorial rule on
 * top. Both overloads that return a grid end up in the one that fills a given grid.
 */
#include "match/move_grid_reader.h"

#include "board/board_cells.h"
#include "board/field_board.h"

namespace orv {

static_assert(MoveGrid::kCapacity == BoardCells::kCapacity, "the grid has the cell view's layout");

MoveGrid MoveGridReader::read(const BoardCells& cells, bool tutorial) {
    MoveGrid g;
    read(cells, tutorial, g);
    return g;
}

void MoveGridReader::read(const BoardCells& cells, bool tutorial, MoveGrid& g) {
    g.rows = cells.rows;
    g.cols = cells.cols;
    g.stride = cells.stride;
    // The same layout: the arrays as they are, spare cells and all.
    g.color = cells.color;
    g.piece = cells.piece;
    g.square = cells.square;
    // Only PieceMatchable is cleared, on squares without SquareTutorial. Such a piece keeps its
    // colour and other flags, so colour tests refuse it while it still counts as present.
    if (tutorial)
        for (std::size_t i = 0; i < g.piece.size(); ++i)
            if (!(cells.square[i] & SquareTutorial)) g.piece[i] &= static_cast<std::uint8_t>(~PieceMatchable);
}

MoveGrid MoveGridReader::read(const FieldBoard& board, bool tutorial) { return read(board.cells(), tutorial); }

}  // namespace orv
