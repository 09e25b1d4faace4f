/*
 * Builds a throwaway content folder under the system's temporary directory. The constructor copies
 * the assets in and then writes the asked-for levels over them, and config() points a world at the
 * result. The destructor deletes the folder, so the object has to outlive any world that still
 * reads from it.
 */
#include "level_files.h"

#include <unistd.h>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace orv::testing {

namespace fs = std::filesystem;

namespace {

void writeJson(const fs::path& file, const nlohmann::json& content) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << content.dump(2);
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

LevelFiles::LevelFiles(const std::vector<std::pair<int, int>>& levels) {
    // The process id keeps test processes running side by side apart; the counter separates
    // objects within one process.
    static int made = 0;
    root_ =
        fs::temp_directory_path() / ("orvanta-core-test-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::copy(ORVANTA_ASSETS_DIR, root_, fs::copy_options::recursive);
    for (const auto& [level, boards] : levels) {
        // An explicit array, so that zero boards give an empty list and not null.
        nlohmann::json fields = nlohmann::json::array();
        for (int b = 0; b < boards; ++b)
            fields.push_back({{"rows", {". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}}});
        writeLevel(level, {{"limitType", "MOVES"}, {"limit", 20}, {"colorLimit", 5}, {"fields", fields}});
    }
}

void LevelFiles::writeLevel(int level, const nlohmann::json& description) const {
    writeJson(root_ / "Levels" / ("Level_" + std::to_string(level) + ".json"), description);
    writeJson(root_ / "Levels" / "Targets" / ("TargetLevel" + std::to_string(level) + ".json"),
              {{"targets", {{{"type", "Stars"}, {"count", 1000}}}}});
}

void LevelFiles::writeRecord(const std::string& path, const nlohmann::json& record) const {
    writeJson(root_ / (path + ".json"), record);
}

LevelFiles::~LevelFiles() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    fs::remove_all(root_, ec);
}

WorldConfig LevelFiles::config() const {
    WorldConfig c;
    c.assetsDir = root_.string();
    return c;
}

}  // namespace orv::testing
