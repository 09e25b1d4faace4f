// Ingredients in the match cycle: the ones a plain refill makes instead of a plain piece keep
// their kind and come as often as the level's remaining moves say, and an ingredient that falls
// to the end of its column is collected for its target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/item.h"
#include "board/item_pool.h"
#include "board/square.h"
#include "board/target_counter.h"
#include "cascade_scene.h"
#include "match/square_refill.h"
#include "platform/random.h"

namespace orv {
namespace {

using testing::BoardFixtureOptions;
using testing::CascadeScene;

TargetCounter ingredientTarget(int kind, int count) {
    TargetCounter t;
    t.targetLevel.name = "Ingredients";
    t.collectingAction = CollectingTypes::ReachBottom;
    t.count = count;
    t.extraObject = "item/ingredient/" + std::to_string(kind);
    t.extraObjects = {t.extraObject};
    return t;
}

// Takes the piece off a square that is not an entry, so nothing refills it on its own.
void emptySquare(Square& sq) {
    Item* piece = sq.Item();
    ASSERT_NE(piece, nullptr);
    sq.Item(nullptr);
    ItemPool::Instance().Release(*piece);
}

struct KindCase {
    int kind;
};

class PlainRefillIngredient : public ::testing::TestWithParam<KindCase> {};

// With one move left every plain piece the square asks for is an ingredient of the target's kind;
// the colour draw of a plain piece must not overwrite that kind.
TEST_P(PlainRefillIngredient, KeepsTheKindItsTargetNeeds) {
    BoardFixtureOptions options;
    options.limit = 3;  // 3 / 3 = 1: always
    CascadeScene s({". . .", ". . .", ". . ."}, {"0 1 2", "1 2 0", "2 0 1"}, options);
    const int kind = GetParam().kind;
    s.fixture->level().TargetCounters = {ingredientTarget(kind, 40)};
    Square& sq = s.square(1, 2);
    ASSERT_GT(sq.orderInSequence, 0);
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Random::initState(seed);
        emptySquare(sq);
        Item* made = sq.GenItem(false, ItemsTypes::NONE, -1);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->currentType, ItemsTypes::INGREDIENT) << "seed " << seed;
        EXPECT_EQ(made->color(), kind) << "seed " << seed;
        EXPECT_EQ(sq.Item(), made);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlainRefillIngredient, ::testing::Values(KindCase{0}, KindCase{1}),
                         [](const auto& i) { return "kind_" + std::to_string(i.param.kind); });

// The chance is 1 in (remaining moves / 3); none at the head of a column, and none once the board
// holds as many of the kind as the target still needs.
TEST(PlainRefillIngredient, ComesAsOftenAsTheRemainingMovesSay) {
    struct Case {
        const char* name;
        int limit;
        int col, row;
        int needed;
        int low, high;  // ingredients out of 1000 plain pieces asked for
    } cases[] = {
        {"one_in_ten", 30, 1, 2, 5, 60, 150},
        {"one_in_two", 7, 1, 2, 5, 420, 580},
        {"head_of_column", 3, 1, 0, 5, 0, 0},
        {"enough_on_board", 3, 1, 2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        BoardFixtureOptions options;
        options.limit = c.limit;
        CascadeScene s({". . .", ". . .", ". . ."}, {"0 1 2", "1 2 0", "2 0 1"}, options);
        Random::initState(7);
        s.fixture->level().TargetCounters = {ingredientTarget(1, c.needed)};
        if (c.needed == 1) {
            // One ingredient of the kind already lies on the board.
            Square& other = s.square(2, 2);
            emptySquare(other);
            ASSERT_NE(other.GenItem(false, ItemsTypes::INGREDIENT, 1), nullptr);
        }
        Square& sq = s.square(c.col, c.row);
        int ingredients = 0;
        for (int i = 0; i < 1000; ++i) {
            Item* old = sq.Item();
            if (old) {
                sq.Item(nullptr);
                ItemPool::Instance().Release(*old);
            }
            Item* made = sq.GenItem(false, ItemsTypes::NONE, -1);
            ASSERT_NE(made, nullptr) << c.name;
            if (made->currentType == ItemsTypes::INGREDIENT) {
                ++ingredients;
                EXPECT_EQ(made->color(), 1) << c.name;
            }
        }
        EXPECT_GE(ingredients, c.low) << c.name;
        EXPECT_LE(ingredients, c.high) << c.name;
    }
}

// An ingredient spawner alternates: every second new piece is an ingredient of its kind.
TEST(IngredientSpawner, EverySecondPieceIsAnIngredientOfItsKind) {
    BoardFixtureOptions options;
    options.board["cells"] =
        nlohmann::json::array({{{"at", {0, 0}}, {"spawner", {{"kind", "Ingredient"}, {"ingredients", {1}}}}}});
    CascadeScene s({". . .", ". . .", ". . ."}, {"0 1 2", "1 2 0", "2 0 1"}, options);
    s.fixture->level().TargetCounters = {ingredientTarget(1, 40)};
    Square& sp = s.square(0, 0);
    ASSERT_TRUE(sp.isSpawnerPoint);
    std::vector<bool> ingredient;
    for (int i = 0; i < 6; ++i) {
        Item* old = sp.Item();
        sp.Item(nullptr);
        if (old) ItemPool::Instance().Release(*old);
        ASSERT_TRUE(SquareRefill::Refill(sp));
        Item* made = sp.Item();
        ASSERT_NE(made, nullptr);
        ingredient.push_back(made->currentType == ItemsTypes::INGREDIENT);
        if (ingredient.back()) EXPECT_EQ(made->color(), 1);
    }
    for (std::size_t i = 1; i < ingredient.size(); ++i) EXPECT_NE(ingredient[i], ingredient[i - 1]) << "piece " << i;
}

struct CollectCase {
    const char* name;
    std::vector<std::string> pieces;
    bool spawner;  // an ingredient spawner on the column's entry
    int needed;
    int countAfter;
};

class IngredientCollection : public ::testing::TestWithParam<CollectCase> {};

// The ingredient falls down its column as the pieces under it go, and is collected at the end of
// the column: its target counts it and it leaves the board. Ingredients a spawner drops in go the
// same way; the ones still above other pieces wait for the player's next moves.
TEST_P(IngredientCollection, AnIngredientThatFallsToTheBottomIsCollected) {
    const CollectCase& c = GetParam();
    BoardFixtureOptions options;
    if (c.spawner)
        options.board["cells"] =
            nlohmann::json::array({{{"at", {0, 0}}, {"spawner", {{"kind", "Ingredient"}, {"ingredients", {1}}}}}});
    CascadeScene s({". . .", ". . .", ". . .", ". . ."}, c.pieces, options);
    s.fixture->level().TargetCounters = {ingredientTarget(1, c.needed)};
    if (!c.spawner) {
        ASSERT_EQ(s.item(0, 0)->currentType, ItemsTypes::INGREDIENT);
        s.board().IngredientsByEditor = true;  // no more ingredients from refills
    }
    for (int row = 1; row < 4; ++row) s.item(0, row)->DestroyItem(false, true, nullptr, false);
    if (c.spawner) s.item(0, 0)->DestroyItem(false, true, nullptr, false);
    ASSERT_TRUE(s.runToRest(60)) << s.fixture->dump();
    s.tw.runFor(3);
    std::string kinds;
    for (int r = 0; r < 4; ++r) {
        for (int col = 0; col < 3; ++col) {
            Item* it = s.item(col, r);
            kinds += !it ? '.' : it->currentType == ItemsTypes::INGREDIENT ? 'I' : 'o';
        }
        kinds += '\n';
    }
    EXPECT_EQ(s.fixture->level().TargetCounters[0].count, c.countAfter) << c.name << "\n" << kinds;
    // No ingredient is left resting on the last square of a column.
    for (int col = 0; col < 3; ++col)
        if (Item* it = s.item(col, 3)) EXPECT_NE(it->currentType, ItemsTypes::INGREDIENT) << kinds;
    if (!c.spawner) {
        int left = 0;
        for (Item* it : s.board().GetItems()) left += it->currentType == ItemsTypes::INGREDIENT ? 1 : 0;
        EXPECT_EQ(left, 0) << s.fixture->dump();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, IngredientCollection,
    ::testing::Values(CollectCase{"placed_on_top", {"I1 1 2", "1 2 0", "2 0 1", "0 3 4"}, false, 2, 1},
                      CollectCase{"from_a_spawner", {"1 1 2", "2 2 0", "1 0 1", "0 3 4"}, true, 2, 1}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace orv
