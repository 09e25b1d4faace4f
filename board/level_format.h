// The hand-written level file: a readable grid per board (one string per row, one code per cell)
// plus details for the cells that need more (spawners, teleports, falling direction, designer
// pieces, marmalade targets). The format is described in assets/Levels/README.md. Reading checks
// what the grid says and collects every problem with its board, row and column, so that the
// validator can list them all and the loader can refuse the file with the first.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/level_data.h"

namespace orv {

struct LevelProblem {
    std::string file;
    int board = -1;  // 0-based sub-level index, -1 when the problem is not on a board
    int row = -1;
    int col = -1;
    std::string what;

    // "Levels/Level_3.json: board 1, row 2, column 4: unknown cell code \"Q\"".
    [[nodiscard]] std::string text() const;
};

class LevelFormat {
public:
    // The longest "tutorial" text the start popup has room for.
    static constexpr std::size_t tutorialTextLimit = 100;

    // Reads a level file into `level` (whose number, name and defaults are kept where the file is
    // silent). Problems are appended; a malformed field ends the reading with one problem.
    static void Read(const nlohmann::json& node, const std::string& file, LevelData& level,
                     std::vector<LevelProblem>& problems);

    // A "tutorial" text the start popup cannot show well: more than one line, or too long. The
    // level still plays (the popup wraps what it gets); the validator reports it.
    static void CheckTutorialText(const LevelData& level, const std::string& file, std::vector<LevelProblem>& problems);

    // Designer pieces that already line up three in a row or form a 2x2 block of one colour: the
    // clean-up never recolours them, so such a board could never start.
    static void CheckDesignerMatches(const LevelData& level, const std::string& file,
                                     std::vector<LevelProblem>& problems);

    // The cell code of a square description and the code of a piece, as the grid writes them.
    [[nodiscard]] static bool ParseCellCode(const std::string& code, SquareBlocks& out, std::string& why);
    [[nodiscard]] static bool ParsePieceCode(const std::string& code, SquareBlockItem& out, std::string& why);
    // The tokens of a grid row, split on spaces.
    [[nodiscard]] static std::vector<std::string> SplitRow(const std::string& row);
};

}  // namespace orv
