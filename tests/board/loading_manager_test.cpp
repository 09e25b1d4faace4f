// Loading a level for play: the stored description and its targets, the refusals (no stored
// description, malformed files, designer pieces already lined up), and every level that ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "board/field_board.h"
#include "board/level_access.h"
#include "board/level_format.h"
#include "board/loading_manager.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "support/test_world.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// An assets folder of its own: the shipped target kinds and blocker templates, plus the files a test writes.
struct ContentFolder {
    fs::path root;
    ContentFolder() {
        // Tests with different names get different folders. Within one test the path stays the
        // same, so two of these must not be alive at once; a loop may make one per round, as each
        // is removed before the next is built.
        root = fs::temp_directory_path() /
               ("orvanta-load-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off never reached the destructor, and its files would otherwise be
        // found by this test.
        fs::remove_all(root);
        fs::create_directories(root / "Levels/Targets");
        fs::create_directories(root / "Blocks");
        fs::path assets = ORVANTA_ASSETS_DIR;
        fs::copy_file(assets / "Levels/TargetEditorScriptable.json", root / "Levels/TargetEditorScriptable.json");
        fs::copy_file(assets / "Blocks/BlockerTemplates.json", root / "Blocks/BlockerTemplates.json");
    }
    ~ContentFolder() { fs::remove_all(root); }
    // The stream is a temporary, so the file is closed and complete when write returns. It creates
    // no folders: the path must lie in one the constructor has made.
    void write(const std::string& path, const std::string& text) const { std::ofstream(root / path) << text; }
};

// The text holds no level number, so it can be stored under any number. Its two boards differ in
// size, 3x3 and 2x2, which lets a test tell them apart.
const char* kGoodLevel = R"({
  "limitType": "TIME", "limit": 90, "colorLimit": 4, "stars": [10, 20, 30],
  "tutorial": "Cover the board in jelly.",
  "fields": [ { "rows": [". . .", ". J .", ". . ."], "pieces": ["0 . .", ". . .", ". . 1"] },
              { "rows": [". .", ". ."] } ]
})";
const char* kGoodTargets = R"({ "targets": [ { "type": "Jelly" }, { "type": "Items", "count": 0 } ] })";

TEST(LoadingManager, LoadsTheStoredDescriptionAndItsTargets) {
    testing::TestWorld world;
    ContentFolder folder;
    folder.write("Levels/Level_4.json", kGoodLevel);
    folder.write("Levels/Targets/TargetLevel4.json", kGoodTargets);
    Resources resources(folder.root);
    ASSERT_TRUE(LoadingManager::Exists(resources, 4));
    LevelLoadResult r = LoadingManager::LoadForPlay(resources, 4);
    ASSERT_TRUE(r.ok()) << r.error;
    // The level belongs to r, so d is valid for as long as r is.
    LevelData& d = *r.level;
    EXPECT_EQ(LevelData::THIS, &d);
    // The number and the name come from the number asked for, since the file gives neither.
    EXPECT_EQ(d.levelNum, 4);
    EXPECT_EQ(d.Name, "Level 4");
    EXPECT_EQ(d.limitType, LIMIT::TIME);
    EXPECT_EQ(d.limit, 90);
    EXPECT_EQ(d.colorLimit, 4);
    EXPECT_EQ(d.star3, 30);
    EXPECT_EQ(d.tutorialText, "Cover the board in jelly.");
    ASSERT_EQ(d.fields.size(), 2u);
    EXPECT_EQ(d.fields[0].maxCols, 3);
    // subLevel counts from 1, while the index into fields counts from 0: the second board is
    // fields[1] and has subLevel 2.
    EXPECT_EQ(d.fields[1].subLevel, 2);
    EXPECT_EQ(d.fields[0].GetBlock(1, 1)->block, SquareTypes::JellyBlock);
    EXPECT_EQ(d.fields[0].GetBlock(2, 2)->item.Color, 1);
    EXPECT_TRUE(d.fields[0].GetBlock(0, 0)->enterSquare);
    EXPECT_FALSE(d.fields[0].GetBlock(0, 1)->enterSquare);
    // The written-in target with no count is dropped.
    ASSERT_EQ(d.TargetCounters.size(), 1u);
    EXPECT_EQ(d.TargetCounters[0].targetLevel.name, "Jelly");
    EXPECT_EQ(d.GetField(1).maxCols, 2);
    // This is checked after GetField(1) and uses that call's index, counted from 0.
    EXPECT_EQ(d.currentSublevelIndex, 1);
}

