// Reads the board being played into the possible-move search's grid: the board's flat cell view,
// with the tutorial rule applied (during a tutorial only designer pieces count for colours).
#pragma once

#include "match/move_grid.h"

namespace orv {

struct BoardCells;
class FieldBoard;

class MoveGridReader {
public:
    [[nodiscard]] static MoveGrid read(const BoardCells& cells, bool tutorial);
    // The same into a grid kept between searches.
    static void read(const BoardCells& cells, bool tutorial, MoveGrid& out);
    // The board's cell view, which the board keeps current.
    [[nodiscard]] static MoveGrid read(const FieldBoard& board, bool tutorial);
};

}  // namespace orv
