// orvanta-lint: the shipped content passes; each deliberately broken level or target list fails
// with a message that names the file and, on a board, the board, the row and the column.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "board/level_validator.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult runLint(const fs::path& assets) {
    fs::path tool = fs::path(ORVANTA_BINARY_DIR) / "tools" / "orvanta-lint";
    std::string command = "'" + tool.string() + "' '" + assets.string() + "' 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A copy of the shipped assets folder with some files replaced or removed.
struct BrokenAssets {
    fs::path root;
    explicit BrokenAssets(const std::string& name) {
        root = fs::temp_directory_path() / ("orvanta-lint-" + name);
        fs::remove_all(root);
        fs::copy(ORVANTA_ASSETS_DIR, root, fs::copy_options::recursive);
    }
    ~BrokenAssets() { fs::remove_all(root); }
    void write(const std::string& path, const std::string& text) const { std::ofstream(root / path) << text; }
    void remove(const std::string& path) const { fs::remove(root / path); }
};

TEST(OrvantaLint, ShippedAssetsHaveNoProblem) {
    RunResult r = runLint(ORVANTA_ASSETS_DIR);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("no problems"), std::string::npos) << r.output;
}

TEST(OrvantaLint, BrokenContentIsReportedWithItsPlace) {
    struct Case {
        const char* name;
        const char* path;     // file written (or removed when text is null)
        const char* text;
        const char* message;  // expected in the report
        std::size_t problems = 1;
    } cases[] = {
        {"unknown cell code", "Levels/Level_2.json",
         R"({"fields": [{"rows": [". . .", ". X .", ". . ."]}]})",
         "Levels/Level_2.json: board 1, row 1, column 1: unknown cell code \"X\""},
        {"short row", "Levels/Level_2.json", R"({"fields": [{"rows": [". . .", ". .", ". . ."]}]})",
         "Levels/Level_2.json: board 1, row 1: has 2 cells; the first row has 3"},
        {"designer match on the second board", "Levels/Level_10.json",
         R"({"fields": [{"rows": [". . ."]}, {"rows": [". . .", ". . .", ". . ."], "pieces": [". . 4", ". . 4", ". . 4"]}]})",
         "Levels/Level_10.json: board 2, row 0, column 2: designer pieces of colour 4 already line up at (2, 0) (2, 1) (2, 2)"},
        {"piece colour beyond the level's colours", "Levels/Level_2.json",
         R"({"colorLimit": 4, "fields": [{"rows": [". . ."], "pieces": [". 6 ."]}]})",
         "board 1, row 0, column 1: piece colour 6 is not below the level's 4 colours"},
        {"designer piece on a solid block", "Levels/Level_2.json",
         R"({"fields": [{"rows": [". B ."], "pieces": [". 1 ."]}]})",
         "board 1, row 0, column 1: a designer piece on a square that takes no piece"},
        {"teleport out of the board", "Levels/Level_2.json",
         R"({"fields": [{"rows": [". .", ". ."], "cells": [{"at": [0, 1], "teleport": [5, 0]}]}]})",
         "board 1, row 1, column 0: teleport to (5, 0) is outside the board"},
        {"no entry square", "Levels/Level_2.json", R"({"fields": [{"fall": "down", "rows": ["_ _", ". ."]}]})",
         "Levels/Level_2.json: board 1: no entry square"},
        {"malformed JSON", "Levels/Level_2.json", R"({"fields": )", "Levels/Level_2.json: not valid JSON"},
        {"wrong kind of field", "Levels/Level_2.json", R"({"limit": 0, "fields": [{"rows": ["."]}]})",
         "Levels/Level_2.json: limit: must be above 0"},
        {"tutorial text of two lines", "Levels/Level_2.json",
         R"({"tutorial": "Match three.\nThen four.", "fields": [{"rows": ["."]}]})",
         "Levels/Level_2.json: tutorial: the start popup shows one line: no line break"},
        {"tutorial text too long for the popup", "Levels/Level_2.json",
         R"({"tutorial": "Bring every one of the red cherries down to the bottom row before all of your moves run out.", "fields": [{"rows": ["."]}]})",
         "Levels/Level_2.json: tutorial: at most 90 characters fit the start popup, not 92"},
        {"unknown target kind", "Levels/Targets/TargetLevel3.json", R"({"targets": [{"type": "Gold"}]})",
         "Levels/Targets/TargetLevel3.json: targets[0].type: unknown target kind \"Gold\""},
        {"written-in target without count", "Levels/Targets/TargetLevel3.json",
         R"({"targets": [{"type": "Items", "count": 0}]})", "targets[0] (Items): count: a written-in target needs a count above 0"},
        {"block target with no such block", "Levels/Targets/TargetLevel1.json", R"({"targets": [{"type": "Jelly"}]})",
         "Levels/Targets/TargetLevel1.json: targets[0] (Jelly): none of its blocks is on the level's boards"},
        {"missing target list", "Levels/Targets/TargetLevel5.json", nullptr,
         "Levels/Targets/TargetLevel5.json: missing: level 5 has no target list"},
        // The level's target list is left behind without its level: a second problem.
        {"gap in the numbering", "Levels/Level_4.json", nullptr, "Levels/Level_4.json: missing: levels are numbered from 1", 2},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrokenAssets assets("case" + std::to_string(index++));
        if (c.text) assets.write(c.path, c.text);
        else assets.remove(c.path);
        LevelValidator::Report report = LevelValidator::CheckFolder(assets.root);
        std::string all;
        for (const auto& p : report.problems) all += p.text() + "\n";
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
        EXPECT_EQ(report.problems.size(), c.problems) << all;
    }
}