TEST(LoadingManager, RefusesWithOneMessageNamingTheFileAndTheField) {
    // A null text means the file isn't written at all, which is a different refusal from a file
    // with bad content. Cases about the targets use the good level, so that loading gets past the
    // description.
    struct Case {
        const char* name;
        const char* level;    // nullptr: no level file
        const char* targets;  // nullptr: no target file
        const char* message;
    } cases[] = {
        {"no stored description", nullptr, kGoodTargets, "Level 4 has no stored description (Levels/Level_4.json)"},
        {"not JSON", "{ \"fields\": [", kGoodTargets, "Levels/Level_4.json: not valid JSON"},
        {"wrong kind of value", R"({"limit": "many", "fields": []})", kGoodTargets,
         "Levels/Level_4.json: limit: expected an integer"},
        {"no boards", R"({"fields": []})", kGoodTargets,
         "Levels/Level_4.json: fields: a level needs at least one board"},
        {"unknown cell", R"({"fields": [{"rows": [". Q"]}]})", kGoodTargets,
         "Levels/Level_4.json: board 1, row 0, column 1: unknown cell code \"Q\""},
        {"designer match", R"({"fields": [{"rows": [". . . .", ". . . ."], "pieces": [". 2 2 2", ". . . ."]}]})",
         kGoodTargets, "board 1, row 0, column 1: designer pieces of colour 2 already line up at (1, 0) (2, 0) (3, 0)"},
        {"designer 2x2", R"({"fields": [{"rows": [". .", ". ."], "pieces": ["3 3", "3 3"]}]})", kGoodTargets,
         "form a 2x2 block at (0, 0) (1, 0) (0, 1) (1, 1)"},
        {"no target list", kGoodLevel, nullptr, "Levels/Targets/TargetLevel4.json: missing"},
        {"unknown target kind", kGoodLevel, R"({"targets": [{"type": "Gold"}]})",
         "Levels/Targets/TargetLevel4.json: targets[0].type: unknown target kind \"Gold\""},
        {"target index out of range", kGoodLevel, R"({"targets": [{"type": 99}]})",
         "targets[0].type: no target kind has the index 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestWorld world;
        ContentFolder folder;
        if (c.level) folder.write("Levels/Level_4.json", c.level);
        if (c.targets) folder.write("Levels/Targets/TargetLevel4.json", c.targets);
        Resources resources(folder.root);
        // The capture begins after the files are written and just before the load, so the count
        // below belongs to this load.
        LogCapture log;
        LevelLoadResult r = LoadingManager::LoadForPlay(resources, 4);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.level, nullptr);
        // The message is looked for as a part of the error, so a case may leave out the file name
        // or the start. For the line of 2s the place named is its first piece, column 1, and the
        // squares follow column first.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        // Exactly one error may be logged: a refusal reported again by a caller further up would
        // make this 2.
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
}

TEST(LoadingManager, LevelNumbersWithoutDescription) {
    testing::TestWorld world;
    ContentFolder folder;
    folder.write("Levels/Level_1.json", kGoodLevel);
    // Entries in the shared list carry no number; their place gives it, counted from 1. Two
    // entries therefore stand for levels 1 and 2.
    folder.write("Levels/LevelScriptable.json", std::string("{\"levels\": [") + kGoodLevel + "," + kGoodLevel + "]}");
    // Level 1 gets no target file and still counts as existing below: Exists asks for the
    // description alone, while LoadForPlay needs the targets as well.
    folder.write("Levels/Targets/TargetLevel2.json", kGoodTargets);
    Resources resources(folder.root);
    EXPECT_TRUE(LoadingManager::Exists(resources, 1));
    // Level 2 has no file of its own but an entry in the shared list.
    EXPECT_TRUE(LoadingManager::Exists(resources, 2));
    EXPECT_FALSE(LoadingManager::Exists(resources, 3));
    // Zero and negative numbers must be refused before they are turned into a place in the list,
    // where level 0 would become index -1.
    EXPECT_FALSE(LoadingManager::Exists(resources, 0));
    EXPECT_FALSE(LoadingManager::Exists(resources, -2));
    LevelLoadResult r = LoadingManager::LoadForPlay(resources, 2);
    ASSERT_TRUE(r.ok()) << r.error;
    // The level comes from the shared list, and its number is still the one asked for.
    EXPECT_EQ(r.level->levelNum, 2);
}

// The last level is the end of the unbroken run of stored descriptions from level 1, whether a
// level has a file of its own or an entry in the shared list; files named otherwise are no level.
TEST(LoadingManager, TheLastLevelEndsTheRunFromLevelOne) {
    // The shared list and the files join into one run: with 3 shared entries and a file Level_4
    // the last level is 4. A name such as Level_02 or Level_+3 would pass a lenient number parser,
    // and the run would then wrongly reach 3 instead of ending at 1.
    struct Case {
        const char* what;
        std::vector<std::string> files;
        int sharedEntries;  // -1: no shared list
        int last;
    } cases[] = {
        {"no level", {}, -1, 0},
        {"files 1 to 3", {"Level_1", "Level_2", "Level_3"}, -1, 3},
        {"a gap after 2", {"Level_1", "Level_2", "Level_4", "Level_5"}, -1, 2},
        {"no level 1", {"Level_2", "Level_3"}, -1, 0},
        {"names that are not levels", {"Level_1", "Level_02", "Level_2x", "Level_", "Level_+3", "Other_3"}, -1, 1},
        {"the shared list covers 1 and 2", {"Level_3"}, 2, 3},
        {"files beyond the shared list's end", {"Level_1", "Level_4"}, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TestWorld world;
        ContentFolder folder;
        for (const std::string& name : c.files) folder.write("Levels/" + name + ".json", kGoodLevel);
        if (c.sharedEntries >= 0) {
            std::string list = "{\"levels\": [";
            // The comma goes before each entry but the first, as JSON allows none after the last.
            for (int i = 0; i < c.sharedEntries; ++i) list += std::string(i ? "," : "") + kGoodLevel;
            folder.write("Levels/LevelScriptable.json", list + "]}");
        }
        Resources resources(folder.root);
        const int last = LoadingManager::LastLevel(resources);
        EXPECT_EQ(last, c.last);
        // The same as asking level by level.
        int asked = 0;
        while (LoadingManager::Exists(resources, asked + 1)) ++asked;
        // LastLevel and Exists must agree on what a level is, or a caller could offer a level that
        // can't be found.
        EXPECT_EQ(last, asked);
    }
}

// Every level that ships loads, and every one of its boards starts with no ready match.
TEST(ShippedLevels, LoadAndBuildWithoutReadyMatches) {
    testing::TestWorld world;
    // The loop ends at the first missing number, so with no levels found it would pass without
    // testing anything. The count checked at the end prevents that.
    int levels = 0;
    for (int n = 1; LoadingManager::Exists(world.world.resources(), n); ++n) {
        SCOPED_TRACE(n);
        ++levels;
        LevelLoadResult r = LoadingManager::LoadForPlay(world.world.resources(), n);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_FALSE(r.level->TargetCounters.empty());
        LevelAccess::Stand stand;
        stand.levelData = r.level.get();
        // All boards are made and put on the stand before the first CreateField, so each board is
        // built with the full list and the current board in place.
        std::vector<FieldBoard*> boards;
        for (std::size_t i = 0; i < r.level->fields.size(); ++i) {
            GameObject& obj = GameObject::create("FieldBoard");
            FieldBoard& b = obj.addComponent<FieldBoard>();
            b.levelData = r.level.get();
            b.fieldData = r.level->fields[i];
            boards.push_back(&b);
        }
        stand.boards = boards;
        // There is a first board to take, because the loader refuses a level without boards.
        stand.current = boards.front();
        for (FieldBoard* b : boards) b->CreateField();
        // Each board reports its own clean-up, so a level with three boards is ready at 3.
        ASSERT_TRUE(world.runUntil([&] { return stand.cleanupsDone == static_cast<int>(boards.size()); }, 10));
        for (FieldBoard* b : boards) {
            EXPECT_TRUE(InitialCleanupSearch::LocalLines(*b).empty());
            EXPECT_TRUE(InitialCleanupSearch::LocalSquares(*b).empty());
            // A board with no entry point could not be refilled once pieces are gone.
            EXPECT_GT(b->enterPoints, 0);
        }
        // Targets that count blocks find them on the boards.
        r.level->RemoveAbsentBoardTargets();
        // This has to come after the boards are built, since targets are compared with what stands
        // on them. A level whose targets were all dropped would have nothing left to collect.
        EXPECT_FALSE(r.level->TargetCounters.empty());
        // The boards hold a plain pointer to the level that r owns. They are destroyed, and a
        // frame is run to let that take effect, before r and the stand go out of scope at the end
        // of the round.
        for (FieldBoard* b : boards) destroy(&b->gameObject());
        world.frame();
    }
    EXPECT_GE(levels, 12);
}

// The starter levels between them show every square kind, every piece kind and every way of
// collecting a target, and the level features a player meets early on.
TEST(ShippedLevels, CoverEveryKindAndFeature) {
    testing::TestWorld world;
    // Sets keep each kind once, so their sizes at the end can be compared with the number of kinds
    // there are.
    std::set<SquareTypes> squares;
    std::set<ItemsTypes> pieces;
    std::set<CollectingTypes> actions;
    std::set<std::pair<int, int>> directions;
    bool timeLimit = false, teleport = false, spawner = false, threeBoards = false;
    for (int n = 1; LoadingManager::Exists(world.world.resources(), n); ++n) {
        LevelLoadResult r = LoadingManager::LoadForPlay(world.world.resources(), n);
        ASSERT_TRUE(r.ok()) << r.error;
        const LevelData& d = *r.level;
        timeLimit |= d.limitType == LIMIT::TIME;
        threeBoards |= d.fields.size() >= 3;
        for (const TargetCounter& c : d.TargetCounters) actions.insert(c.collectingAction);
        for (const FieldData& fd : d.fields)
            for (const SquareBlocks& cell : fd.levelSquares) {
                // A hole counts as the kind NONE and any other cell as EmptySquare, whatever
                // layers lie on it. Both kinds must be entered here for the total to be reached.
                squares.insert(cell.isHole() ? SquareTypes::NONE : SquareTypes::EmptySquare);
                for (const auto& l : cell.blocks) squares.insert(l.squareType);
                // The obstacle is kept apart from the layers in blocks, so the loop above would
                // miss its kind.
                if (cell.obstacle != SquareTypes::NONE) squares.insert(cell.obstacle);
                if (cell.item.placed()) pieces.insert(cell.item.ItemType);
                for (const auto& sp : cell.spawners) {
                    spawner = true;
                    // A spawner names two kinds and both count as shown, even where no designer
                    // piece of that kind is placed.
                    pieces.insert(itemsTypeForSpawner(sp.SpawnersType));
                    pieces.insert(itemsTypeForSpawner(sp.SpawnersType_2));
                }
                teleport |= !cell.teleportCoordinatesLinked.isNone();
                // Holes are left out so that the direction stored in a cell without a square can't
                // pass for a second one. The parts are turned into whole numbers to serve as keys
                // in the set.
                if (!cell.isHole())
                    directions.insert({static_cast<int>(cell.direction.x), static_cast<int>(cell.direction.y)});
            }
    }
    // Adding a square or piece kind and raising its count makes this test fail until a shipped
    // level uses the new kind.
    EXPECT_EQ(squares.size(), static_cast<std::size_t>(kSquareTypesCount));
    EXPECT_EQ(pieces.size(), static_cast<std::size_t>(kItemsTypesCount));
    // The 4 is written out here, so a new way of collecting needs this number changed by hand.
    EXPECT_EQ(actions.size(), 4u);
    EXPECT_GE(directions.size(), 2u);
    EXPECT_TRUE(timeLimit);
    EXPECT_TRUE(teleport);
    EXPECT_TRUE(spawner);
    EXPECT_TRUE(threeBoards);
    // The piece count above already covers the bomb; this check names it when it is the one that
    // is lacking.
    EXPECT_TRUE(pieces.count(ItemsTypes::TimeBomb));
}

}  // namespace
}  // namespace orv
