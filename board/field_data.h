// One sub-level board of a level description: its size and its cells, row-major like the grid
// (cell (col, row) is levelSquares[row * maxCols + col]).
#pragma once

#include <vector>

#include "board/square_blocks.h"

namespace orv {

struct FieldData {
    int hashCode = 0;
    int subLevel = 1;
    int maxRows = 0;
    int maxCols = 0;
    bool noRegenLevel = false;  // no board regeneration when no move is left
    bool scrollLevel = false;
    std::vector<SquareBlocks> levelSquares;
    int row = 0;
    int bombTimer = 0;  // start value of time bombs; a bomb starts at the larger of this and 10
    int layers = 0;

    [[nodiscard]] bool inside(int col, int rowIndex) const {
        return col >= 0 && rowIndex >= 0 && col < maxCols && rowIndex < maxRows;
    }
    [[nodiscard]] SquareBlocks* GetBlock(int col, int rowIndex) {
        return inside(col, rowIndex) ? &levelSquares[static_cast<std::size_t>(rowIndex * maxCols + col)] : nullptr;
    }
    [[nodiscard]] const SquareBlocks* GetBlock(int col, int rowIndex) const {
        return inside(col, rowIndex) ? &levelSquares[static_cast<std::size_t>(rowIndex * maxCols + col)] : nullptr;
    }
};

}  // namespace orv
