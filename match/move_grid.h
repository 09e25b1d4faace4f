// The board as the possible-move search sees it: per square a colour and the board's cell flags
// (PieceFlag, SquareFlag), row by row with two unused squares after each row (so that a row's
// neighbour two columns on is never the next row's first square), no engine objects. It has the
// layout of the board's cell view, which is copied into it as it is; tests and benchmarks fill one
// from text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "board/board_cells.h"

namespace orv {

// The restriction bit of a grid step (dc, dr), or 0 for a step that is not one square along an axis.
[[nodiscard]] constexpr std::uint8_t restrictionBit(int dc, int dr) {
    if (dr == 0 && dc == -1) return RestrictLeft;
    if (dr == 0 && dc == 1) return RestrictRight;
    if (dc == 0 && dr == -1) return RestrictUp;
    if (dc == 0 && dr == 1) return RestrictDown;
    return 0;
}

struct MoveGrid {
    static constexpr int kMaxSide = BoardCells::kMaxSide;
    // Room for the squares to be read 16 at a time past the last row.
    static constexpr int kCapacity = BoardCells::kCapacity;

    int rows = 0;
    int cols = 0;
    int stride = 2;  // cols + 2
    // Colour of the piece on each square (index(col, row)); -1 when there is none.
    std::array<std::int8_t, kCapacity> color{};
    std::array<std::uint8_t, kCapacity> piece{};
    std::array<std::uint8_t, kCapacity> square{};

    MoveGrid() { color.fill(-1); }
    MoveGrid(int rows_, int cols_) : rows(rows_), cols(cols_), stride(cols_ + 2) { color.fill(-1); }

    [[nodiscard]] bool inside(int col, int row) const { return col >= 0 && row >= 0 && col < cols && row < rows; }
    [[nodiscard]] int index(int col, int row) const { return row * stride + col; }

    // Sets a plain piece of `c` on a free square.
    void setPlain(int col, int row, int c) {
        int i = index(col, row);
        color[i] = static_cast<std::int8_t>(c);
        piece[i] = PiecePresent | PieceMatchable | PieceCombinable | PieceWithBonus;
        square[i] = SquareCanGoInto | SquareCanGoOut;
    }

    // A board of plain pieces from one string of digits, row by row ("5132...").
    [[nodiscard]] static MoveGrid fromDigits(int rows, int cols, std::string_view digits) {
        MoveGrid g(rows, cols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) g.setPlain(c, r, digits[static_cast<std::size_t>(r * cols + c)] - '0');
        return g;
    }
};

}  // namespace orv
