// orvanta-lint: the shipped content passes; each deliberately broken level or target list fails
// with a message that names the file and, on a board, the board, the row and the column.
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "board/level_validator.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// What the lint tool printed and the status it left with. The status stays -1 if the tool could
// not be started or was ended by a signal, and since the tests expect 0, 1 or 2, such a run fails
// them.
struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the built lint tool on an assets folder. Tests that care about the exit status or the tool
// as a whole go through here; the others call LevelValidator directly and look at its list of
// problems.
RunResult runLint(const fs::path& assets) {
    fs::path tool = fs::path(ORVANTA_BINARY_DIR) / "tools" / "orvanta-lint";
    // The quotes keep a path with spaces in one piece, and the error stream is joined to the
    // output so that messages on either one are found.
    std::string command = "'" + tool.string() + "' '" + assets.string() + "' 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    // Closing the pipe waits for the tool to end, so its status is known only after the output has
    // been read to the end.
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A copy of the shipped assets folder with some files replaced or removed.
struct BrokenAssets {
    // The top of the copy. Paths given to write() and remove() are relative to it.
    fs::path root;
    explicit BrokenAssets(const std::string& name) {
        // Of this process: another test run on the machine may break a copy of its own at once.
        root = fs::temp_directory_path() / ("orvanta-lint-" + std::to_string(::getpid()) + "-" + name);
        // A run that was cut short may have left a folder of the same name, if the process number
        // has come round again. Copying over it could keep files that the shipped assets do not
        // have, and the problem counts would be off.
        fs::remove_all(root);
        fs::copy(ORVANTA_ASSETS_DIR, root, fs::copy_options::recursive);
    }
    // The folder goes with the object, so a test has to finish linting and reading before it
    // leaves the scope.
    ~BrokenAssets() { fs::remove_all(root); }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is on disk before the check starts. The folder must exist already, as opening a
    // file does not create one.
    void write(const std::string& path, const std::string& text) const { std::ofstream(root / path) << text; }
    void remove(const std::string& path) const { fs::remove(root / path); }
};

// The base that the other tests stand on: they count the problems in a copy with one thing broken,
// which works only while the shipped files have none of their own.
TEST(OrvantaLint, ShippedAssetsHaveNoProblem) {
    RunResult r = runLint(ORVANTA_ASSETS_DIR);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("no problems"), std::string::npos) << r.output;
}

