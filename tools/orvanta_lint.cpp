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

namespace {

constexpr const char* kHelp =
    "Usage: orvanta-lint [OPTIONS] ASSETS\n"
    "\n"
    "Checks every level (Levels/Level_<n>.json), target list (Levels/Targets/TargetLevel<n>.json),\n"
    "settings record (Scriptable/) and the special-piece patterns, and that every sprite and sound\n"
    "the game names is in the picture sheets' atlas and the sounds folder, under the assets folder\n"
    "ASSETS. Prints one line per problem, naming the file, the board, the row and the column.\n"
    "\n"
    "Options:\n"
    "  -h,--help                   Print this help message and exit\n"
    "  --version                   Print the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  no problems\n"
    "  1  one problem or more\n"
    "  2  the command line is wrong, or ASSETS is not a folder\n";

}  // namespace

int main(int argc, char** argv) {
    // With no argument argv[1] is a null pointer, from which a std::string must not be built.
    const std::string first = argc > 1 ? argv[1] : "";
    // Help and version count only as the sole argument: `--help x` has an argc of 3 and ends as a
    // usage error.
    if (argc == 2 && (first == "--help" || first == "-h")) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc == 2 && first == "--version") {
        std::fputs("orvanta-lint " ORVANTA_VERSION "\n", stdout);
        return 0;
    }
    // A single argument with a leading dash that gets here is an unknown option, so a folder named
    // that way has to be given as ./-name.
    if (argc != 2 || first.starts_with("-")) {
        std::fputs("Usage: orvanta-lint [OPTIONS] ASSETS\nRun with --help for more information.\n", stderr);
        return 2;
    }
    std::filesystem::path root = argv[1];
    // The overload with an error code does not throw: a missing or unreachable path gives false
    // and ends with status 2.
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        fmt::print(stderr, "orvanta-lint: {}: not a folder\n", root.string());
        return 2;
    }
    orv::Log::setQuiet(true);
    // This call makes the report; the three after it are handed its problem list only, so
    // levelsChecked stays as CheckFolder left it, and the lines print in the order of the calls.
    orv::LevelValidator::Report report = orv::LevelValidator::CheckFolder(root);
    orv::CheckSettingsRecords(root, report.problems);
    orv::CheckLoggedSettingsRecords(root, report.problems);
    orv::CheckPicturesAndSounds(root, report.problems);
    // Problems go to stdout and their count to stderr, so a redirected stdout holds one problem
    // after another and nothing else.
    for (const orv::LevelProblem& p : report.problems) fmt::print("{}\n", p.text());
    if (!report.problems.empty()) {
        fmt::print(stderr, "orvanta-lint: {} problem{} in {} level{}\n", report.problems.size(),
                   report.problems.size() == 1 ? "" : "s", report.levelsChecked, report.levelsChecked == 1 ? "" : "s");
        return 1;
    }
    fmt::print("orvanta-lint: {} levels checked, no problems\n", report.levelsChecked);
    return 0;
}
