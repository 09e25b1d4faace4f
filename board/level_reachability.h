// Whether a level can be finished as it is written: a score target that cannot be met, a board the
// level never needs, star thresholds that do not rise, and a target that counts something the
// level's boards cannot produce. Part of the level validator (orvanta-lint); each problem names
// the file and, on a board, the board.
#pragma once

#include <string>
#include <vector>

#include "board/level_format.h"
#include "board/target_container.h"

namespace orv {

class LevelReachability {
public:
    static void Check(const LevelData& level, const TargetLevel& targets, const TargetEditorScriptable& kinds,
                      const std::string& levelFile, const std::string& targetsFile,
                      std::vector<LevelProblem>& problems);
};

}  // namespace orv
