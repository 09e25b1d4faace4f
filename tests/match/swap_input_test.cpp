// The player's swap on the virtual clock: touches are injected as screen points, the camera turns
// them into board positions, and the exchange stands or slides back by its rules.
#include <gtest/gtest.h>

#include "board/square.h"
#include "board/target_counter.h"
#include "match/match_cycle.h"
#include "match/moves_installer.h"
#include "moves_scene.h"
#include "platform/time.h"
#include "play/boost_icon.h"

namespace orv {
namespace {

using testing::BoardFixtureOptions;
using testing::PlayScene;

const std::vector<std::string> kCells3 = {". . .", ". . .", ". . ."};

TEST(SwapInput, ChoosesADirectionOnlyPastTheSmallDistanceAndOffTheDiagonal) {
    struct Case {
        Vec2 delta;
        Vec2 want;
    } cases[] = {
        {{0.1f, 0}, {0, 0}},    {{0, -0.1f}, {0, 0}},     {{0.1001f, 0}, {1, 0}}, {{-0.3f, 0.1f}, {-1, 0}},
        {{0.2f, 0.5f}, {0, 1}}, {{0.1f, -0.4f}, {0, -1}}, {{0.5f, 0.5f}, {0, 0}}, {{-0.5f, 0.5f}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwapInput::ChooseDirection(c.delta), c.want) << c.delta.x << ", " << c.delta.y;
}

// A finger that has not moved far enough, or moved exactly diagonally, chooses nothing: no
// exchange, no drag block, and the piece is still held. (The diagonal is handed to the drag step
// as it is: through screen pixels the two axes never come out exactly equal.)
TEST(SwapInput, AShortOrDiagonalDragChoosesNothing) {
    for (bool diagonal : {false, true}) {
        PlayScene s(kCells3, {"0 1 2", "1 2 0", "2 0 1"});
        s.play();
        const auto before = s.colours();
        s.drag(1, 1, {0.09f, 0});
        if (diagonal) SwapInput::SwitchDirection(*s.fixture.item(1, 1), {0.5f, -0.5f});
        s.world.runFor(0.5);
        EXPECT_EQ(s.colours(), before);
        EXPECT_FALSE(s.lm->DragBlocked());
        Item* held = s.fixture.item(1, 1);
        EXPECT_TRUE(held->dragThis);
        EXPECT_EQ(held->switchDirection, Vec2{});
        EXPECT_EQ(s.input->swapsAccepted + s.input->swapsUndone, 0);
    }
}

// No match: the pieces exchange in 0.2 s, slide back in 0.2 s, and the move is not counted.
TEST(SwapInput, ASwapWithoutAMatchSlidesBackAndCostsNoMove) {
    PlayScene s(kCells3, {"0 1 2", "1 2 0", "2 0 1"});
    s.play();
    Item* a = s.fixture.item(0, 0);
    Item* b = s.fixture.item(1, 0);
    const int limit = s.fixture.level().limit;
    s.drag(0, 0, {0.5f, 0});  // to the right
    ASSERT_TRUE(s.lm->DragBlocked());

    s.world.runFor(0.1);
    const float midway = a->transform().position().x;
    EXPECT_GT(midway, s.squareAt(0, 0).x + 0.1f);
    EXPECT_LT(midway, s.squareAt(1, 0).x - 0.1f);
    s.world.runFor(0.12);  // the slide out is over: the pieces start back
    EXPECT_EQ(s.input->swapsUndone, 0);
    s.world.runFor(0.04);
    EXPECT_EQ(a->square.get(), &s.fixture.square(0, 0));
    s.world.runFor(0.25);
    EXPECT_EQ(s.input->swapsUndone, 1);
    EXPECT_EQ(s.fixture.item(0, 0), a);
    EXPECT_EQ(s.fixture.item(1, 0), b);
    EXPECT_NEAR(a->transform().position().x, s.squareAt(0, 0).x, 1e-3);
    EXPECT_NEAR(b->transform().position().x, s.squareAt(1, 0).x, 1e-3);
    EXPECT_EQ(s.fixture.level().limit, limit);
    EXPECT_FALSE(s.lm->DragBlocked());
}

TEST(SwapInput, AMatchingSwapStandsAndCountsAMove) {
    PlayScene s({". . . .", ". . . .", ". . . ."}, {"0 1 0 0", "1 0 2 3", "2 3 1 2"});
    s.play();
    const int limit = s.fixture.level().limit;
    s.drag(1, 1, {0, 0.5f});  // up
    s.world.runFor(1);
    EXPECT_EQ(s.input->swapsAccepted, 1);
    EXPECT_EQ(s.fixture.level().limit, limit - 1);
    EXPECT_EQ(s.lm->moveID, 1);
    EXPECT_EQ(s.colours()[0], ". . . .");  // the line of four went
}

TEST(SwapInput, OnATimeLevelAMoveLeavesTheLimitAlone) {
    BoardFixtureOptions o;
    o.limitType = LIMIT::TIME;
    o.limit = 60;
    PlayScene s({". . . .", ". . . .", ". . . ."}, {"0 1 0 0", "1 0 2 3", "2 3 1 2"}, o);
    s.play();
    s.drag(1, 1, {0, 0.5f});
    s.world.runFor(1);
    EXPECT_EQ(s.input->swapsAccepted, 1);
    EXPECT_EQ(s.fixture.level().limit, 60);
}

// The free-move boost makes one swap stand whatever it does, at no cost, and is used up.
TEST(SwapInput, TheFreeMoveBoostMakesAnySwapStandOnce) {
    PlayScene s(kCells3, {"0 1 2", "1 2 0", "2 0 1"});
    GameObject& icon = GameObject::create("FreeMove");
    auto& boost = icon.addComponent<BoostIcon>();
    boost.type = BoostType::FreeMove;
    s.play();
    s.lm->ActivatedBoost(&boost);
    Item* a = s.fixture.item(0, 0);
    const int limit = s.fixture.level().limit;
    s.drag(0, 0, {0.5f, 0});
    s.world.runFor(1);
    EXPECT_EQ(s.input->swapsAccepted, 1);
    EXPECT_EQ(a->square.get(), &s.fixture.square(1, 0));
    EXPECT_EQ(s.fixture.level().limit, limit);
    EXPECT_NE(s.lm->ActivatedBoost()->type, BoostType::FreeMove);

    // The next one without a match slides back again.
    s.lift();
    s.lm->DragBlocked(false);
    s.drag(1, 0, {0, -0.5f});
    s.world.runFor(1);
    EXPECT_EQ(s.input->swapsUndone, 1);
}

struct PairCase {
    const char* name;
    std::vector<std::string> pieces;  // the dragged piece at (0, 0) goes right
    bool stands;
};

class SwapPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(SwapPairs, StandOrSlideBackByTheirKinds) {
    const PairCase& c = GetParam();
    PlayScene s({". . . .", ". . . .", ". . . ."}, c.pieces);
    s.play();
    s.drag(0, 0, {0.5f, 0});
    s.world.runFor(1);
    EXPECT_EQ(s.input->swapsAccepted, c.stands ? 1 : 0);
    EXPECT_EQ(s.input->swapsUndone, c.stands ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SwapPairs,
    ::testing::Values(PairCase{"ColourBombWithIngredient", {"M I 2 3", "1 2 0 1", "2 0 1 2"}, false},
                      PairCase{"ColourBombWithSpiral", {"M Z 2 3", "1 2 0 1", "2 0 1 2"}, false},
                      PairCase{"ColourBombWithPlain", {"M 1 2 3", "1 2 0 1", "2 0 1 2"}, true},
                      PairCase{"TwoStripedPieces", {"V0 H1 2 3", "1 2 0 1", "2 0 1 2"}, true},
                      PairCase{"TwoTimeBombsWithoutAMatch", {"T0 T1 2 3", "1 2 0 1", "2 0 1 2"}, false},
                      PairCase{"TwoTimeBombsWithAMatch", {"T1 T0 1 1", "1 2 0 3", "2 0 3 2"}, true},
                      PairCase{"StripedWithPlainWithoutAMatch", {"V0 1 2 3", "1 2 0 1", "2 0 1 2"}, false}),
    [](const ::testing::TestParamInfo<PairCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// With the whole match cycle: a line of four made by a swap leaves a striped piece where the
// dragged piece arrived, and the board settles.
TEST(SwapInputInPlay, ALineOfFourLeavesAStripedPieceOnTheDraggedPiecesSquare) {
    PlayScene s({". . . . .", ". . . . .", ". . . . .", ". . . . ."},
                {"0 1 0 0 2", "1 0 2 3 4", "2 3 4 1 0", "3 4 1 2 3"});
    InstallMatchCycle(s.fixture.board());
    s.play();
    s.drag(1, 1, {0, 0.5f});  // the 0 below goes up into the row
    s.world.runFor(4);
    EXPECT_EQ(s.input->swapsAccepted, 1);
    Item* made = s.fixture.item(1, 0);
    ASSERT_NE(made, nullptr) << s.fixture.dump();
    EXPECT_TRUE(made->currentType == ItemsTypes::VERTICAL_STRIPED ||
                made->currentType == ItemsTypes::HORIZONTAL_STRIPED)
        << static_cast<int>(made->currentType) << "\n"
        << s.fixture.dump();
    EXPECT_EQ(made->color(), 0);
    EXPECT_FALSE(s.lm->DragBlocked());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(SwapInput, DeveloperKeysAndTheTimeScaleOfPlay) {
    PlayScene s(kCells3, {"0 1 2", "1 2 0", "2 0 1"});
    s.lm->DebugSettings.enableHotkeys = true;
    s.lm->DebugSettings.TimeScaleItems = 2;
    s.lm->DebugSettings.TimeScaleUI = 1;
    s.play();
    s.world.frame();
    EXPECT_EQ(Time::timeScale(), 2.0f);
    s.world.world.input().keyDown(s.lm->DebugSettings.Lose);
    s.world.frame();
    EXPECT_EQ(s.fixture.level().limit, 1);
    s.world.world.input().keyUp(s.lm->DebugSettings.Lose);
    s.world.world.input().keyDown(s.lm->DebugSettings.Regen);
    s.world.frame();
    EXPECT_EQ(s.regeneration->wordsShown, 1);
    s.world.frame();
    EXPECT_EQ(Time::timeScale(), 1.0f);  // regenerating: the interface's scale
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// With the whole match cycle, two striped pieces swapped by the player clear the dragged piece's
// row and column, and the board refills and settles.
TEST(SwapInputInPlay, TwoStripedPiecesSwappedClearARowAndAColumn) {
    struct Counting : MatchCycle {
        int destroyed = 0;
        void DestroyItem(Item& it, bool a, bool b, Item* by, bool c) override {
            if (!it.destroying && it.gameObject().activeInHierarchy()) ++destroyed;
            MatchCycle::DestroyItem(it, a, b, by, c);
        }
    } cycle;  // outlives the scene's board
    PlayScene s({". . . .", ". . . .", ". . . .", ". . . ."}, {"0 1 2 3", "1 V2 H3 0", "2 3 0 1", "3 0 1 2"});
    s.fixture.board().cycle = &cycle;
    const int& destroyed = cycle.destroyed;
    s.play();
    s.drag(2, 1, {-0.5f, 0});  // the horizontal one goes left onto the vertical one's square
    s.world.runFor(5);
    EXPECT_EQ(s.input->swapsAccepted, 1);
    EXPECT_GE(destroyed, 5);  // the dragged piece's row and column but the two striped pieces themselves
    EXPECT_FALSE(s.lm->DragBlocked());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A colour bomb's partner does not slide with the exchange. A time bomb is left on the board by
// the colour bomb's effect: it slides onto the square it was given, and the board comes to rest
// with every piece drawn on its own square.
TEST(SwapInputInPlay, AColourBombsPartnerThatStaysEndsOnItsSquare) {
    PlayScene s({". . . .", ". . . .", ". . . .", ". . . ."}, {"M T0 2 3", "1 2 3 4", "2 3 4 0", "3 4 0 1"});
    InstallMatchCycle(s.fixture.board());
    Item* timeBomb = s.fixture.item(1, 0);
    auto drawnOnItsSquare = [](const Item& it) {
        const Vec3 p = it.transform().position(), q = it.square->worldPosition();
        return Vec3::distance(Vec3(p.x, p.y, 0), Vec3(q.x, q.y, 0)) < 0.01f;
    };
    s.play();
    s.drag(0, 0, {0.5f, 0});  // the colour bomb goes right onto the time bomb
    ASSERT_TRUE(s.world.runUntil([&] { return s.input->swapsAccepted == 1; }, 2))
        << "undone " << s.input->swapsUndone << "\n"
        << s.fixture.dump();
    s.world.runFor(0.5);
    ASSERT_TRUE(timeBomb->gameObject().activeInHierarchy());
    EXPECT_EQ(timeBomb->square.get(), &s.fixture.square(0, 0));
    EXPECT_TRUE(drawnOnItsSquare(*timeBomb)) << "the time bomb is still drawn on the colour bomb's square";
    ASSERT_TRUE(s.world.runUntil([&] { return !s.lm->findMatchesStarted && !s.lm->DragBlocked(); }, 20))
        << s.fixture.dump();
    for (Square* sq : s.fixture.board().squaresArray) {
        Item* it = sq->Item();
        ASSERT_NE(it, nullptr) << s.fixture.dump();
        EXPECT_TRUE(drawnOnItsSquare(*it))
            << it->name() << " of " << sq->col << "," << sq->row << " is drawn away from its square";
    }
}

// An ingredient swapped down onto the last square of its way is collected, as one that falls there.
TEST(SwapInputInPlay, AnIngredientSwappedIntoTheBottomRowIsCollected) {
    PlayScene s({". . . .", ". . . .", ". . . ."}, {"2 3 4 0", "1 I0 1 3", "4 1 0 2"});
    InstallMatchCycle(s.fixture.board());
    TargetCounter ingredients;
    ingredients.targetLevel.name = "Ingredients";
    ingredients.collectingAction = CollectingTypes::ReachBottom;
    ingredients.count = 1;
    ingredients.extraObject = "item/ingredient/0";
    ingredients.extraObjects = {ingredients.extraObject};
    s.fixture.level().TargetCounters = {ingredients};
    s.fixture.board().IngredientsByEditor = true;  // no more ingredients from refills
    Item* ingredient = s.fixture.item(1, 1);
    ASSERT_EQ(ingredient->currentType, ItemsTypes::INGREDIENT);
    s.play();
    s.drag(1, 1, {0, -0.5f});  // down: the 1 below comes up into a line of three
    ASSERT_TRUE(s.world.runUntil([&] { return s.input->swapsAccepted == 1; }, 2))
        << "undone " << s.input->swapsUndone << "\n"
        << s.fixture.dump();
    s.world.runFor(4);
    for (Square* sq : s.fixture.board().squaresArray)
        if (Item* it = sq->Item()) EXPECT_NE(it->currentType, ItemsTypes::INGREDIENT) << s.fixture.dump();
    EXPECT_EQ(s.fixture.level().TargetCounters[0].count, 0);
}

}  // namespace
}  // namespace orv
