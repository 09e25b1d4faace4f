/*
 * Drives LevelEditor through brushes, edits, undo and saving, and checks the JSON it holds and the
 * files it writes. Grid tests start from a board made by small(), choose a brush with setBrush()
 * and then call paint(column, row); the chosen brush stays in use until the next setBrush(). Save
 * tests read the shipped assets but write into a TempFolder. Several tests finish by handing the
 * result to the game's own reader, so the editor and the game must agree on the format.
 */
#include "editor/level_editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/level_format.h"
#include "board/loading_manager.h"
#include "platform/resources.h"

namespace orv {
namespace {
namespace fs = std::filesystem;
using Json = LevelEditor::Json;

// Opened in binary so that line endings count in the byte-for-byte comparisons. A file that cannot
// be opened gives an empty string, not an error.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TempFolder {
    // The process id and the test's name keep test processes running side by side out of each
    // other's folders. current_test_info() is null outside a running test, so a TempFolder can
    // only be made inside one.
    fs::path path = fs::temp_directory_path() / ("orvanta-editor-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempFolder() {
        // Clears what an interrupted run may have left under the same name, so that files found
        // later were written by this test.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

// A small level: one board given by its rows, a score target.
LevelEditor small(std::vector<std::string> rows) {
    Json grid = Json::array();
    for (auto& r : rows) grid.push_back(r);
    // The braces round the inner Json make "fields" an array holding one board object. Tests rely
    // on these numbers: four colours here become five after changeColours(1).
    Json level = {{"limit", 20}, {"colorLimit", 4}, {"stars", {100, 200, 300}}, {"fields", {Json{{"rows", grid}}}}};
    // The Stars target takes index 0, so targets added by a test begin at index 1.
    Json targets = {{"targets", {Json{{"type", "Stars"}, {"count", 1}}}}};
    return LevelEditor(7, level, targets);
}

TEST(LevelEditor, AShippedLevelOpenedAndSavedUnchangedIsTheSameFileByteForByte) {
    const fs::path assets = ORVANTA_ASSETS_DIR;
    Resources resources(assets);
    TempFolder into;
    int levels = 0;
    // Levels are numbered from 1 without gaps as far as this loop sees: it ends at the first
    // number that does not exist.
    for (int n = 1; LoadingManager::Exists(resources, n); ++n, ++levels) {
        const LevelEditor editor = LevelEditor::Open(resources, {}, n);
        const SaveOutcome saved = editor.save({into.path, n}, assets);
        ASSERT_TRUE(saved.saved) << n << ": " << saved.message;
        EXPECT_TRUE(saved.problems.empty()) << n << ": " << saved.message;
        const LevelFiles shipped{assets, n}, written{into.path, n};
        EXPECT_EQ(slurp(written.levelFile()), slurp(shipped.levelFile())) << "level " << n;
        EXPECT_EQ(slurp(written.targetsFile()), slurp(shipped.targetsFile())) << "level " << n;
    }
    // Without this, a wrong assets path would end the loop at once and the test would pass having
    // compared nothing.
    EXPECT_GE(levels, 40);
}

// A blocker brush painted over a square: the kinds, their layers and an obstacle over a kind
// that lies under the piece.
TEST(LevelEditor, PaintingASquareGivesTheCodeTheGameReads) {
    struct Case {
        const char* before;
        const char* brush;
        const char* after;
    };
    // Painting a kind over itself adds a layer and wraps after the third: J gives J2, J3 gives J.
    // An obstacle is swapped or thickened on its own while the kind under it stays, so J+W painted
    // with S gives J+S and J2+B painted with B gives J2+B2. W has a single layer, so painting it
    // again changes nothing.
    const Case cases[] = {
        {".", "J", "J"},        {"J", "J", "J2"},  {"J3", "J", "J"}, {"J", "W", "J+W"},
        {"J2+B", "B", "J2+B2"}, {"G", "S", "G+S"}, {"S", "B", "B"},  {"J+W", "S", "J+S"},
        {"W", "W", "W"},        {"B2", ".", "."},  {"C", "_", "_"},  {"_", "M", "M"},
    };
    for (const Case& c : cases) {
        LevelEditor e = small({std::string(c.before) + " . .", ". . .", ". . ."});
        e.setBrush({BrushKind::Square, c.brush});
        e.paint(0, 0);
        EXPECT_EQ(e.cellCode(0, 0), c.after) << c.before << " painted with " << c.brush;
        SquareBlocks parsed;
        std::string why;
        // The expected text alone could be wrong in the same way as the editor, so the game's
        // parser must accept the code too.
        EXPECT_TRUE(LevelFormat::ParseCellCode(e.cellCode(0, 0), parsed, why)) << why;
        // A paint that changes nothing leaves nothing to undo.
        EXPECT_EQ(e.canUndo(), std::string(c.before) != c.after) << c.before << " painted with " << c.brush;
    }
}

TEST(LevelEditor, DesignerPiecesTakeTheChosenColourAndTheGridGoesWithTheLastOne) {
    LevelEditor e = small({". . .", ". . .", ". . ."});
    e.setBrush({BrushKind::Piece, "2"});
    e.paint(0, 0);
    e.setBrush({BrushKind::Piece, "4"});  // chosen, not painted: the colour still counts
    e.setBrush({BrushKind::Piece, "2"});
    e.setBrush({BrushKind::Piece, "V"});
    // V has no colour of its own and takes the last one chosen. That is 2, because choosing 2
    // again replaced the 4, so the square becomes V2.
    e.paint(1, 0);
    // This brush already carries a colour digit, so it stays I1 although the chosen colour is 2.
    e.setBrush({BrushKind::Piece, "I1"});
    e.paint(2, 2);
    EXPECT_EQ(e.levelFile()["fields"][0]["pieces"], Json::array({"2 V2 .", ". . .", ". . I1"}));
    e.setBrush({BrushKind::Piece, "."});
    for (auto [c, r] : {std::pair{0, 0}, {1, 0}, {2, 2}}) e.paint(c, r);
    // The whole "pieces" key goes once the last piece is erased; a grid of nothing but dots is not
    // kept.
    EXPECT_FALSE(e.levelFile()["fields"][0].contains("pieces"));
}

TEST(LevelEditor, SquareDetailsAreAddedAgainAndAgainAndGoneWhenNothingIsLeft) {
    LevelEditor e = small({". . .", ". . .", ". . ."});
    e.setBrush({BrushKind::Spawner, "TimeBomb"});
    e.paint(1, 0);
    e.setBrush({BrushKind::Separator, "bottom"});
    // A second separator on the same square joins the first in one list, and the spawner painted
    // earlier stays in the same entry.
    e.paint(1, 0);
    e.setBrush({BrushKind::Separator, "left"});
    e.paint(1, 0);
    e.setBrush({BrushKind::Enter, ""});
    e.paint(2, 2);
    EXPECT_EQ(e.levelFile()["fields"][0]["cells"],
              Json::parse(
                  R"([{"at": [1, 0], "spawner": {"kind": "TimeBomb", "chance": 0.05}, "separators": ["bottom", "left"]},
                              {"at": [2, 2], "enter": true}])"));
    e.paint(2, 2);  // enter: true, then false, then as the edge says
    EXPECT_EQ((*e.cellDetails(2, 2))["enter"], false);
    e.paint(2, 2);
    // A square with no details left has no entry at all, so cellDetails() gives null instead of an
    // empty object.
    EXPECT_EQ(e.cellDetails(2, 2), nullptr);
    // Each of these brushes works as a switch: painting the same detail a second time removes it.
    // When the last one goes, the "cells" key goes too.
    e.setBrush({BrushKind::Separator, "bottom"});
    e.paint(1, 0);
    e.setBrush({BrushKind::Separator, "left"});
    e.paint(1, 0);
    e.setBrush({BrushKind::Spawner, "TimeBomb"});
    e.paint(1, 0);
    EXPECT_FALSE(e.levelFile()["fields"][0].contains("cells"));
}

TEST(LevelEditor, FallTurnsRoundAndATeleportLinksTheFirstSquareTappedToTheSecond) {
    LevelEditor e = small({". . .", ". . .", ". . ."});
    e.setBrush({BrushKind::Fall, ""});
    std::vector<std::string> turns;
    // Four paints step through the directions and the fifth removes the square's own setting,
    // which is recorded here as "board's".
    for (int i = 0; i < 5; ++i) {
        e.paint(1, 1);
        const Json* d = e.cellDetails(1, 1);
        turns.push_back(d ? (*d)["fall"].get<std::string>() : "board's");
    }
    EXPECT_EQ(turns, (std::vector<std::string>{"up", "left", "right", "down", "board's"}));

    e.setBrush({BrushKind::Teleport, ""});
    e.paint(0, 2);
    // The first tap only remembers where the link starts. Nothing is written to the level until
    // the second tap, hence the null details below.
    EXPECT_EQ(e.teleportStart(), (std::pair{0, 2}));
    EXPECT_EQ(e.cellDetails(0, 2), nullptr);
    e.paint(2, 0);
    // The link is stored on the square tapped first and holds the column and row of the second.
    EXPECT_EQ((*e.cellDetails(0, 2))["teleport"], Json::array({2, 0}));
    // The game reads the link: pieces leaving the bottom left come back at the top right.
    LevelData read(7);
    std::vector<LevelProblem> problems;
    LevelFormat::Read(e.levelJson(), "Levels/Level_7.json", read, problems);
    ASSERT_TRUE(problems.empty()) << problems.front().text();
    EXPECT_TRUE(read.fields[0].GetBlock(0, 2)->isEnterTeleport);
    e.undo();
    EXPECT_EQ(e.cellDetails(0, 2), nullptr);
    // The link has to be back before the next tap, or that tap would start a new link instead of
    // removing this one.
    e.redo();
    e.paint(0, 2);  // a tap on the link's start takes it away
    EXPECT_EQ(e.cellDetails(0, 2), nullptr);
    // A pair of -1 means that no link is half made.
    EXPECT_EQ(e.teleportStart(), (std::pair{-1, -1}));
}

TEST(LevelEditor, UndoTakesBackEachChangeAndRedoMakesItAgainUntilSomethingNewIsDone) {
    LevelEditor e = small({". . .", ". . .", ". . ."});
    const Json start = e.levelFile();
    // Three changes follow: the limit, the paint and the new board. Choosing a brush is not one of
    // them, which is why three undos are enough to reach the start.
    e.changeLimit(5);
    e.setBrush({BrushKind::Square, "J"});
    e.paint(0, 0);
    e.addBoard();
    const Json after = e.levelFile();
    ASSERT_EQ(e.boardCount(), 2);
    // Adding a board also moves the editor to it, and undoing that must bring the current board
    // back to 0, since board 1 no longer exists.
    EXPECT_EQ(e.board(), 1);
    e.undo();
    EXPECT_EQ(e.boardCount(), 1);
    EXPECT_EQ(e.board(), 0);
    e.undo();
    e.undo();
    EXPECT_EQ(e.levelFile(), start);
    EXPECT_FALSE(e.canUndo());
    e.redo();
    e.redo();
    e.redo();
    EXPECT_EQ(e.levelFile(), after);
    e.undo();
    e.changeColours(1);  // a new change: what was undone cannot come back
    EXPECT_FALSE(e.canRedo());
    EXPECT_EQ(e.boardCount(), 1);
    EXPECT_EQ(e.colours(), 5);
}

TEST(LevelEditor, ResizingKeepsTheGridsAndTheDetailsThatStillFit) {
    LevelEditor e = small({"J . .", ". S .", ". . ."});
    e.setBrush({BrushKind::Piece, "1"});
    e.paint(0, 1);
    e.setBrush({BrushKind::Enter, ""});
    e.paint(2, 0);
    e.paint(0, 1);
    // Two columns by four rows: column 2 is cut off and a row is added at the bottom. The enter
    // mark at (2, 0) is lost with its column, while the one at (0, 1) stays.
    e.resize(2, 4);
    const Json& f = e.levelFile()["fields"][0];
    EXPECT_EQ(f["rows"], Json::array({"J .", ". S", ". .", ". ."}));
    EXPECT_EQ(f["pieces"], Json::array({". .", "1 .", ". .", ". ."}));
    EXPECT_EQ(f["cells"], Json::parse(R"([{"at": [0, 1], "enter": true}])"));
    e.resize(40, 0);  // 1 to 16
    EXPECT_EQ(e.cols(), 16);
    EXPECT_EQ(e.rows(), 1);
}

TEST(LevelEditor, TargetsGetACountWhereTheKindNeedsOne) {
    LevelEditor e = small({". . .", ". J .", ". . ."});
    // Comes before addTarget("Items"), which takes its sprite from the chosen colour: 3 gives
    // item/3.
    e.setPieceColour(3);
    e.addTarget("Items");
    e.addTarget("Jelly");
    // The amount is added to the count, not put in its place: Items starts at 20 and ends at 25.
    e.changeTargetAmount(1, 5);
    e.changeTargetAmount(2, 5);  // a kind that counts the boards has no count
    e.changeTargetAmount(0, 7);  // stars: 1 to 3
    // Removal comes last because it moves Items and Jelly down to indexes 0 and 1.
    e.removeTarget(0);
    EXPECT_EQ(e.targets()["targets"],
              Json::parse(R"([{"type": "Items", "count": 25, "sprites": ["item/3"]}, {"type": "Jelly"}])"));
}

TEST(LevelEditor, AMarmaladePieceIsRefusedUntilTheLevelAllowsIt) {
    LevelEditor e(5);
    e.setBrush({BrushKind::Piece, "L"});
    e.paint(2, 2);
    const std::vector<std::string> refused = e.problems(ORVANTA_ASSETS_DIR);
    ASSERT_FALSE(refused.empty());
    // The message has to name the setting that would allow the piece, so that the designer knows
    // what to switch on.
    EXPECT_NE(refused.front().find("enableMarmalade"), std::string::npos) << refused.front();
    e.toggleMarmalade();
    // An empty list also shows that a new level has no other problem of its own.
    EXPECT_EQ(e.problems(ORVANTA_ASSETS_DIR), std::vector<std::string>{});
    EXPECT_EQ(e.levelFile()["enableMarmalade"], true);
}

class LevelEditorSave : public ::testing::Test {
protected:
    const fs::path assets = ORVANTA_ASSETS_DIR;
    TempFolder into;
    // A level the validator refuses: a designer row of three of one colour.
    static LevelEditor broken(LevelEditor e) {
        // The editor comes in by value, so the caller's own copy stays as it was. Colour 1 fills
        // columns 0 to 2 of row 0.
        e.setBrush({BrushKind::Piece, "1"});
        for (int c = 0; c < 3; ++c) e.paint(c, 0);
        return e;
    }
};

TEST_F(LevelEditorSave, ALevelTheValidatorRefusesIsNotSavedOverAGoodOne) {
    Resources resources(assets);
    LevelEditor good = LevelEditor::Open(resources, into.path, 3);
    good.changeLimit(1);
    ASSERT_TRUE(good.save({into.path, 3}, assets).saved);
    const LevelFiles files{into.path, 3};
    const std::string before = slurp(files.levelFile());

    const SaveOutcome refused = broken(good).save(files, assets);
    EXPECT_FALSE(refused.saved);
    EXPECT_NE(refused.message.find("Not saved"), std::string::npos) << refused.message;
    ASSERT_FALSE(refused.problems.empty());
    // Boards are counted from 1 in the message, rows and columns from 0.
    EXPECT_NE(refused.problems.front().find("Levels/Level_3.json: board 1, row 0, column 0"), std::string::npos)
        << refused.problems.front();
    EXPECT_EQ(slurp(files.levelFile()), before);

    // Nor over the shipped level the game plays when the folder has none of its own.
    const LevelFiles other{into.path, 4};
    // The folder has no level 4, so Open() falls back on the shipped one. The save is still
    // refused, and no file may appear.
    EXPECT_FALSE(broken(LevelEditor::Open(resources, into.path, 4)).save(other, assets).saved);
    EXPECT_FALSE(fs::exists(other.levelFile()));
}

TEST_F(LevelEditorSave, ADraftOfANewLevelIsSavedAndSaysWhatIsWrong) {
    const SaveOutcome draft = broken(LevelEditor(900)).save({into.path, 900}, assets);
    // The same row that is refused for levels 3 and 4 is accepted here, because number 900 has no
    // good level to lose; the problem is only reported.
    EXPECT_TRUE(draft.saved);
    EXPECT_NE(draft.message.find("draft"), std::string::npos) << draft.message;
    EXPECT_TRUE(fs::exists(LevelFiles{into.path, 900}.levelFile()));
}

TEST_F(LevelEditorSave, ThePreviousFilesAreKeptAsBackupsAndTheSavedLevelLoadsForPlay) {
    Resources shipped(assets);
    LevelEditor e = LevelEditor::Open(shipped, {}, 2);
    const LevelFiles files{into.path, 2};
    ASSERT_TRUE(e.save(files, assets).saved);
    // Read before the second save, which replaces both files.
    const std::string first = slurp(files.levelFile()), firstTargets = slurp(files.targetsFile());
    e.toggleLimitType();
    e.changeLimit(30);
    // The limit edits change the level file and this one changes the targets file, so each backup
    // differs from the file that replaces it.
    e.addTarget("Items");
    const SaveOutcome second = e.save(files, assets);
    ASSERT_TRUE(second.saved) << second.message;
    EXPECT_EQ(slurp(files.levelFile().string() + ".bak"), first);
    EXPECT_EQ(slurp(files.targetsFile().string() + ".bak"), firstTargets);

    // The game reads what was saved: the folder as the overlay of the shipped content.
    Resources game(assets);
    // Must be set before loading, or the game would read the shipped level 2, whose limit is not a
    // time.
    game.setOverlay(into.path);
    const LevelLoadResult loaded = LoadingManager::LoadForPlay(game, 2);
    ASSERT_TRUE(loaded.level) << loaded.error;
    EXPECT_EQ(loaded.level->limitType, LIMIT::TIME);
    EXPECT_EQ(loaded.level->limit, e.limit());
    // The same level reopened from the folder is what was saved.
    EXPECT_EQ(LevelEditor::Open(game, into.path, 2).levelFile(), e.levelFile());
}

}  // namespace
}  // namespace orv