// Each case breaks one file in a fresh copy of the assets and expects one message with the exact
// place. Boards are counted from 1 but rows and columns from 0: an X in the middle of the second
// row is board 1, row 1, column 1.
TEST(OrvantaLint, BrokenContentIsReportedWithItsPlace) {
    struct Case {
        const char* name;
        const char* path;  // file written (or removed when text is null)
        // Several texts hold numbers picked for their size. 1e400 is beyond what a double can
        // hold, 18446744073709551615 is the largest unsigned 64-bit value, and 4294967297 is 2^32
        // + 1, which would pass as column 1 if it were cut down to 32 bits. Each must be reported
        // and not wrapped into something acceptable.
        const char* text;
        // Part of the report is enough, so some cases leave out the file name. In the level files
        // a square is written [column, row], while the messages name the row first: a spawner at
        // [2, 0] is reported as row 0, column 2.
        const char* message;  // expected in the report
        // The exact number of problems in the whole folder. One fault must not set off further
        // messages about the same thing.
        std::size_t problems = 1;
    } cases[] = {
        {"unknown cell code", "Levels/Level_2.json", R"({"fields": [{"rows": [". . .", ". X .", ". . ."]}]})",
         "Levels/Level_2.json: board 1, row 1, column 1: unknown cell code \"X\""},
        {"short row", "Levels/Level_2.json", R"({"fields": [{"rows": [". . .", ". .", ". . ."]}]})",
         "Levels/Level_2.json: board 1, row 1: has 2 cells; the first row has 3"},
        {"designer match on the second board", "Levels/Level_10.json",
         R"({"fields": [{"rows": [". . ."]}, {"rows": [". . .", ". . .", ". . ."], "pieces": [". . 4", ". . 4", ". . 4"]}]})",
         "Levels/Level_10.json: board 2, row 0, column 2: designer pieces of colour 4 already line up at (2, 0) (2, 1) "
         "(2, 2)"},
        {"piece colour beyond the level's colours", "Levels/Level_2.json",
         R"({"colorLimit": 4, "fields": [{"rows": [". . ."], "pieces": [". 6 ."]}]})",
         "board 1, row 0, column 1: piece colour 6 is not below the level's 4 colours"},
        {"designer piece on a solid block", "Levels/Level_2.json",
         R"({"fields": [{"rows": [". B ."], "pieces": [". 1 ."]}]})",
         "board 1, row 0, column 1: a designer piece on a square that takes no piece"},
        {"marmalade piece on a level that does not enable marmalade", "Levels/Level_2.json",
         R"({"fields": [{"rows": [". . ."], "pieces": [". L1 ."]}]})",
         "board 1, row 0, column 1: a marmalade piece on a level without \"enableMarmalade\": true"},
        {"marmalade spawner on a level that does not enable marmalade", "Levels/Level_2.json",
         R"({"fields": [{"rows": [". . ."], "cells": [{"at": [2, 0], "spawner": {"kind": "TimeBomb", "chance": 0.1, "kind2": "MARMALADE", "chance2": 0.1}}]}]})",
         "board 1, row 0, column 2: a marmalade spawner on a level without \"enableMarmalade\": true"},
        {"teleport out of the board", "Levels/Level_2.json",
         R"({"fields": [{"rows": [". .", ". ."], "cells": [{"at": [0, 1], "teleport": [5, 0]}]}]})",
         "board 1, row 1, column 0: teleport to (5, 0) is outside the board"},
        {"no entry square", "Levels/Level_2.json", R"({"fields": [{"fall": "down", "rows": ["_ _", ". ."]}]})",
         "Levels/Level_2.json: board 1: no entry square"},
        {"malformed JSON", "Levels/Level_2.json", R"({"fields": )", "Levels/Level_2.json: not valid JSON"},
        {"limit out of its range", "Levels/Level_2.json", R"({"limit": 0, "fields": [{"rows": ["."]}]})",
         "Levels/Level_2.json: limit: 0 is outside 1 to 9999"},
        {"number too large for a double", "Levels/Level_2.json", R"({"limit": 1e400, "fields": [{"rows": ["."]}]})",
         "Levels/Level_2.json: not valid JSON"},
        {"integer wider than 64 bits", "Levels/Level_2.json",
         R"({"limit": 18446744073709551615, "fields": [{"rows": ["."]}]})",
         "Levels/Level_2.json: limit: 18446744073709551615 is out of range"},
        {"marmalade target far outside", "Levels/Level_2.json",
         R"({"fields": [{"rows": [". . ."], "cells": [{"at": [0, 0], "piece": {"kind": "MARMALADE", "marmaladeTargets": [[4294967297, 0]]}}]}]})",
         "Levels/Level_2.json: fields[0].cells[0].piece.marmaladeTargets: expected a list of [column, row]"},
        {"target count too large", "Levels/Targets/TargetLevel3.json",
         R"({"targets": [{"type": "Items", "count": 1e300}]})",
         "Levels/Targets/TargetLevel3.json: targets[0].count: expected an integer"},
        {"level number beyond an integer", "Levels/Level_99999999999.json", "{}",
         "Levels/Level_99999999999.json: the level number 99999999999 in the file name is outside 1 to 99999"},
        // One problem for the whole gap, not one per missing number.
        {"level number far ahead", "Levels/Level_2000000000.json", "{}",
         "Levels/Level_2000000000.json: the level number 2000000000 in the file name is outside 1 to 99999"},
        {"tutorial text of two lines", "Levels/Level_2.json",
         R"({"tutorial": "Match three.\nThen four.", "fields": [{"rows": ["."]}]})",
         "Levels/Level_2.json: tutorial: the start popup shows one sentence: no line break"},
        {"tutorial text too long for the popup", "Levels/Level_2.json",
         R"({"tutorial": "Bring every one of the red cherries down to the bottom row before all of your moves run out, please!!", "fields": [{"rows": ["."]}]})",
         "Levels/Level_2.json: tutorial: at most 100 characters fit the start popup, not 101"},
        {"a tutorial hand on a piece drawn at random", "Levels/Level_2.json",
         R"({"tutorialSteps": [{"from": [1, 0], "to": [1, 1], "text": "Line up three."}],
             "fields": [{"rows": [". . .", ". . ."], "pieces": [". . .", "0 1 0"]}]})",
         "Levels/Level_2.json: board 1, row 0, column 1: tutorialSteps[0]: the hand's move to (1, 1) is not a swap the "
         "game takes: square (1, 0) holds no designer piece that can be moved"},
        {"a tutorial step with a line break", "Levels/Level_2.json",
         R"({"tutorialSteps": [{"from": [1, 0], "to": [1, 1], "text": "Line up\nthree."}],
             "fields": [{"rows": [". . .", ". . ."], "pieces": [". 0 .", "0 1 0"]}]})",
         "Levels/Level_2.json: board 1: tutorialSteps[0]: text: no line break; the panel wraps it"},
        {"unknown target kind", "Levels/Targets/TargetLevel3.json", R"({"targets": [{"type": "Gold"}]})",
         "Levels/Targets/TargetLevel3.json: targets[0].type: unknown target kind \"Gold\""},
        {"written-in target without count", "Levels/Targets/TargetLevel3.json",
         R"({"targets": [{"type": "Items", "count": 0}]})",
         "targets[0] (Items): count: a written-in target needs a count above 0"},
        {"block target with no such block", "Levels/Targets/TargetLevel1.json", R"({"targets": [{"type": "Jelly"}]})",
         "Levels/Targets/TargetLevel1.json: targets[0] (Jelly): none of its blocks is on the level's boards"},
        {"missing target list", "Levels/Targets/TargetLevel5.json", nullptr,
         "Levels/Targets/TargetLevel5.json: missing: level 5 has no target list"},
        // The level's target list is left behind without its level: a second problem.
        {"gap in the numbering", "Levels/Level_4.json", nullptr,
         "Levels/Level_4.json: missing: levels are numbered from 1", 2},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number gives every case a folder of its own.
        BrokenAssets assets("case" + std::to_string(index++));
        if (c.text) assets.write(c.path, c.text);
        else assets.remove(c.path);
        // Checked inside the test process, where the problems can be counted one by one instead of
        // being picked out of printed text.
        LevelValidator::Report report = LevelValidator::CheckFolder(assets.root);
        std::string all;
        // The texts are joined so that a failed expectation shows the full report.
        for (const auto& p : report.problems) all += p.text() + "\n";
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
        EXPECT_EQ(report.problems.size(), c.problems) << all;
    }
}

