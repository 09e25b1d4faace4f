// The settings records under the assets folder, read the way the game reads them, so that a
// record the game would refuse at start is a lint problem naming the file and the field. A new
// record adds one line to the table in settings_check.cpp.
#pragma once

#include <filesystem>
#include <vector>

#include "board/level_format.h"

namespace orv {

class Resources;

struct SettingsRecordCheck {
    const char* resourcePath;
    void (*load)(Resources& resources);  // throws ContentError as the record's loader does
};

// Every record the game reads at start or when a scene opens.
[[nodiscard]] const std::vector<SettingsRecordCheck>& settingsRecordChecks();

// Loads each record that exists under `assetsRoot`; each refusal is one problem.
void CheckSettingsRecords(const std::filesystem::path& assetsRoot, std::vector<LevelProblem>& problems);

// The records the game reads through the running world's content and, finding a fault, logs and
// replaces with defaults (or holds within range) rather than refuse: the shell's settings, the
// desktop's apps and the map switcher. Each is read as the game reads it, in a world on
// `assetsRoot`; each error it logs, naming the file and the field, is one problem.
void CheckLoggedSettingsRecords(const std::filesystem::path& assetsRoot, std::vector<LevelProblem>& problems);

}  // namespace orv
