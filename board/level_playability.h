// Levels that read well and still could never end: a board on which no swap can ever line up a
// match (too small, or all blocked), pieces whose falls lead round in a circle and never come to
// rest, and designer pieces that leave a square no colour the start board may have. The level
// validator reports each with its file, board, row and column.
#pragma once

#include <string>
#include <vector>

#include "board/level_data.h"
#include "board/level_format.h"

namespace orv {

class LevelPlayability {
public:
    // Appends a problem for each board of `level` that could never be played to an end.
    static void Check(const LevelData& level, const std::string& file, std::vector<LevelProblem>& problems);

    // No swap on the board can make a line of three or a 2x2 block: that needs such a shape of
    // squares holding pieces and one more such square beside it, to swap a piece in from.
    static void CheckSomeSwapCanMatch(const FieldData& board, int index, const std::string& file,
                                      std::vector<LevelProblem>& problems);
    // Squares whose falls lead, square by square, round in a circle that no square outside it
    // falls into.
    static void CheckFallsComeToRest(const FieldData& board, int index, const std::string& file,
                                     std::vector<LevelProblem>& problems);
    // A square beside designer pieces where every one of the level's colours would complete a
    // match: the start board's clean-up never recolours designer pieces, so it never ends.
    static void CheckEverySquareHasAColour(const FieldData& board, int index, int colorLimit, const std::string& file,
                                           std::vector<LevelProblem>& problems);
};

}  // namespace orv
