// Destruction on the virtual clock: protections (wire cages, the 0.2 s hit protection), the
// conversion of a piece with a pending kind, the order of the destruction queue and the score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/item.h"
#include "board/level_data.h"
#include "board/square.h"
#include "board/target_counter.h"
#include "cascade_scene.h"
#include "match/block_destruction.h"
#include "match/destroying_pipeline.h"
#include "match/item_destruction.h"
#include "platform/render.h"

namespace orv {
namespace {

using testing::CascadeScene;

// Five colours in a pattern that holds no line and makes none when a piece goes.
const std::vector<std::string> kPieces{"0 1 2 3", "1 2 3 4", "2 3 4 0", "3 4 0 1"};

TEST(Destruction, AMatchedPieceInAWireCageStaysAndTheCageBreaks) {
    CascadeScene s({"W . . .", ". . . .", ". . . .", ". . . ."}, kPieces);
    Item* caged = s.item(0, 0);
    ASSERT_EQ(s.square(0, 0).LayersCount(), 1);
    caged->DestroyItem(false, true, nullptr, false);
    s.tw.runFor(1);
    EXPECT_EQ(s.item(0, 0), caged);
    EXPECT_FALSE(caged->destroying);
    EXPECT_EQ(s.square(0, 0).LayersCount(), 0);
    EXPECT_EQ(LevelManager::Score, 0);
}

TEST(Destruction, TwoHitsWithinTheProtectionTakeOneLayer) {
    CascadeScene s({"S3 . . .", ". . . .", ". . . .", ". . . ."}, {". 1 2 3", "1 2 3 4", "2 3 4 0", "3 4 0 1"});
    // The level's target: a sugar layer that breaks flies to its slot, and the next one is open
    // to a hit as soon as the protection ends.
    TargetCounter sugarTarget;
    sugarTarget.targetLevel.name = "Sugar";
    sugarTarget.extraObjects = {"block/sugar/1", "block/sugar/2", "block/sugar/3"};
    sugarTarget.count = 3;
    s.controller->levelData->TargetCounters.push_back(sugarTarget);
    Square& sugar = s.square(0, 0);
    ASSERT_EQ(sugar.LayersCount(), 3);
    BlockDestruction::DestroyBlock(sugar);  // the striped line
    s.tw.runFor(0.1);
    BlockDestruction::DestroyBlock(sugar);  // the package, 0.1 s later
    s.tw.frame();
    EXPECT_EQ(sugar.LayersCount(), 2);
    s.tw.runFor(0.2);
    BlockDestruction::DestroyBlock(sugar);
    s.tw.frame();
    EXPECT_EQ(sugar.LayersCount(), 1);
}

TEST(Destruction, APendingKindTurnsThePieceIntoThatSpecialOfTheSameColour) {
    CascadeScene s({". . . .", ". . . .", ". . . .", ". . . ."}, kPieces);
    Item* old = s.item(2, 1);  // colour 3
    old->NextType(ItemsTypes::PACKAGE);
    old->DestroyItem(false, true, nullptr, false);
    ASSERT_TRUE(s.runToRest());
    Item* now = s.item(2, 1);
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old);
    EXPECT_EQ(now->currentType, ItemsTypes::PACKAGE);
    EXPECT_EQ(now->color(), 3);
    EXPECT_FALSE(old->gameObject().activeSelf()) << "the old piece went back to the pool";
    EXPECT_EQ(LevelManager::Score, 10);
}

TEST(Destruction, BatchesAreDestroyedInTheOrderQueued) {
    CascadeScene s({". . . .", ". . . .", ". . . .", ". . . ."}, kPieces);
    std::vector<std::string> order;
    std::vector<bool> laterStillWaiting;
    Item* a = s.item(0, 3);
    Item* b = s.item(1, 3);
    Item* c = s.item(2, 3);
    Delays pause;
    pause.after = 0.1;
    auto& pipeline = DestroyingPipeline::Instance();
    pipeline.DestroyItems({a}, pause, [&] {
        order.push_back("A");
        laterStillWaiting.push_back(!b->destroying && !c->destroying);
    });
    pipeline.DestroyItems({b}, pause, [&] {
        order.push_back("B");
        laterStillWaiting.push_back(!c->destroying);
    });
    pipeline.DestroyItems({c}, pause, [&] { order.push_back("C"); });
    s.tw.runFor(1);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(laterStillWaiting, (std::vector<bool>{true, true}));
}

class ScorePopupsSwitch : public ::testing::TestWithParam<bool> {};

TEST_P(ScorePopupsSwitch, TheScoreGrowsWhetherOrNotPopupsShow) {
    CascadeScene s({". . . .", ". . . .", ". . . .", ". . . ."}, kPieces);
    s.controller->showPopupScores = GetParam();
    int popups = 0;
    s.controller->popupScore = [&popups](GameObject* parent) -> GameObject& {
        ++popups;
        return GameObject::create("PopupScore", parent);
    };
    DestroyingPipeline::Instance().DestroyItems({s.item(0, 3), s.item(1, 3), s.item(2, 3)});
    ASSERT_TRUE(s.runToRest());
    EXPECT_EQ(LevelManager::Score, 30);
    EXPECT_EQ(popups, GetParam() ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Switch, ScorePopupsSwitch, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "popups_on" : "popups_off"); });

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// During the win animations only four pending kinds become special pieces; the rest are dropped
// and their pieces simply go.
TEST(Destruction, WinAnimationsMakeAtMostFourSpecialPieces) {
    CascadeScene s({". . . .", ". . . .", ". . . .", ". . . ."}, kPieces);
    ItemDestruction::finishBonusCounter = 0;
    s.controller->gameStatus(GameState::PreWinAnimations);
    std::vector<Item*> pieces;
    for (int c = 0; c < 4; ++c)
        for (int r = 2; r < 4; ++r) pieces.push_back(s.item(c, r));
    for (Item* it : pieces) {
        it->NextType(ItemsTypes::HORIZONTAL_STRIPED);
        it->DestroyItem(false, true, nullptr, false);
    }
    s.tw.runFor(3);
    int striped = 0;
    for (Item* it : s.board().GetItems()) striped += it->currentType == ItemsTypes::HORIZONTAL_STRIPED ? 1 : 0;
    EXPECT_EQ(striped, 4);
    EXPECT_EQ(ItemDestruction::finishBonusCounter, 8);
}

// A chain of three or more in one move shows one combo word and raises OnCombo once.
TEST(Destruction, ALongChainEndsWithOneComboWord) {
    CascadeScene s({". . . .", ". . . .", ". . . .", ". . . ."}, kPieces);
    int words = 0, combos = 0;
    s.controller->gratzWords = {[&words](GameObject*) -> GameObject& {
        ++words;
        return GameObject::create("Gratz");
    }};
    EventSubscription sub(LevelManager::OnCombo, [&combos] { ++combos; });
    FallingDown::FindMatches();
    s.tw.frame();
    s.controller->combo = 3;  // three matches found by the landings of this move
    ASSERT_TRUE(s.runToRest());
    EXPECT_EQ(words, 1);
    EXPECT_EQ(combos, 1);
    EXPECT_EQ(s.controller->combo, 0);
}

}  // namespace
}  // namespace orv
