// Boosts: the instant ones add to the limit and are spent at once, arming one locks the buttons of
// other types, disarming spends nothing, and the pre-game ones convert plain pieces once.
#include <gtest/gtest.h>

#include "board/item.h"
#include "core/boosts.h"
#include "core/level_flow.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "play/preference_keys.h"
#include "winlose_scene.h"

namespace orv {
namespace {

using testing::BoardFixtureOptions;
using testing::LevelScene;

const std::vector<std::string> kBoard4x4{". . . .", ". . . .", ". . . .", ". . . ."};
// Equal digits never touch along a row or column, so no match is ready at the start. All sixteen
// squares hold plain pieces, which gives the pre-game boosts plenty to convert.
const std::vector<std::string> kPieces4x4{"0 1 2 3", "1 2 3 4", "2 3 4 0", "3 4 0 1"};

// With a limit of 12 and two boosts owned, one tap must give 12 + 5 = 17 moves and leave one
// boost. The Bomb button is there only to show that an instant boost locks nothing.
TEST(BoostsTest, ExtraMovesAddsFiveMovesSpendsOneAndLeavesTheButtonsUnlocked) {
    LevelScene scene(kBoard4x4, kPieces4x4);
    BoostIcon& extra = scene.addBarButton(BoostType::ExtraMoves);
    BoostIcon& bomb = scene.addBarButton(BoostType::Bomb);
    pref::BoostCount(BoostType::ExtraMoves).set(2);
    scene.level().limit = 12;
    scene.state(GameState::Playing);

    Boosts::Tap(*scene.controller, extra);

    EXPECT_EQ(scene.level().limit, 17);
    EXPECT_EQ(pref::BoostCount(BoostType::ExtraMoves).get(), 1);
    // The placeholder icon, not null, stands for "nothing armed". If the instant boost stayed
    // armed, the Bomb button would remain locked.
    EXPECT_EQ(scene.controller->ActivatedBoost(), scene.controller->emptyBoostIcon.get());
    EXPECT_FALSE(bomb.lockObject->activeSelf());
    EXPECT_FALSE(extra.lockObject->activeSelf());
    // The label and the plus sign follow the new count without another call: one is left, so the
    // plus stays hidden.
    EXPECT_EQ(extra.countLabel->getComponent<UIText>()->text, "1");
    EXPECT_FALSE(extra.plus->activeSelf());
    EXPECT_TRUE(bomb.plus->activeSelf());  // none owned
}

// On a time level the limit is in seconds, so 40 becomes 70. The last boost owned may be spent,
// which takes the count to 0.
TEST(BoostsTest, ExtraTimeAddsThirtySecondsOnATimeLevel) {
    BoardFixtureOptions options;
    options.limitType = LIMIT::TIME;
    options.limit = 40;
    LevelScene scene(kBoard4x4, kPieces4x4, options);
    BoostIcon& extra = scene.addBarButton(BoostType::ExtraTime);
    pref::BoostCount(BoostType::ExtraTime).set(1);
    scene.state(GameState::Playing);
    Boosts::Tap(*scene.controller, extra);
    EXPECT_EQ(scene.level().limit, 70);
    EXPECT_EQ(pref::BoostCount(BoostType::ExtraTime).get(), 0);
}

// Walks one Bomb button through arm, disarm, arm and use. The count stays at 3 through both taps
// and drops to 2 only when the game clears the armed boost.
TEST(BoostsTest, ArmingLocksTheOtherTypesAndDisarmingSpendsNothing) {
    LevelScene scene(kBoard4x4, kPieces4x4);
    BoostIcon& bomb = scene.addBarButton(BoostType::Bomb);
    BoostIcon& free = scene.addBarButton(BoostType::FreeMove);
    BoostIcon& area = scene.addBarButton(BoostType::ExplodeArea);
    pref::BoostCount(BoostType::Bomb).set(3);
    // One free move is owned, so the tap on its button further down is refused because of the lock
    // and not for want of stock.
    pref::BoostCount(BoostType::FreeMove).set(1);
    scene.state(GameState::Playing);

    Boosts::Tap(*scene.controller, bomb);
    EXPECT_EQ(scene.controller->ActivatedBoost(), &bomb);
    EXPECT_FALSE(bomb.lockObject->activeSelf());
    EXPECT_TRUE(free.lockObject->activeSelf());
    // None of this type is owned, yet its button locks too: locking goes by type, not by count.
    EXPECT_TRUE(area.lockObject->activeSelf());

    // A locked button ignores taps.
    Boosts::Tap(*scene.controller, free);
    EXPECT_EQ(scene.controller->ActivatedBoost(), &bomb);

    Boosts::Tap(*scene.controller, bomb);  // the second tap disarms
    EXPECT_EQ(scene.controller->ActivatedBoost(), scene.controller->emptyBoostIcon.get());
    EXPECT_EQ(pref::BoostCount(BoostType::Bomb).get(), 3);
    EXPECT_FALSE(free.lockObject->activeSelf());
    EXPECT_FALSE(area.lockObject->activeSelf());

    // Used by the game (a touched piece), the armed boost is spent.
    Boosts::Tap(*scene.controller, bomb);
    // Setting the armed boost to null is how the game reports that it was used: it spends one and
    // unlocks the other buttons. A second tap on the button takes the other path, which spends
    // nothing.
    scene.controller->ActivatedBoost(nullptr);
    EXPECT_EQ(pref::BoostCount(BoostType::Bomb).get(), 2);
    EXPECT_FALSE(free.lockObject->activeSelf());
}

// No count is set for the Bomb, so none is owned. The hook receives the very button that was
// tapped, and the armed boost stays the placeholder.
TEST(BoostsTest, ATapWithNoneOwnedOpensTheShopAndArmsNothing) {
    LevelScene scene(kBoard4x4, kPieces4x4);
    BoostIcon& bomb = scene.addBarButton(BoostType::Bomb);
    scene.state(GameState::Playing);
    BoostIcon* shopFor = nullptr;
    scene.controller->hooks.openBoostShop = [&](BoostIcon& b) { shopFor = &b; };
    Boosts::Tap(*scene.controller, bomb);
    EXPECT_EQ(shopFor, &bomb);
    EXPECT_EQ(scene.controller->ActivatedBoost(), scene.controller->emptyBoostIcon.get());
}

// Before play a tap only notes how many pieces to convert; SetPreBoosts later does the converting
// and the spending. Each type costs one boost for two pieces, so the counts go from 4 to 3 and
// from 1 to 0.
TEST(BoostsTest, StripesAndPackagesSpendOneEachMakeTwoAndTwoAndNoneOnARegeneration) {
    LevelScene scene(kBoard4x4, kPieces4x4);
    pref::BoostCount(BoostType::Stripes).set(4);
    pref::BoostCount(BoostType::Packages).set(1);
    BoostIcon& stripes = scene.addBarButton(BoostType::Stripes);
    BoostIcon& packages = scene.addBarButton(BoostType::Packages);
    ASSERT_EQ(scene.controller->gameStatus(), GameState::Map);  // chosen on the start popup
    Boosts::Tap(*scene.controller, stripes);
    Boosts::Tap(*scene.controller, packages);
    EXPECT_EQ(scene.controller->BoostStriped, 2);
    EXPECT_EQ(scene.controller->BoostPackage, 2);

    scene.controller->SetPreBoosts();
    scene.tw.frame();
    // A striped piece may be of either direction, so the two kinds are added up before comparing.
    int striped = scene.countKind(ItemsTypes::VERTICAL_STRIPED) + scene.countKind(ItemsTypes::HORIZONTAL_STRIPED);
    EXPECT_EQ(striped, 2);
    EXPECT_EQ(scene.countKind(ItemsTypes::PACKAGE), 2);
    EXPECT_EQ(pref::BoostCount(BoostType::Stripes).get(), 3);
    EXPECT_EQ(pref::BoostCount(BoostType::Packages).get(), 0);
    // Converting changes pieces where they stand: the 4 x 4 board still holds 16.
    EXPECT_EQ(scene.board().GetItems().size(), 16u);

    // The first call used up the chosen amounts, so this one finds nothing to convert. Without
    // that, every regeneration would add pieces and spend again.
    scene.controller->SetPreBoosts();  // as after a regeneration
    scene.tw.frame();
    EXPECT_EQ(scene.countKind(ItemsTypes::PACKAGE), 2);
    EXPECT_EQ(pref::BoostCount(BoostType::Stripes).get(), 3);
    EXPECT_EQ(pref::BoostCount(BoostType::Packages).get(), 0);
}

TEST(BoostsTest, ABoardWithOnePlainPieceConvertsItAndStillSpendsOne) {
    // One plain piece among holes and an ingredient.
    LevelScene scene({". _ .", "_ _ _"}, {"2 . I", ". . ."});
    pref::BoostCount(BoostType::Packages).set(2);
    // Sets the amount directly, as a tap on the start popup would. Two packages are asked for but
    // only one plain piece exists, so one is made, the ingredient is left alone, and the count
    // goes from 2 to 1.
    scene.controller->BoostPackage = 2;
    scene.controller->SetPreBoosts();
    scene.tw.frame();
    EXPECT_EQ(scene.countKind(ItemsTypes::PACKAGE), 1);
    EXPECT_EQ(pref::BoostCount(BoostType::Packages).get(), 1);
    // The amount that found no piece is dropped, not kept for a later call.
    EXPECT_EQ(scene.controller->BoostPackage, 0);
}

// A pre-game button works as a switch: the first tap sets the amount, which is 1 for this boost
// where stripes and packages have 2, and the second tap sets it back to 0.
TEST(BoostsTest, UncheckingAPreGameBoostClearsItsCount) {
    LevelScene scene(kBoard4x4, kPieces4x4);
    pref::BoostCount(BoostType::MulticolorCandy).set(1);
    BoostIcon& bomb = scene.addBarButton(BoostType::MulticolorCandy);
    Boosts::Tap(*scene.controller, bomb);
    EXPECT_EQ(scene.controller->BoostColorfullBomb, 1);
    Boosts::Tap(*scene.controller, bomb);
    EXPECT_EQ(scene.controller->BoostColorfullBomb, 0);
    EXPECT_FALSE(bomb.checkOn);
}

TEST(BoostsTest, AnEconomyHookThatSpendsThroughTheBoostRulesSpendsOnce) {
    testing::TestWorld tw;
    auto& controller = GameObject::create("Main Camera").addComponent<LevelManager>();
    pref::BoostCount(BoostType::Bomb).set(3);
    int calls = 0;
    // The hook calls back into the function that called it. The inner call must take the boost
    // from the count without calling the hook again, or the two would recurse without end; one
    // call and 3 going down to 2 show it.
    controller.hooks.spendBoost = [&](BoostType type) {
        ++calls;
        Boosts::Spend(type);  // no economy holder in the scene
    };
    Boosts::Spend(BoostType::Bomb);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pref::BoostCount(BoostType::Bomb).get(), 2);
}

}  // namespace
}  // namespace orv