// A level file far beyond the last one leaves tens of thousands of numbers unused. The check must
// report that as one range and not as one message per number.
TEST(OrvantaLint, AWideGapInTheNumberingIsOneProblem) {
    BrokenAssets assets("gap");
    // Counts the shipped levels by walking up until a number has no file, so that the test keeps
    // working when levels are added. With 20 levels, for example, the gap would begin at 21.
    int shipped = 0;
    while (fs::exists(assets.root / ("Levels/Level_" + std::to_string(shipped + 1) + ".json"))) ++shipped;
    const std::string next = std::to_string(shipped + 1);
    // The far level is a copy of level 1 and brings its target list along. Without the list, a
    // second problem about missing targets would be reported. 99999 is the highest number that a
    // level file may have.
    fs::copy_file(assets.root / "Levels/Level_1.json", assets.root / "Levels/Level_99999.json");
    fs::copy_file(assets.root / "Levels/Targets/TargetLevel1.json",
                  assets.root / "Levels/Targets/TargetLevel99999.json");
    LevelValidator::Report report = LevelValidator::CheckFolder(assets.root);
    // This has to stop the test if it fails, because the next line reads the first problem.
    ASSERT_EQ(report.problems.size(), 1u);
    // The range runs from the first free number to 99998, the one just before the level that
    // exists.
    EXPECT_EQ(report.problems[0].text(), "Levels/Level_" + next +
                                             ".json: missing: levels are numbered from 1 without gaps; levels " + next +
                                             " to 99998 are missing, and level 99999 exists");
}

