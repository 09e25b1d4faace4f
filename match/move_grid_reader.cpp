#include "match/move_grid_reader.h"

#include <cstring>

#include "board/board_cells.h"
#include "board/field_board.h"

namespace orv {

static_assert(int{PieceMatchable} == int{BoardCells::PieceMatchable} &&
                  int{PieceMulticolor} == int{BoardCells::PieceMulticolor} &&
                  int{RestrictDown} == int{BoardCells::RestrictDown} &&
                  int{SquareCanGoOut} == int{BoardCells::SquareCanGoOut},
              "the board's cell flags are the search's");

MoveGrid MoveGridReader::read(const BoardCells& cells, bool tutorial) {
    MoveGrid g(cells.rows, cells.cols);
    for (int r = 0; r < cells.rows; ++r) {
        const auto from = static_cast<std::size_t>(cells.index(0, r));
        const auto to = static_cast<std::size_t>(g.index(0, r));
        const auto n = static_cast<std::size_t>(cells.cols);
        std::memcpy(&g.color[to], &cells.color[from], n);
        std::memcpy(&g.piece[to], &cells.piece[from], n);
        std::memcpy(&g.square[to], &cells.square[from], n);
        if (tutorial)
            for (std::size_t c = 0; c < n; ++c)
                if (!(cells.square[from + c] & BoardCells::SquareTutorial))
                    g.piece[to + c] &= static_cast<std::uint8_t>(~PieceMatchable);
    }
    return g;
}

MoveGrid MoveGridReader::read(FieldBoard& board, bool tutorial) { return read(board.SyncCells(), tutorial); }

}  // namespace orv
