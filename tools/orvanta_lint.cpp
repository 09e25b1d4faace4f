// orvanta-lint ASSETS: checks every level file, target list and settings record under the assets folder,
// and the pictures and sounds the game names, and
// prints one line per problem ("Levels/Level_3.json: board 1, row 2, column 4: ..."). Exits 1
// when there is any problem, 2 when the folder cannot be read, 0 otherwise.
#include <cstdio>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "board/level_validator.h"
#include "platform/log.h"
#include "tools/media_check.h"
#include "tools/settings_check.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fputs("usage: orvanta-lint ASSETS\n"
                   "Checks every level (Levels/Level_<n>.json), target list (Levels/Targets/TargetLevel<n>.json),\n"
                   "settings record (Scriptable/) and the special-piece patterns, and that every sprite\n"
                   "and sound the game names is in the picture sheets' atlas and the sounds folder,\n"
                   "under the assets folder ASSETS. Prints one line per problem; exits 1 on any problem.\n",
                   argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    std::filesystem::path root = argv[1];
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        fmt::print(stderr, "orvanta-lint: {}: not a folder\n", root.string());
        return 2;
    }
    orv::Log::setQuiet(true);
    orv::LevelValidator::Report report = orv::LevelValidator::CheckFolder(root);
    orv::CheckSettingsRecords(root, report.problems);
    orv::CheckPicturesAndSounds(root, report.problems);
    for (const orv::LevelProblem& p : report.problems) fmt::print("{}\n", p.text());
    if (!report.problems.empty()) {
        fmt::print(stderr, "orvanta-lint: {} problem{} in {} level{}\n", report.problems.size(),
                   report.problems.size() == 1 ? "" : "s", report.levelsChecked, report.levelsChecked == 1 ? "" : "s");
        return 1;
    }
    fmt::print("orvanta-lint: {} levels checked, no problems\n", report.levelsChecked);
    return 0;
}
