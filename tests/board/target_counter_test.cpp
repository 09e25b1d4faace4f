// Level targets during play: counts for each collecting action, written-in counts and counts read
// from the boards, the board being played against the whole level, and targets that never hold
// back a sub-level change.
#include <gtest/gtest.h>

#include <functional>

#include "board/level_data.h"
#include "board/target_component.h"
#include "board/target_counter.h"
#include "platform/resources.h"
#include "support/board_fixture.h"
#include "support/test_world.h"

namespace orv {
namespace {

using testing::BoardFixture;

struct TargetTest : ::testing::Test {
    testing::TestWorld world;
    LevelData level{1};

    // Counters for the entries of a target list, as a level file would give them.
    std::vector<TargetCounter>& counters(const nlohmann::json& targets) {
        level.targetEditorObject = TargetEditorScriptable::Load(world.world.resources());
        nlohmann::json node = {{"targets", targets}};
        ContentReader reader(node, "test");
        level.InitTargetObjects(TargetLevel::Parse(reader, *level.targetEditorObject), true);
        return level.TargetCounters;
    }
};

TEST_F(TargetTest, ChangeCountStopsAtZeroAndAsksForTheEvaluationWhenDone) {
    struct Case {
        int count, change;
        bool dragBlocked;
        int want;
        int evaluations;
    } cases[] = {
        {3, -5, false, 0, 1}, {3, -3, false, 0, 1}, {3, -1, false, 2, 0},
        {3, -5, true, 0, 0},  {0, 1, false, 1, 0},  {0, 0, false, 0, 1},
    };
    for (const Case& c : cases) {
        LevelAccess::Stand stand;
        stand.dragBlocked = c.dragBlocked;
        TargetCounter t;
        t.count = c.count;
        t.changeCount(c.change);
        EXPECT_EQ(t.count, c.want) << c.count << " " << c.change;
        EXPECT_EQ(t.preCount, c.want);
        EXPECT_EQ(stand.checkWinLoseCalls, c.evaluations) << c.count << " " << c.change << " " << c.dragBlocked;
    }
}

TEST_F(TargetTest, WrittenInTargetsWithNoCountAreDropped) {
    auto& list = counters({{{"type", "Items"}, {"count", 0}, {"sprites", {"item/1"}}},
                           {{"type", "Items"}, {"count", 12}, {"sprites", {"item/2"}}},
                           {{"type", "Sugar"}},
                           {{"type", "Ingredients"}, {"count", 2}, {"NotFinishUntilMoveOut", true}}});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].count, 12);
    EXPECT_EQ(list[0].extraObjects, (std::vector<std::string>{"item/2"}));
    EXPECT_EQ(list[0].targetPrefab, "Item");
    EXPECT_EQ(list[0].color, -1);
    EXPECT_EQ(list[1].targetLevel.name, "Sugar");
    EXPECT_EQ(list[1].extraObjects.size(), 3u);  // the kind's own pictures when the entry names none
    EXPECT_EQ(list[2].collectingAction, CollectingTypes::ReachBottom);
    EXPECT_TRUE(level.WaitForMoveOut());
    EXPECT_TRUE(level.IsTargetByActionExist(CollectingTypes::Destroy));
    EXPECT_FALSE(level.IsTargetByActionExist(CollectingTypes::Spread));
    EXPECT_EQ(level.subTargetContainers.size(), 4u);
}

