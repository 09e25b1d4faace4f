// Level files written for a test: a copy of the game's content (settings records, blocker
// templates, target kinds) in a folder of its own, plus plain levels of a given number of boards.
// The folder goes when the object does.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/world.h"

namespace orv::testing {

class LevelFiles {
public:
    // (level number, number of boards): each board 5 x 5 plain squares, a moves limit and a
    // score target.
    explicit LevelFiles(const std::vector<std::pair<int, int>>& levels);
    ~LevelFiles();
    LevelFiles(const LevelFiles&) = delete;
    LevelFiles& operator=(const LevelFiles&) = delete;

    // Writes a level file as given (with a score target), for descriptions a test breaks on purpose.
    void writeLevel(int level, const nlohmann::json& description) const;
    // Replaces one settings record ("Scriptable/DebugSettings").
    void writeRecord(const std::string& path, const nlohmann::json& record) const;

    // A world configuration that reads content from this folder.
    [[nodiscard]] WorldConfig config() const;
    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace orv::testing