// Covers the files beside the levels: settings, rewards and bonus patterns. These cases run the
// tool itself, so they also show that such a fault reaches the exit status.
TEST(OrvantaLint, SettingsRecordsAndPatternsAreCheckedWithTheirFields) {
    struct Case {
        const char* name;
        const char* path;
        // Apart from the field under test the records are kept valid. The wheel cases, for
        // example, have a full streak of seven days and a second sector that is in order, so the
        // message can come only from the fault that was put in.
        const char* text;
        const char* file;
        // Searched for separately from the file name, so the cases do not depend on how the tool
        // joins the two.
        const char* message;
    } cases[] = {
        {"stopped time", "Scriptable/DebugSettings.json", R"({"TimeScaleItems": 0})", "Scriptable/DebugSettings.json",
         "TimeScaleItems: 0 is outside 0.01 to 100"},
        {"number too large for a double", "Scriptable/WinReward.json", R"({"winRewardAmount": 1e400})",
         "Scriptable/WinReward.json", "not valid JSON"},
        {"negative life cap", "Scriptable/MenuSettings.json", R"({"CapOfLife": -5})", "Scriptable/MenuSettings.json",
         "CapOfLife: -5 is outside 1 to 100"},
        {"negative first gems", "Scriptable/MenuSettings.json", R"({"FirstGems": -20})", "Scriptable/MenuSettings.json",
         "FirstGems: -20 is outside 0 to 1000000000"},
        {"no regeneration period", "Scriptable/MenuSettings.json",
         R"({"TotalTimeForRestLifeMin": 0, "TotalTimeForRestLifeSec": 0})", "Scriptable/MenuSettings.json",
         "TotalTimeForRestLifeSec: the regeneration period"},
        {"a daily streak of six days", "Scriptable/DailyReward.json",
         R"({"streak": [{"gems": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}],
             "wheel": [{"gems": 1, "weight": 1}, {"gems": 2, "weight": 1}]})",
         "Scriptable/DailyReward.json", "streak: the streak has 7 days, not 6"},
        {"a wheel sector of an unknown boost", "Scriptable/DailyReward.json",
         R"({"streak": [{"gems": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}],
             "wheel": [{"gems": 1, "weight": 1}, {"boost": "Hammer", "weight": 1}]})",
         "Scriptable/DailyReward.json", "wheel[1].boost: unknown boost \"Hammer\""},
        {"a wheel sector of no weight", "Scriptable/DailyReward.json",
         R"({"streak": [{"gems": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}],
             "wheel": [{"gems": 1, "weight": 0}, {"lives": 1, "weight": 1}]})",
         "Scriptable/DailyReward.json", "wheel[0].weight: 0 is outside 1 to 1000000"},
        {"a gift of two kinds", "Scriptable/DailyReward.json",
         R"({"streak": [{"gems": 1, "lives": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}, {"gems": 1}],
             "wheel": [{"gems": 1, "weight": 1}, {"gems": 2, "weight": 1}]})",
         "Scriptable/DailyReward.json", "streak[0]: a gift is exactly one of"},
        {"pattern wider than the grid", "Patterns/BonusCombines.json",
         R"({"groups": [{"itemType": "MULTICOLOR", "priority": 1, "patterns": [["#################################################################"]]}]})",
         "Patterns/BonusCombines.json", "groups[0].patterns[0]: row 0 has 65 cells; a pattern has at most 6"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrokenAssets assets("record" + std::to_string(index++));
        assets.write(c.path, c.text);
        RunResult r = runLint(assets.root);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.file), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