TEST_F(TargetTest, CountsForEachCollectingAction) {
    BoardFixture f({"J J2 . S", ". G G S2", "_ G G U"});
    auto& list = counters({{{"type", "Sugar"}},
                           {{"type", "Jelly"}},
                           {{"type", "BigBlock"}},
                           {{"type", "Items"}, {"count", 9}, {"sprites", {"item/0"}}},
                           {{"type", "Stars"}, {"count", 500}}});
    ASSERT_EQ(list.size(), 5u);
    TargetCounter& sugar = list[0];
    TargetCounter& spread = list[1];
    TargetCounter& big = list[2];
    TargetCounter& items = list[3];
    TargetCounter& stars = list[4];
    EXPECT_EQ(sugar.collectingAction, CollectingTypes::Destroy);
    EXPECT_EQ(spread.collectingAction, CollectingTypes::Spread);
    EXPECT_EQ(big.collectingAction, CollectingTypes::Clear);
    EXPECT_EQ(sugar.GetCount(false), 3);  // three sugar layers on two squares
    // Ten squares can carry jelly (a hole and an undestroyable block cannot); each jelly layer
    // shown covers one of them.
    EXPECT_EQ(spread.GetCount(false), 7);
    EXPECT_EQ(spread.countALlsquares, 10);
    // The four squares of the big block share one layer: one block to clear.
    EXPECT_EQ(big.GetCount(false), 1);
    EXPECT_EQ(items.GetCount(false), 9);
    EXPECT_EQ(stars.GetCount(false), 500);
    EXPECT_TRUE(stars.IsTargetStars());
    EXPECT_FALSE(sugar.IsTargetStars());

    // A layer hit: the layer below shows its own picture and still counts.
    f.square(3, 1).RemoveTopLayer();
    world.frame();
    EXPECT_EQ(sugar.GetCount(false), 2);
    f.square(3, 0).RemoveTopLayer();
    f.square(3, 1).RemoveTopLayer();
    world.frame();
    EXPECT_EQ(sugar.GetCount(false), 0);
    EXPECT_TRUE(sugar.IsTotalTargetReached());
    // Jelly spread onto two more squares.
    f.square(2, 0).AddLayer(SquareTypes::JellyBlock);
    f.square(1, 1).AddLayer(SquareTypes::JellyBlock);
    EXPECT_EQ(spread.GetCount(false), 5);
    f.square(1, 1).RemoveTopLayer();  // the jelly, then the big block under it
    f.square(1, 1).RemoveTopLayer();
    world.frame();
    EXPECT_EQ(big.GetCount(false), 0);
    EXPECT_EQ(f.square(2, 2).LayersCount(), 0);
    items.changeCount(-9);
    EXPECT_TRUE(items.IsTotalTargetReached());
    EXPECT_FALSE(spread.IsTotalTargetReached());
    EXPECT_FALSE(level.IsTotalTargetReached());
}

