// Loads a level description for play: the level file "Levels/Level_<n>" (or entry n - 1 of the
// shared list "Levels/LevelScriptable"), its target list "Levels/Targets/TargetLevel<n>" and the
// target kinds. A level number with no stored description, a malformed file, or a description
// that cannot be played (designer pieces already forming a match) is refused with one message
// naming the file and the field or cells; nothing is thrown to the caller of LoadForPlay.
#pragma once

#include <memory>
#include <string>

#include "board/level_data.h"
#include "play/settings_records.h"

namespace orv {

class Resources;

struct LevelLoadResult {
    std::shared_ptr<LevelData> level;  // null when refused
    std::string error;                 // why it was refused

    [[nodiscard]] bool ok() const { return level != nullptr; }
    explicit operator bool() const { return ok(); }
};

class LoadingManager {
public:
    // The highest level number a level file may carry.
    static constexpr int maxLevelNumber = kMaxLevelNumber;

    // Whether level `level` has a stored description.
    [[nodiscard]] static bool Exists(int level);
    [[nodiscard]] static bool Exists(Resources& resources, int level);
    // The last level with a stored description: levels are numbered from 1 without gaps, so
    // this is the last of the unbroken run from level 1 (0 when level 1 has none).
    [[nodiscard]] static int LastLevel(Resources& resources);

    // Loads level `currentLevel` for play. On refusal the error is logged and returned, and
    // the result holds no description.
    [[nodiscard]] static LevelLoadResult LoadForPlay(int currentLevel);
    [[nodiscard]] static LevelLoadResult LoadForPlay(Resources& resources, int currentLevel);
    // The form the controller calls: the loaded description, or null (error logged).
    [[nodiscard]] static std::shared_ptr<LevelData> LoadForPlay(int currentLevel,
                                                                const std::shared_ptr<LevelData>& levelData);

    [[nodiscard]] static std::string LevelResourcePath(int level);
};

}  // namespace orv