// Here the files are well formed and the fault lies between the level and its targets: a count
// that cannot be reached, a piece the boards do not bring, a board that no target needs. Several
// faults come with a close neighbour that is in order, to show that the check does not report too
// much.
TEST(OrvantaLint, ALevelThatCannotBeFinishedAsWrittenIsReported) {
    struct Case {
        const char* name;
        // Level and targets are both replaced, so a case depends on nothing in the shipped level
        // 2.
        const char* level;    // Levels/Level_2.json
        const char* targets;  // Levels/Targets/TargetLevel2.json
        // For one ingredient placed on the board and a target of two, the message gives both
        // numbers: 2 needed, 1 brought.
        const char* message;  // expected in the report; null: no problem
    } cases[] = {
        {"score target that counts stars", R"({"fields": [{"rows": [". . . ."]}]})",
         R"({"targets": [{"type": "Stars", "count": 5000}]})",
         "Levels/Targets/TargetLevel2.json: targets[0] (Stars): count 5000 counts stars, and a level gives at most 3"},
        {"score target that counts points", R"({"fields": [{"rows": [". . . ."]}]})",
         R"({"targets": [{"type": "Stars", "count": 5000, "ShowTheScore": true}]})", nullptr},
        {"last board that no target needs", R"({"fields": [{"rows": [". B . . . ."]}, {"rows": [". . . ."]}]})",
         R"({"targets": [{"type": "Solid"}, {"type": "Ingredients", "count": 1}]})",
         "Levels/Level_2.json: board 2: the level's targets can all be met on the boards before this one"},
        {"jelly spreads over every board", R"({"fields": [{"rows": [". J . ."]}, {"rows": [". . . ."]}]})",
         R"({"targets": [{"type": "Jelly"}]})", nullptr},
        {"stars all equal", R"({"stars": [900, 900, 900], "fields": [{"rows": [". . . ."]}]})",
         R"({"targets": [{"type": "Items", "count": 5}]})", "Levels/Level_2.json: stars: all three thresholds are 900"},
        {"ingredient kind the boards never bring",
         R"({"fields": [{"rows": [". . .", ". . ."], "pieces": [". I0 .", ". . ."]}]})",
         R"({"targets": [{"type": "Ingredients", "count": 1, "sprites": ["item/ingredient/1"]}]})",
         "targets[0] (Ingredients): item/ingredient/1 needs 1 ingredient of kind 1, and the boards bring 0"},
        {"more ingredients than placed", R"({"fields": [{"rows": [". . .", ". . ."], "pieces": [". I0 .", ". . ."]}]})",
         R"({"targets": [{"type": "Ingredients", "count": 2}]})",
         "needs 2 ingredients of kind 0, and the boards bring 1"},
        {"marmalade on a level without marmalade", R"({"fields": [{"rows": [". . . ."]}]})",
         R"({"targets": [{"type": "Items", "count": 3, "sprites": ["item/marmalade/1"]}]})",
         "item/marmalade/1: the level has no marmalade"},
        {"striped piece of a colour the level lacks", R"({"colorLimit": 4, "fields": [{"rows": [". . . ."]}]})",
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
        // With no message expected the entire report has to be empty, not just free of the kind of
        // problem under test.
        if (!c.message) {
            EXPECT_TRUE(report.problems.empty()) << all;
            continue;
        }
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
        // Exactly one: the fault must not be reported a second time from the side of the other
        // file.
        EXPECT_EQ(report.problems.size(), 1u) << all;
    }
}

// Levels that read well and could never end: each is one problem naming the file and the board
// (and the square, where one is at fault); the playable neighbour of each is no problem.
TEST(OrvantaLint, ALevelThatCouldNeverEndIsReported) {
    // Five rows of five open squares. It is a piece of JSON without the braces around it, so that
    // a case can add pieces or cells to the same board.
    const std::string open5 = R"("rows": [". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."])";
    // Two rows of six whose falls form a closed loop: the top row leads right, its last square
    // down, the bottom row left and its last square up to the start. All twelve squares belong to
    // the loop, so no square outside it can drop a piece in.
    const std::string ring =
        R"("rows": [". . . . . .", ". . . . . ."], "cells": [{"at": [0, 0], "fall": "right"}, {"at": [1, 0], "fall": "right"},
           {"at": [2, 0], "fall": "right"}, {"at": [3, 0], "fall": "right"}, {"at": [4, 0], "fall": "right"},
           {"at": [5, 0], "fall": "down"}, {"at": [5, 1], "fall": "left"}, {"at": [4, 1], "fall": "left"},
           {"at": [3, 1], "fall": "left"}, {"at": [2, 1], "fall": "left"}, {"at": [1, 1], "fall": "left"},
           {"at": [0, 1], "fall": "up"}])";
    // The open square at column 2, row 2 has two pieces of colour 2 above it, two of colour 0 to
    // its left and two of colour 1 to its right. With colours 0 to 2, whatever is drawn there
    // completes a line of three; a fourth colour, 3, fits.
    const std::string boxedIn = R"("pieces": [". . 2 . .", ". . 2 . .", "0 0 . 1 1", ". . . . .", ". . . . ."])";
    struct Case {
        const char* name;
        std::string level;
        const char* message;  // null: no problem
    };
    // Three squares in a row cannot gain a match from a swap, since it only reorders the same
    // three pieces. Four can: 0 0 1 0 becomes 0 0 0 1 when the last two change places. That is why
    // the row of three is a problem and the row of four is not.
    const Case cases[] = {
        {"a board of one square", R"({"fields": [{"rows": ["."]}]})",
         "Levels/Level_2.json: board 1: no swap can ever make a match"},
        {"a board of three in a row", R"({"fields": [{"rows": [". . ."]}]})",
         "board 1: no swap can ever make a match: 3 of its 3 x 1"},
        {"four in a row can match", R"({"fields": [{"rows": [". . . ."]}]})", nullptr},
        {"a board of solid blocks", R"({"fields": [{"rows": ["B B B", "B B B", "B B B"]}]})",
         "board 1: no swap can ever make a match: 0 of its 3 x 3"},
        {"three colours and designer pieces that box a square in",
         "{\"colorLimit\": 3, \"fields\": [{" + open5 + ", " + boxedIn + "}]}",
         "Levels/Level_2.json: board 1, row 2, column 2: each of the level's 3 colours would make a match"},
        {"the same with a fourth colour", "{\"colorLimit\": 4, \"fields\": [{" + open5 + ", " + boxedIn + "}]}",
         nullptr},
        {"falls round a ring that nothing feeds", "{\"fields\": [{" + ring + "}]}",
         "board 1, row 0, column 0: the falls lead round in a circle that no other square falls into, (0, 0) → (1, 0)"},
        {"a circle that the squares above fill",
         "{\"fields\": [{" + open5 +
             R"(, "cells": [{"at": [1, 1], "fall": "right"}, {"at": [2, 1], "fall": "down"}, {"at": [2, 2], "fall": "left"}, {"at": [1, 2], "fall": "up"}]}]})",
         nullptr},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrokenAssets assets("endless" + std::to_string(index++));
        // Only the level is replaced. The shipped target list of level 2 stays, so it has to suit
        // these small boards, or the cases that expect no problem would fail.
        assets.write("Levels/Level_2.json", c.level);
        LevelValidator::Report report = LevelValidator::CheckFolder(assets.root);
        std::string all;
        for (const auto& p : report.problems) all += p.text() + "\n";
        if (!c.message) {
            EXPECT_TRUE(report.problems.empty()) << all;
            continue;
        }
        // The count rules out a second message about the same board, for example one for each
        // square of the ring.
        EXPECT_EQ(report.problems.size(), 1u) << all;
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
    }
}