TEST(OrvantaLint, ALevelThatCannotBeFinishedAsWrittenIsReported) {
    struct Case {
        const char* name;
        const char* level;    // Levels/Level_2.json
        const char* targets;  // Levels/Targets/TargetLevel2.json
        const char* message;  // expected in the report; null: no problem
    } cases[] = {
        {"score target that counts stars", R"({"fields": [{"rows": [". . ."]}]})",
         R"({"targets": [{"type": "Stars", "count": 5000}]})",
         "Levels/Targets/TargetLevel2.json: targets[0] (Stars): count 5000 counts stars, and a level gives at most 3"},
        {"score target that counts points", R"({"fields": [{"rows": [". . ."]}]})",
         R"({"targets": [{"type": "Stars", "count": 5000, "ShowTheScore": true}]})", nullptr},
        {"last board that no target needs", R"({"fields": [{"rows": [". B ."]}, {"rows": [". . ."]}]})",
         R"({"targets": [{"type": "Solid"}, {"type": "Ingredients", "count": 1}]})",
         "Levels/Level_2.json: board 2: the level's targets can all be met on the boards before this one"},
        {"jelly spreads over every board", R"({"fields": [{"rows": [". J ."]}, {"rows": [". . ."]}]})",
         R"({"targets": [{"type": "Jelly"}]})", nullptr},
        {"stars all equal", R"({"stars": [900, 900, 900], "fields": [{"rows": [". . ."]}]})",
         R"({"targets": [{"type": "Items", "count": 5}]})",
         "Levels/Level_2.json: stars: all three thresholds are 900"},
        {"ingredient kind the boards never bring",
         R"({"fields": [{"rows": [". . .", ". . ."], "pieces": [". I0 .", ". . ."]}]})",
         R"({"targets": [{"type": "Ingredients", "count": 1, "sprites": ["item/ingredient/1"]}]})",
         "targets[0] (Ingredients): item/ingredient/1 needs 1 ingredient of kind 1, and the boards bring 0"},
        {"more ingredients than placed", R"({"fields": [{"rows": [". . .", ". . ."], "pieces": [". I0 .", ". . ."]}]})",
         R"({"targets": [{"type": "Ingredients", "count": 2}]})", "needs 2 ingredients of kind 0, and the boards bring 1"},
        {"marmalade on a level without marmalade", R"({"fields": [{"rows": [". . ."]}]})",
         R"({"targets": [{"type": "Items", "count": 3, "sprites": ["item/marmalade/1"]}]})",
         "item/marmalade/1: the level has no marmalade"},
        {"striped piece of a colour the level lacks", R"({"colorLimit": 4, "fields": [{"rows": [". . ."]}]})",
         R"({"targets": [{"type": "Items", "count": 3, "sprites": ["item/striped_v/5"]}]})",
         "item/striped_v/5: colour 5 is not among the level's 4 colours"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrokenAssets assets("reach" + std::to_string(index++));
        assets.write("Levels/Level_2.json", c.level);
        assets.write("Levels/Targets/TargetLevel2.json", c.targets);
        LevelValidator::Report report = LevelValidator::CheckFolder(assets.root);
        std::string all;
        for (const auto& p : report.problems) all += p.text() + "\n";
        if (!c.message) {
            EXPECT_TRUE(report.problems.empty()) << all;
            continue;
        }
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
        EXPECT_EQ(report.problems.size(), 1u) << all;
    }
}

TEST(OrvantaLint, ExitsNonZeroOnAProblemAndOnABadFolder) {
    BrokenAssets assets("exit");
    assets.write("Levels/Level_3.json", R"({"fields": [{"rows": [". Q"]}]})");
    RunResult r = runLint(assets.root);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("Levels/Level_3.json: board 1, row 0, column 1: unknown cell code \"Q\""), std::string::npos)
        << r.output;
    EXPECT_EQ(runLint(assets.root / "nowhere").exitCode, 2);
}

}  // namespace
}  // namespace orv
