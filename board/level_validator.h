// Checks the level content of an assets folder: every level file and its target list, the
// target kinds and the blocker templates. Each problem names the file and, where it lies on a
// board, the board, the row and the column. Used by the orvanta-lint tool and by the tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "board/level_format.h"

namespace orv {

class Resources;

class LevelValidator {
public:
    struct Report {
        std::vector<LevelProblem> problems;
        int levelsChecked = 0;
    };

    // Every "Levels/Level_<n>" and "Levels/Targets/TargetLevel<n>" under the folder.
    [[nodiscard]] static Report CheckFolder(const std::filesystem::path& assetsRoot);
    // One level: its file, its designer pieces and its target list.
    static void CheckLevel(Resources& resources, int level, Report& report);
};

}  // namespace orv