// The settings records the game reads leniently (a fault is logged and the defaults are used)
// are checked as strictly as the others, each problem with its file and field.
TEST(OrvantaLint, TheRecordsTheGameReadsLenientlyAreCheckedToo) {
    // Each case has a value of the wrong type or size in one field. The path is part of the
    // expected message, which ties the field to its file.
    const struct {
        const char* path;
        const char* text;
        const char* message;
    } cases[] = {
        {"Scriptable/ShellSettings.json", R"({"RequestTimeout": 1e30})",
         "Scriptable/ShellSettings.json: RequestTimeout: 1e+30 s is longer than a request may wait"},
        {"Scriptable/ShellSettings.json", R"({"ProbeUrl": 7})",
         "Scriptable/ShellSettings.json: ProbeUrl: expected a string"},
        {"Scriptable/AndroidApps.json", R"({"apps": {"com.x": {"handler": 5}}})",
         "Scriptable/AndroidApps.json: apps.com.x.handler: expected a string"},
        {"Scriptable/MapSwitcher.json", R"({"staticMap": "yes"})",
         "Scriptable/MapSwitcher.json: staticMap: expected true or false"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Two cases break the same file, so the folder is named by number and not by path.
        BrokenAssets assets("lenient" + std::to_string(index++));
        assets.write(c.path, c.text);
        RunResult r = runLint(assets.root);
        // The tool has to fail on these files even though the game itself would start with its
        // defaults; otherwise a mistyped setting would go unnoticed.
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

// Reads a whole file without changing its line ends. A file that cannot be opened gives an empty
// string, which the search in the test below then reports as text not found.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pictures and sounds: a sprite or a sound the game names and the files lack is a problem
// that names it; so is a sheet that is not the picture the atlas describes.
TEST(OrvantaLint, EverySpriteAndSoundTheGameNamesMustBeInTheFiles) {
    struct Case {
        const char* name;
        // A function rather than a path and a text, because the damage differs in kind: a line
        // taken out, a file removed, a file overwritten.
        std::function<void(const BrokenAssets&)> damage;
        const char* message;
    };
    // Takes the whole line that holds the given text out of a file and leaves the rest as it was,
    // so that the atlas lacks a single entry.
    const auto withoutLine = [](const BrokenAssets& a, const std::string& file, const std::string& part) {
        std::string text = readText(a.root / file);
        const auto at = text.find(part);
        // A failed assertion leaves only this function, not the test. The file then stays whole,
        // and the expectations on the tool's report fail as well.
        ASSERT_NE(at, std::string::npos) << part;
        // The line starts just after the line break before the match. On the first line there is
        // none, and npos + 1 wraps round to 0, the start of the file. The end is taken after the
        // next break, so no empty line is left behind.
        const auto from = text.rfind('\n', at) + 1, to = text.find('\n', at) + 1;
        text.erase(from, to - from);
        a.write(file, text);
    };
    const Case cases[] = {
        {"a sprite taken out of the atlas",
         [&](const BrokenAssets& a) { withoutLine(a, "pictures/sprites.json", "\"name\":\"effect/area_explosion\""); },
         "pictures/sprites.json: no sprite \"effect/area_explosion\", which the game draws"},
        {"a sprite the content names and the atlas lacks",
         [&](const BrokenAssets& a) { withoutLine(a, "pictures/sprites.json", "\"name\":\"block/sugar/3\""); },
         "Blocks/BlockerTemplates.json: the sprite \"block/sugar/3\" is not in pictures/sprites.json"},
        {"a sound file removed", [](const BrokenAssets& a) { a.remove("sounds/destroy2.wav"); },
         "sounds/destroy2.wav: missing, or not a WAV file: the sound \"destroy2\" is not heard"},
        {"a sheet that is not a picture", [](const BrokenAssets& a) { a.write("pictures/sprites-0@2x.png", "junk"); },
         "pictures/sprites-0@2x.png: missing, or not a PNG picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One folder name serves all the cases, since each copy is deleted at the end of its turn
        // before the next one is made.
        BrokenAssets assets("media");
        c.damage(assets);
        const RunResult r = runLint(assets.root);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        // The message has to name the sprite, sound or sheet, since the exit status alone would
        // not tell which file to mend.
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

// The two failing statuses mean different things to a script that calls the tool: 1 says that the
// content was read and has a problem, 2 that there was no folder to check.
TEST(OrvantaLint, ExitsNonZeroOnAProblemAndOnABadFolder) {
    BrokenAssets assets("exit");
    assets.write("Levels/Level_3.json", R"({"fields": [{"rows": [". Q"]}]})");
    RunResult r = runLint(assets.root);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("Levels/Level_3.json: board 1, row 0, column 1: unknown cell code \"Q\""),
              std::string::npos)
        << r.output;
    // A path inside the fresh copy, where no such folder exists, so the result does not depend on
    // the machine.
    EXPECT_EQ(runLint(assets.root / "nowhere").exitCode, 2);
}

}  // namespace
}  // namespace orv
