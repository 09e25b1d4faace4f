#include "match/move_grid_reader.h"

#include <algorithm>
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
    MoveGrid g;
    read(cells, tutorial, g);
    return g;
}

void MoveGridReader::read(const BoardCells& cells, bool tutorial, MoveGrid& g) {
    if (g.rows != cells.rows || g.cols != cells.cols) g = MoveGrid(cells.rows, cells.cols);
    const auto n = static_cast<std::size_t>(cells.cols);
    // Sixteen bytes a row, whatever the width (both sides have room for it), then the bytes past
    // the row's end made empty again.
    for (int r = 0; r < cells.rows; ++r) {
        const auto from = static_cast<std::size_t>(cells.index(0, r));
        const auto to = static_cast<std::size_t>(g.index(0, r));
        std::memcpy(&g.color[to], &cells.color[from], 16);
        std::memcpy(&g.piece[to], &cells.piece[from], 16);
        std::memcpy(&g.square[to], &cells.square[from], 16);
        if (tutorial)
            for (std::size_t c = 0; c < n; ++c)
                if (!(cells.square[from + c] & BoardCells::SquareTutorial))
                    g.piece[to + c] &= static_cast<std::uint8_t>(~PieceMatchable);
    }
    for (int r = 0; r < cells.rows; ++r) {
        const auto end = static_cast<std::size_t>(g.index(0, r)) + n;
        const std::size_t stop = r + 1 < cells.rows ? end + 2 : static_cast<std::size_t>(g.index(0, r)) + 16;
        for (std::size_t i = end; i < stop; ++i) {
            g.color[i] = -1;
            g.piece[i] = 0;
            g.square[i] = 0;
        }
    }
}

MoveGrid MoveGridReader::read(FieldBoard& board, bool tutorial) { return read(board.SyncCells(), tutorial); }

}  // namespace orv