// A marker counts while a search of the scene would find it: on an active object that is not
// being destroyed, in the world being played.
TEST(TargetMarkers, CountOnlyWhileInPlay) {
    struct Case {
        const char* what;
        std::function<int(BoardFixture&, testing::TestWorld&, TargetCounter&)> count;
        int want;
    } cases[] = {
        {"nothing changes", [](BoardFixture&, testing::TestWorld&, TargetCounter& t) { return t.GetCount(false); }, 3},
        {"a square is hidden",
         [](BoardFixture& f, testing::TestWorld&, TargetCounter& t) {
             f.square(0, 0).gameObject().setActive(false);
             return t.GetCount(false);
         },
         2},
        {"the board is hidden",
         [](BoardFixture& f, testing::TestWorld&, TargetCounter& t) {
             f.board().gameObject().setActive(false);
             return t.GetCount(false);
         },
         0},
        {"the first layer made is taken, then the last",
         [](BoardFixture& f, testing::TestWorld& tw, TargetCounter& t) {
             f.square(0, 0).RemoveTopLayer();
             tw.frame();
             f.square(2, 0).RemoveTopLayer();
             tw.frame();
             return t.GetCount(false);
         },
         1},
        {"a square is destroyed",
         [](BoardFixture& f, testing::TestWorld& tw, TargetCounter& t) {
             destroy(&f.square(1, 0).gameObject());
             tw.frame();
             return t.GetCount(false);
         },
         2},
        {"another world is the thread's own for a while",
         [](BoardFixture&, testing::TestWorld&, TargetCounter& t) {
             World inner;
             return t.GetCount(false);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TestWorld tw;
        BoardFixture f({"S S S ."});
        LevelData level{1};
        level.targetEditorObject = TargetEditorScriptable::Load(tw.world.resources());
        nlohmann::json node = {{"targets", {{{"type", "Sugar"}}}}};
        ContentReader reader(node, "test");
        level.InitTargetObjects(TargetLevel::Parse(reader, *level.targetEditorObject), true);
        ASSERT_EQ(level.TargetCounters.size(), 1u);
        EXPECT_EQ(c.count(f, tw, level.TargetCounters[0]), c.want);
    }
}

TEST_F(TargetTest, TheBoardBeingPlayedAgainstTheWholeLevel) {
    BoardFixture first({"S . .", ". . ."});
    BoardFixture second({"S S .", ". S ."});
    // The inner stand is the one in force: it knows both boards and plays the first.
    second.stand().boards = {&first.board(), &second.board()};
    second.stand().current = &first.board();
    auto& list = counters({{{"type", "Sugar"}}, {{"type", "Stars"}, {"count", 100}}});
    TargetCounter& sugar = list[0];
    EXPECT_EQ(sugar.GetCountForSquares(true), 1);
    EXPECT_EQ(sugar.GetCountForSquares(false), 4);
    first.square(0, 0).RemoveTopLayer();
    world.frame();
    // The first board is done, the level is not; the score target never holds back the change.
    EXPECT_TRUE(sugar.IsTargetReachedSublevel());
    EXPECT_FALSE(sugar.IsTotalTargetReached());
    EXPECT_TRUE(level.IsTargetReachedSublevel());
    EXPECT_FALSE(level.IsTotalTargetReached());
    EXPECT_FALSE(list[1].IsTotalTargetReached());
    EXPECT_TRUE(list[1].IsTargetReachedSublevel());
    second.stand().current = &second.board();
    EXPECT_FALSE(sugar.IsTargetReachedSublevel());
}

TEST_F(TargetTest, IngredientsOfTheDesignerMustAllLeaveTheBoard) {
    BoardFixture f({". . .", ". . ."}, {"I0 . .", ". . ."});
    ASSERT_TRUE(f.board().IngredientsByEditor);
    auto& list = counters({{{"type", "Ingredients"}, {"count", 1}, {"sprites", {"item/ingredient/0"}}}});
    TargetCounter& ingredients = list[0];
    EXPECT_FALSE(ingredients.IsTargetReachedSublevel());
    f.item(0, 0)->DestroyItem();
    EXPECT_TRUE(ingredients.IsTargetReachedSublevel());
    EXPECT_FALSE(ingredients.IsTotalTargetReached());  // the written-in count still says 1
    ingredients.changeCount(-1);
    EXPECT_TRUE(ingredients.IsTotalTargetReached());
}

TEST_F(TargetTest, TargetsWhoseBlocksAreNotOnTheBoardsAreRemoved) {
    BoardFixture f({"S . .", ". . ."});
    counters({{{"type", "Sugar"}}, {{"type", "Solid"}}, {{"type", "Items"}, {"count", 5}, {"sprites", {"item/1"}}}});
    level.RemoveAbsentBoardTargets();
    ASSERT_EQ(level.TargetCounters.size(), 2u);
    EXPECT_EQ(level.TargetCounters[0].targetLevel.name, "Sugar");
    EXPECT_EQ(level.TargetCounters[1].targetLevel.name, "Items");
}

TEST_F(TargetTest, PiecesOfATargetKindCarryTheMarker) {
    BoardFixture f({". ."}, {". ."});
    counters({{{"type", "Items"}, {"count", 5}, {"sprites", {"item/1"}}}});
    f.board().levelData = &level;
    f.item(0, 0)->color(1);
    f.item(0, 0)->GenColor();
    EXPECT_NE(f.item(0, 0)->getComponent<TargetComponent>(), nullptr);
}

TEST(LevelDataDefaults, FreshDescription) {
    LevelData d(7);
    EXPECT_EQ(LevelData::THIS, &d);
    EXPECT_EQ(d.limit, 25);
    EXPECT_EQ(d.colorLimit, 5);
    EXPECT_EQ(d.star1, 100);
    EXPECT_EQ(d.star2, 300);
    EXPECT_EQ(d.star3, 500);
    EXPECT_EQ(d.limitType, LIMIT::MOVES);
    EXPECT_EQ(d.levelNum, 7);
    EXPECT_EQ(d.Name, "Level 7");
    EXPECT_TRUE(d.fields.empty());
    LevelData copy(d);
    EXPECT_EQ(LevelData::THIS, &copy);
    EXPECT_EQ(copy.levelNum, 7);
}

}  // namespace
}  // namespace orv
