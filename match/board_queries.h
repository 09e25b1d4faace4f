// Lines and neighbourhoods of the board being played, for the special pieces' effects, the
// boosts and the possible-move search: the squares or pieces of a row or column, the 3 × 3 block
// about a square and the pieces on it. Each works on the given board, by default the board the
// level controller plays.
#pragma once

#include <vector>

namespace orv {

class FieldBoard;
class Item;
class Square;

class BoardQueries {
public:
    [[nodiscard]] static Square* GetSquare(int col, int row, bool safe = false, FieldBoard* field = nullptr);
    // The squares of a row, left to right (of a column, top to bottom), holes left out.
    [[nodiscard]] static std::vector<Square*> GetRowSquare(int row, FieldBoard* field = nullptr);
    [[nodiscard]] static std::vector<Square*> GetColumnSquare(int col, FieldBoard* field = nullptr);
    // The pieces of the square's row: from the square rightwards, then from the square leftwards
    // (so the start piece is listed twice). With StripedStopByUndestroyable a walk stops before an
    // undestroyable block.
    [[nodiscard]] static std::vector<Item*> GetRow(const Square& square, FieldBoard* field = nullptr);
    // The same down then up the square's column.
    [[nodiscard]] static std::vector<Item*> GetColumn(const Square& square, FieldBoard* field = nullptr);
    // The pieces of a column, top to bottom.
    [[nodiscard]] static std::vector<Item*> GetColumn(int col, FieldBoard* field = nullptr);
    // Always nine squares, row by row about the square, the centre fifth; clamped at the border.
    [[nodiscard]] static std::vector<Square*> GetSquaresAroundSquare(const Square& square, FieldBoard* field = nullptr);
    // The pieces on those nine squares (by the grid), in the same order; none where a square has none.
    [[nodiscard]] static std::vector<Item*> GetItemsAround8(const Square& square, FieldBoard* field = nullptr);
    // GetItemsAround8 followed by the centre square's own piece (even when there is none).
    [[nodiscard]] static std::vector<Item*> GetItemsAround9(const Square& square, FieldBoard* field = nullptr);
};

}  // namespace orv
