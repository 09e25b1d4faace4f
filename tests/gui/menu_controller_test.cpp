/*
 * Drives the menus the way a player does, with clicks, the Escape key and the passing of time, and
 * checks the popups, the game state, the stores and the sounds that follow. A test builds a
 * MenuScene, puts it in a state or level, opens a popup and runs the clock past its animation,
 * because several effects come only when a clip ends. The continue offer has a fixture of its own
 * that brings the scene to the point where its banner waits. LevelManager::Score, InitScript's
 * fields and the URL hook are static and outlive a scene, so tests that change them set or reset
 * them explicitly where it matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "board/item_kinds.h"
#include "core/crossscene_data.h"
#include "core/menu_reference.h"
#include "gui/boost_shop.h"
#include "gui/gui_events.h"
#include "gui/init_script.h"
#include "gui/menu_settings.h"
#include "gui/notice.h"
#include "gui/pre_failed.h"
#include "gui/sound_base.h"
#include "menu_scene.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/render.h"
#include "play/preference_keys.h"

namespace orv::testing {
namespace {

// ---- Escape ----

struct EscapeCase {
    const char* popup;
    // Whether Escape hides this popup; when false, the key must leave it open.
    bool closes;
};

// The parameterized tests run under the name Popups/EscapeKey, so a filter of EscapeKey.* reaches
// only the plain test that shares the name.
class EscapeKey : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeKey, ClosesOnlyTheListedPopups) {
    MenuScene s;
    s.state(GameState::Playing);
    s.open(GetParam().popup);
    s.tw.runFor(1);  // opening animations are over
    // Without this a popup that had already gone by itself would pass as closed by the key.
    ASSERT_TRUE(s.popup(GetParam().popup).activeSelf());

    s.tw.world.input().keyDown(Key::Escape);
    s.tw.frame();
    s.tw.world.input().keyUp(Key::Escape);
    s.tw.frame();

    EXPECT_EQ(s.popup(GetParam().popup).activeSelf(), !GetParam().closes);
}

// The popups that Escape must not close are those that need a decision or an explicit button:
// pause, complete and the continue offer.
INSTANTIATE_TEST_SUITE_P(Popups, EscapeKey,
                         ::testing::Values(EscapeCase{"MenuPlay", true}, EscapeCase{"Settings", true},
                                           EscapeCase{"BoostInfo", true}, EscapeCase{"GemsShop", true},
                                           EscapeCase{"LiveShop", true}, EscapeCase{"BoostShop", true},
                                           EscapeCase{"Reward", true}, EscapeCase{"MenuPause", false},
                                           EscapeCase{"MenuComplete", false}, EscapeCase{"PreFailed", false}),
                         [](const auto& param) { return std::string(param.param.popup); });

// Both key events arrive before the frame runs, so the key is already up when the menus look. The
// press must still count.
TEST(EscapeKey, PressAndReleaseWithinOneFrameCloses) {
    MenuScene s;
    s.open("Reward");
    s.tw.world.input().keyDown(Key::Escape);
    s.tw.world.input().keyUp(Key::Escape);
    s.tw.frame();
    EXPECT_FALSE(s.popup("Reward").activeSelf());
}

// ---- Settings and the pause popup ----

TEST(SettingsPopup, ClosedOnTheMapLoadsTheStartScreen) {
    // The same CloseMenu call leads to different places by state: from the map it leaves for the
    // start screen, while the next test closes it during play and lands on the map.
    MenuScene s;
    ASSERT_EQ(s.state(), GameState::Map);
    s.open("Settings").CloseMenu();
    s.tw.frame();
    EXPECT_EQ(s.sceneName(), "main");
}

TEST(SettingsPopup, ClosedDuringPlayGoesBackToTheMap) {
    MenuScene s;
    s.state(GameState::Playing);
    s.open("Settings").CloseMenu();
    s.tw.frame();
    EXPECT_EQ(s.state(), GameState::Map);
    EXPECT_EQ(s.sceneName(), "game");
    EXPECT_FALSE(s.popup("Settings").activeSelf());
    // Counted after the popup has closed, so the difference below belongs to the delayed reload
    // alone. The scene is called game before and after it, so only the count can show that it was
    // loaded again.
    int loads = s.sceneLoads;
    int ads = s.ads.interstitials();
    // The state is Map at once, but the load must wait out openMapSeconds: none just before that
    // time, one just after.
    s.tw.runFor(AnimationEventManager::openMapSeconds - 0.1);
    EXPECT_EQ(s.sceneLoads, loads);
    s.tw.runFor(0.2);
    // The overlay covered the switch, an interstitial was asked for, and the map scene loaded again.
    EXPECT_EQ(s.sceneLoads, loads + 1);
    EXPECT_EQ(s.ads.interstitials(), ads + 1);
    EXPECT_EQ(s.sceneName(), "game");
}

// However the pause popup is closed, play resumes, entering Playing once.
struct PauseClose {
    const char* how;
    void (*close)(MenuScene&);
};

// The ways to close differ in whether CloseMenu is called, but they must end in the same state.
class PausePopup : public ::testing::TestWithParam<PauseClose> {};

TEST_P(PausePopup, ClosingResumesPlay) {
    MenuScene s;
    s.state(GameState::Playing);
    s.open("MenuPause");
    s.tw.runFor(1);
    ASSERT_EQ(s.state(), GameState::Pause);  // set by the end of its opening animation
    // The search for possible moves serves as the counter of entries into Playing, so one more
    // means that play was entered exactly once.
    int searches = s.possibleMoveSearches;

    GetParam().close(s);
    s.tw.frame();

    EXPECT_FALSE(s.popup("MenuPause").activeSelf());
    EXPECT_EQ(s.state(), GameState::Playing);
    EXPECT_EQ(s.possibleMoveSearches, searches + 1);
}

// Hidden only deactivates the object, so resuming cannot depend on CloseMenu having been called.
INSTANTIATE_TEST_SUITE_P(
    Ways, PausePopup,
    ::testing::Values(PauseClose{"PlayButton", [](MenuScene& s) { click(s.popup("MenuPause"), "Image/Play"); }},
                      PauseClose{"CloseMenu", [](MenuScene& s) { s.menu("MenuPause").CloseMenu(); }},
                      PauseClose{"Hidden", [](MenuScene& s) { s.popup("MenuPause").setActive(false); }}),
    [](const auto& param) { return std::string(param.param.how); });

// Pausing and resuming both apply to play only. If opening set Pause here, or closing set Playing,
// a failed level would come back to life without a continue.
TEST(PausePopup, OpeningOutsidePlayLeavesTheStateAlone) {
    MenuScene s;
    s.state(GameState::PreFailed);
    s.open("MenuPause");
    s.tw.runFor(1);
    EXPECT_EQ(s.state(), GameState::PreFailed);
    s.menu("MenuPause").CloseMenu();
    EXPECT_EQ(s.state(), GameState::PreFailed);
}

// ---- The complete popup ----

struct StarsCase {
    int stars;
    // One entry for each star that is expected to appear, so an empty list means that none may
    // show.
    std::vector<double> shownAt;  // seconds after the opening animation ended
};

class StarSequence : public ::testing::TestWithParam<StarsCase> {};

TEST_P(StarSequence, ShowsEachStarWithItsSoundHalfASecondApart) {
    MenuScene s;
    s.level(10);
    s.controller().stars = GetParam().stars;
    // Score is static and may hold a value from an earlier test, so it is cleared to keep the
    // score count short.
    LevelManager::Score = 0;
    GameObject& popup = s.popup("MenuComplete");
    popup.setActive(true);
    // Frame by frame until the opening animation's end has started the sequence.
    s.tw.runUntil([&] { return !popup.getComponent<Animation>()->isPlaying(); }, 2);
    // The sequence starts with the end of the opening animation, so the times are measured from
    // there and the first star is due at 0.
    double start = s.tw.world.time().unscaledTime;
    std::vector<double> shown;
    for (int frame = 0; frame < 120; ++frame) {
        // The stars are looked at before the frame advances, so one shown at the very start is
        // recorded at 0. A star is added only while fewer than i are listed, which records it once
        // and leaves the list too short if a later star comes before an earlier one.
        for (int i = 1; i <= 3; ++i)
            if (popup.find("Image/Star" + std::to_string(i))->activeSelf() && static_cast<int>(shown.size()) < i)
                shown.push_back(s.tw.world.time().unscaledTime - start);
        s.tw.frame();
    }
    ASSERT_EQ(shown.size(), GetParam().shownAt.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i], GetParam().shownAt[i], 0.05) << "star " << i + 1;
    // The star sound has several clips, so the plays are summed over them: three stars need three
    // plays, whichever clips are used.
    int starSounds = 0;
    for (const auto& clip : SoundBase::Instance->clips(Sound::star)) starSounds += s.played(clip);
    EXPECT_EQ(starSounds, GetParam().stars);
}

INSTANTIATE_TEST_SUITE_P(Stars, StarSequence, ::testing::Values(StarsCase{0, {}}, StarsCase{3, {0, 0.5, 1.0}}),
                         [](const auto& param) { return std::to_string(param.param.stars) + "Stars"; });

// With 1200 points the steps are 0, 500 and 1000, and the last one stops at 1200 instead of going
// on to 1500.
TEST(ScoreSequence, CountsUpInStepsOf500AndEndsOnTheScore) {
    MenuScene s;
    s.level(10);
    LevelManager::Score = 1200;
    GameObject& popup = s.popup("MenuComplete");
    popup.setActive(true);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 90; ++frame) {
        s.tw.frame();
        std::string text = labelText(popup, "Image/Score");
        // Only changes of the text are kept, so the list does not depend on how many frames a step
        // stays on screen.
        if (shown.empty() || shown.back() != text) shown.push_back(text);
    }
    // "0" is the label's text before the sequence starts as well.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "500", "1000", "1200"}));
    // Score outlives the scene, so it is put back for the tests that follow.
    LevelManager::Score = 0;
}

// Level 7 makes 8 the level to open. The number and the openNextLevel flag are set by the click
// itself, before the map scene loads, because that load comes only after openMapSeconds.
TEST(CompletePopup, NextStoresTheNextLevelAndReloadsTheMap) {
    MenuScene s;
    s.controller().currentLevel = 7;
    s.open("MenuComplete");
    click(s.popup("MenuComplete"), "Image/Next");
    EXPECT_EQ(pref::OpenLevel.get(), 8);
    EXPECT_TRUE(CrosssceneData::openNextLevel);
    EXPECT_FALSE(s.popup("MenuComplete").activeSelf());
    int loads = s.sceneLoads;
    s.tw.runFor(AnimationEventManager::openMapSeconds + 0.1);
    EXPECT_EQ(s.sceneLoads, loads + 1);
}

// ---- Purchases ----

TEST(BuyMoves, ElevenGemsChangeNothingButTheClickAndTheAd) {
    // The moves cost 12, so 11 is the largest balance that must be turned away.
    MenuScene s;
    pref::Gems.set(11);
    s.state(GameState::Playing);
    s.open("MenuPreGameOver");
    s.tw.runFor(1);
    // Drops the sounds made while opening, so the single sound checked below is the one from the
    // click.
    s.audio.output().clear();
    int ads = s.ads.interstitials();
    int searches = s.possibleMoveSearches;

    click(s.popup("MenuPreGameOver"), "Image/Play");
    s.tw.frame();

    EXPECT_EQ(InitScript::Gems(), 11);
    // The keys must be absent, not merely zero: a refused purchase leaves no record.
    EXPECT_FALSE(pref::TransactionAmount.has());
    EXPECT_FALSE(pref::TransactionKind.has());
    EXPECT_EQ(s.state(), GameState::Playing);
    // No new search shows that Playing was not left and entered again in between.
    EXPECT_EQ(s.possibleMoveSearches, searches);
    EXPECT_TRUE(s.popup("MenuPreGameOver").activeSelf());
    ASSERT_EQ(s.audio.output().played().size(), 1u);
    EXPECT_EQ(s.audio.output().played()[0].clip, SoundBase::Instance->clip(Sound::click));
    EXPECT_EQ(s.ads.interstitials(), ads + 1);
}

// A balance equal to the price is enough and ends at 0. The state becomes WaitAfterClose and not
// Playing, so the board stays held after the popup has gone.
TEST(BuyMoves, TwelveGemsBuyThemAndHoldPlay) {
    MenuScene s;
    pref::Gems.set(12);
    s.state(GameState::Playing);
    s.open("MenuPreGameOver");
    click(s.popup("MenuPreGameOver"), "Image/Play");
    EXPECT_EQ(InitScript::Gems(), 0);
    EXPECT_EQ(pref::TransactionAmount.get(), -12);
    EXPECT_EQ(pref::TransactionKind.get(), "bought_moves");
    EXPECT_EQ(s.state(), GameState::WaitAfterClose);
    EXPECT_FALSE(s.popup("MenuPreGameOver").activeSelf());
}

// The price is taken from the label, so changing it to 20 makes 100 - 20 = 80, while the recorded
// amount remains the fixed -12.
TEST(BuyLife, RecordsMinus12WhateverThePriceAndRefillsLives) {
    MenuScene s;
    pref::Gems.set(100);
    InitScript::lifes = 2;
    s.open("LiveShop");
    GameObject& shop = s.popup("LiveShop");
    setLabel(shop, "Image/Buttons/BuyLife/Price", "20");
    // The handler is called directly with the button object, because opening the shop hides that
    // button, as the LifeShop test below checks.
    s.menu("LiveShop").BuyLife(shop.find("Image/Buttons/BuyLife"));
    EXPECT_EQ(pref::TransactionAmount.get(), -12);
    EXPECT_EQ(pref::TransactionKind.get(), "bought_life");
    EXPECT_EQ(InitScript::Gems(), 80);
    EXPECT_EQ(InitScript::lifes, 5);
    EXPECT_EQ(pref::Lives.get(), 5);
    EXPECT_FALSE(shop.activeSelf());
}

// One gem short of the default price of 12: neither gems nor lives move, no transaction is
// recorded, and the player is led to the gem shop.
TEST(BuyLife, TooFewGemsOpenTheGemShopInstead) {
    MenuScene s;
    pref::Gems.set(11);
    InitScript::lifes = 2;
    s.open("LiveShop");
    GameObject& shop = s.popup("LiveShop");
    s.menu("LiveShop").BuyLife(shop.find("Image/Buttons/BuyLife"));
    EXPECT_EQ(InitScript::Gems(), 11);
    EXPECT_EQ(InitScript::lifes, 2);
    EXPECT_TRUE(s.popup("GemsShop").activeSelf());
    EXPECT_FALSE(pref::TransactionAmount.has());
}

TEST(LifeShop, ShowsTheRefillPriceAndHidesTheBuyButtonWithoutInAppPurchases) {
    MenuScene s;
    s.open("LiveShop");
    GameObject& shop = s.popup("LiveShop");
    EXPECT_EQ(labelText(shop, "Image/Buttons/BuyLife/Price"), "12");
    EXPECT_FALSE(shop.find("Image/Buttons/BuyLife")->activeSelf());
}

// 120 - 50 leaves 70 gems, and the 2 bombs owned become 5. The callback tells the caller that the
// purchase went through, so it must run exactly once.
TEST(BoostShop, BuysTheCountOnItsButtonForThePriceOnIt) {
    MenuScene s;
    pref::Gems.set(120);
    pref::BoostCount(BoostType::Bomb).set(2);
    GameObject& popup = s.popup("BoostShop");
    auto* shop = popup.getComponent<BoostShop>();
    BoostProduct bomb;
    bomb.boostType = BoostType::Bomb;
    bomb.count = 3;
    bomb.GemPrices = 50;
    int callbacks = 0;
    // SetBoost also shows the popup, so the test does not open it separately. The frame after it
    // lets the labels take the product's count and price.
    shop->SetBoost(bomb, [&] { ++callbacks; });
    s.tw.frame();
    EXPECT_EQ(labelText(popup, "Image/BuyBoost/Count"), "x3");
    EXPECT_EQ(labelText(popup, "Image/BuyBoost/Price"), "50");

    click(popup, "Image/BuyBoost");
    EXPECT_EQ(InitScript::Gems(), 70);
    EXPECT_EQ(pref::BoostCount(BoostType::Bomb).get(), 5);
    EXPECT_EQ(pref::TransactionAmount.get(), -50);
    EXPECT_EQ(pref::TransactionKind.get(), "bought_boost");
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_EQ(Notice::THIS->text(), "Bought 3 x Bomb for 50 gems");
}

// With 49 gems against a price of 50 the shop stays open and the callback must not run, since a
// caller would take it for a purchase.
TEST(BoostShop, TooFewGemsBuyNothing) {
    MenuScene s;
    pref::Gems.set(49);
    GameObject& popup = s.popup("BoostShop");
    BoostProduct bomb;
    bomb.boostType = BoostType::Bomb;
    bomb.count = 3;
    bomb.GemPrices = 50;
    int callbacks = 0;
    popup.getComponent<BoostShop>()->SetBoost(bomb, [&] { ++callbacks; });
    click(popup, "Image/BuyBoost");
    EXPECT_EQ(InitScript::Gems(), 49);
    EXPECT_EQ(pref::BoostCount(BoostType::Bomb).get(), 0);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_EQ(Notice::THIS->text(), "Not enough gems: Bomb costs 50, you have 49");
}

TEST(BoostShop, HoldsPlayWhileOpenAndResumesItWhenClosed) {
    MenuScene s;
    s.state(GameState::Playing);
    s.open("BoostShop");
    // The pause is already in force here although the test has run no time since opening; the
    // pause popup sets it only when its opening animation ends.
    EXPECT_EQ(s.state(), GameState::Pause);
    s.menu("BoostShop").CloseMenu();
    EXPECT_EQ(s.state(), GameState::Playing);
}

TEST(GemsShop, ShowsTheControllersProductsOnItsPacks) {
    MenuScene s;
    // Replaced before the shop opens, because opening is what copies the products to the packs.
    s.controller().gemsProducts = {{100, 0.99f}, {2500, 14.5f}};
    s.open("GemsShop");
    GameObject& shop = s.popup("GemsShop");
    EXPECT_EQ(labelText(shop, "Image/Packs/Pack1/Count"), "100");
    EXPECT_EQ(labelText(shop, "Image/Packs/Pack1/Buy/Price"), "0.99");
    EXPECT_EQ(labelText(shop, "Image/Packs/Pack2/Count"), "2500");
    // The price drops trailing zeros: 14.5, not 14.50.
    EXPECT_EQ(labelText(shop, "Image/Packs/Pack2/Buy/Price"), "14.5");

    // The pack size is read back from its label, so the number has to be found behind other
    // characters as well.
    setLabel(shop, "Image/Packs/Pack2/Count", "x 2500");
    click(shop, "Image/Packs/Pack2/Buy");
    EXPECT_EQ(InitScript::waitedPurchaseGems, 2500);
    EXPECT_FALSE(shop.activeSelf());
    // No store confirms the pack: the player is told instead of seeing nothing happen.
    EXPECT_EQ(Notice::THIS->text(), "No store is connected: the 2500 gems pack cannot be bought here");
    EXPECT_TRUE(Notice::THIS->gameObject().activeSelf());
    s.tw.runFor(Notice::shownSeconds + 0.1);
    EXPECT_FALSE(Notice::THIS->gameObject().activeSelf());
    // A static that would otherwise carry the waiting purchase into later tests.
    InitScript::waitedPurchaseGems = 0;
}

// Boost1 shows the packages and Boost2 the stripes. An owned boost shows its count and no plus
// sign; with none owned the two are swapped. The second of running time lets the opening animation
// end, which is when the counts are filled in.
TEST(StartPopup, ShowsTheOwnedBoostsWhenItHasOpened) {
    MenuScene s;
    pref::BoostCount(BoostType::Packages).set(2);
    pref::BoostCount(BoostType::Stripes).set(0);
    GameObject& popup = s.popup("MenuPlay");
    popup.setActive(true);
    s.tw.runFor(1);
    EXPECT_EQ(labelText(popup, "Image/Boosters/Boost1/Count"), "2");
    EXPECT_TRUE(popup.find("Image/Boosters/Boost1/Count")->activeSelf());
    EXPECT_FALSE(popup.find("Image/Boosters/Boost1/Plus")->activeSelf());
    EXPECT_FALSE(popup.find("Image/Boosters/Boost2/Count")->activeSelf());
    EXPECT_TRUE(popup.find("Image/Boosters/Boost2/Plus")->activeSelf());
}

// The check for lives comes before the level starts: the state stays Map, and the start popup
// gives way to the shop.
TEST(StartPopup, PlayWithoutLivesOpensTheLifeShop) {
    MenuScene s;
    InitScript::lifes = 0;
    s.open("MenuPlay");
    click(s.popup("MenuPlay"), "Image/Play");
    EXPECT_EQ(s.state(), GameState::Map);
    EXPECT_TRUE(s.popup("LiveShop").activeSelf());
    EXPECT_FALSE(s.popup("MenuPlay").activeSelf());
}

// ---- Words over the board and the failed popup ----

TEST(Words, HideThemselvesWhenTheirAnimationEnds) {
    MenuScene s;
    GameObject& canvas = *s.tw.world.findActive("CanvasGlobal");
    MenuSettingsRecord settings;
    // These two are built by the test under the global canvas, while NoMoreMatches is taken from
    // the scene.
    GameObject& gratz = popups::build(canvas, "gratzWord2", settings);
    GameObject& failedHolder = popups::build(canvas, "failed", settings);
    gratz.setActive(true);
    failedHolder.setActive(true);
    s.popup("NoMoreMatches").setActive(true);
    s.tw.runFor(popups::wordSeconds + 0.1);
    EXPECT_FALSE(gratz.activeSelf());
    EXPECT_FALSE(s.popup("NoMoreMatches").activeSelf());
    EXPECT_FALSE(failedHolder.activeSelf());
}

// Level 0 leaves no moves, so the state is a real failure. The word is absent at 0.9 s, there at
// 1.1 s, and gone once its own clip has ended.
TEST(Words, TheFailedWordComesASecondAfterTheLimitRanOutAndGoesWithItsHolder) {
    MenuScene s;
    s.level(0);
    s.state(GameState::PreFailed);
    GameObject& holder = s.popup("FailedWord");
    s.tw.runFor(0.9);
    EXPECT_FALSE(holder.activeSelf());
    s.tw.runFor(0.2);
    EXPECT_TRUE(holder.activeSelf());
    s.tw.runFor(popups::wordSeconds + 0.1);
    EXPECT_FALSE(holder.activeSelf());
}

struct PauseButtonCase {
    GameState state;
    bool opens;
};

class PauseButton : public ::testing::TestWithParam<PauseButtonCase> {};

TEST_P(PauseButton, OpensThePausePopupOnlyInPlay) {
    MenuScene s;
    s.state(GetParam().state);
    GameObject& buttons = GameObject::create("Buttons");
    // The component stands on a bare object, so the buttons must find the popups and the state
    // without a parent menu.
    buttons.addComponent<GUIEvents>().Pause();
    EXPECT_EQ(s.popup("MenuPause").activeSelf(), GetParam().opens);
    // Settings has no such condition and opens in each of the tested states.
    buttons.getComponent<GUIEvents>()->Settings();
    EXPECT_TRUE(s.popup("Settings").activeSelf());
}

INSTANTIATE_TEST_SUITE_P(States, PauseButton,
                         ::testing::Values(PauseButtonCase{GameState::Playing, true},
                                           PauseButtonCase{GameState::Map, false},
                                           PauseButtonCase{GameState::Tutorial, false}),
                         [](const auto& param) { return std::string(gameStateName(param.param.state)); });

struct TargetMarkCase {
    int score;
    bool checked;
};

class FailedPopup : public ::testing::TestWithParam<TargetMarkCase> {};

// The one-star score of the test level is 100, and reaching it counts: 99 leaves the target
// unchecked, 100 checks it. The two marks exclude each other, so both are tested.
TEST_P(FailedPopup, MarksTheScoreTargetByTheOneStarScore) {
    MenuScene s;
    s.level(0);
    LevelManager::Score = GetParam().score;
    s.open("MenuFailed");
    s.tw.runFor(1);
    GameObject& popup = s.popup("MenuFailed");
    EXPECT_EQ(popup.find("Image/TargetCheck2")->activeSelf(), GetParam().checked);
    EXPECT_EQ(popup.find("Image/TargetUnCheck2")->activeSelf(), !GetParam().checked);
    LevelManager::Score = 0;
}

INSTANTIATE_TEST_SUITE_P(Scores, FailedPopup, ::testing::Values(TargetMarkCase{99, false}, TargetMarkCase{100, true}),
                         [](const auto& param) { return "Score" + std::to_string(param.param.score); });

TEST(FailedPopup, ItsMapButtonReturnsToTheMap) {
    MenuScene s;
    s.state(GameState::GameOver);
    click(s.popup("MenuFailed"), "Image/Map");
    EXPECT_EQ(s.state(), GameState::Map);
    EXPECT_FALSE(s.popup("MenuFailed").activeSelf());
}

// Nothing is clicked here: the end of the banner both hides the popup and moves the state from
// WaitForPopup to Tutorial.
TEST(PrePlayPopup, ClosesAndStartsTheTutorialStateWhenItsBannerEnds) {
    MenuScene s;
    s.level(60, LIMIT::TIME);
    s.state(GameState::WaitForPopup);
    s.open("PrePlay");
    s.tw.runFor(popups::prePlaySeconds + 0.1);
    EXPECT_FALSE(s.popup("PrePlay").activeSelf());
    EXPECT_EQ(s.state(), GameState::Tutorial);
    EXPECT_EQ(s.played(SoundBase::Instance->clip(Sound::timeOut)), 1);
}

// ---- The continue offer ----

class ContinueOffer : public ::testing::Test {
protected:
    // Runs before each test on a new scene and leaves the banner standing at its waiting point. If
    // the assertion fails, the test body is not run, so it never works on an offer that was not
    // shown. The extra 0.2 s carries the clock past the waiting point, where the banner must hold.
    void SetUp() override {
        s.level(0);
        s.state(GameState::PreFailed);
        s.tw.runFor(3.1);  // the controller shows the offer 3 s after PreFailed
        ASSERT_TRUE(offer().activeSelf());
        s.tw.runFor(popups::bannerWaitAt + 0.2);
    }
    GameObject& offer() { return s.popup("PreFailed"); }
    // The banner's state is looked up on each call, so the tests read its current speed and
    // position.
    AnimationState& banner() { return *offer().getComponent<Animation>()->state(PreFailed::bannerClip); }

    MenuScene s;
};

TEST_F(ContinueOffer, BannerWaitsAtItsMiddleForTheChoice) {
    EXPECT_TRUE(banner().playing());
    // The clip is held by a speed of 0 and not stopped, so it still counts as playing and its end
    // cannot close the offer.
    EXPECT_EQ(banner().speed, 0);
    // Compared almost exactly, so the clip has to stand on the waiting point itself and not
    // wherever the last frame happened to carry it.
    EXPECT_FLOAT_EQ(banner().remaining(), popups::bannerSeconds - popups::bannerWaitAt);
    s.tw.runFor(10);
    EXPECT_TRUE(offer().activeSelf());
    EXPECT_EQ(s.state(), GameState::PreFailed);
}

// 5000 - 3000 leaves 2000, and the limit goes from 0 to 5. These happen at the click, while play
// resumes only when the second half of the banner has run, so the board does not move behind it.
TEST_F(ContinueOffer, PayingDeducts3000AddsMovesAndResumesAfterTheBanner) {
    pref::Gems.set(5000);
    GameObject* buy = offer().find("Banner/Buttons/Buy");
    buy->getComponent<UIButton>()->click();

    EXPECT_EQ(pref::Gems.get(), 2000);
    EXPECT_EQ(InitScript::Gems(), 2000);
    EXPECT_EQ(pref::TransactionAmount.get(), -3000);
    EXPECT_EQ(pref::TransactionKind.get(), "getting_3000_coins");
    // The offer stays visible while the banner finishes; a button still active then could take the
    // price twice.
    EXPECT_FALSE(buy->getComponent<UIButton>()->interactable);
    EXPECT_EQ(s.controller().levelData->limit, 5);
    EXPECT_EQ(s.state(), GameState::PreFailed);

    s.tw.runFor(popups::bannerSeconds - popups::bannerWaitAt + 0.05);
    EXPECT_EQ(s.state(), GameState::Playing);
    EXPECT_FALSE(offer().activeSelf());
}

// At 2999, one gem short, the banner keeps waiting behind the gem shop, so the offer is still open
// when the player returns.
TEST_F(ContinueOffer, TooSmallABalanceOpensTheGemShop) {
    pref::Gems.set(2999);
    offer().find("Banner/Buttons/Buy")->getComponent<UIButton>()->click();
    EXPECT_EQ(pref::Gems.get(), 2999);
    EXPECT_TRUE(s.popup("GemsShop").activeSelf());
    EXPECT_EQ(banner().speed, 0);
    EXPECT_EQ(Notice::THIS->text(), "Not enough gems: a continue costs 3000, you have 2999");
}

// The choice comes about 0.1 s into the banner. If the banner still halted at its waiting point,
// nothing would be left to start it again and the level would never end. It is a plain test under
// its own suite name, because the fixture would already have run to that point.
TEST(ContinueOfferEarly, AChoiceMadeBeforeTheBannerWaitsIsNotKeptWaiting) {
    MenuScene s;
    s.level(0);
    s.state(GameState::PreFailed);
    s.tw.runFor(3.1);  // shown, its banner not yet at its waiting point
    GameObject& offer = s.popup("PreFailed");
    ASSERT_TRUE(offer.activeSelf());
    click(offer, "Banner/Buttons/GiveUp");
    s.tw.runFor(popups::bannerSeconds + 0.1);
    EXPECT_EQ(s.state(), GameState::GameOver);
    EXPECT_FALSE(offer.activeSelf());
}

struct OfferWordsCase {
    const char* name;
    LIMIT limit;
    GameState state;
    const char* panel;
    const char* title;
    const char* offer;
    // Compared 1.1 s after the failure, just after the word appears.
    const char* word;  // the failed word over the board; none after a bomb
};

class ContinueOfferWords : public ::testing::TestWithParam<OfferWordsCase> {};

TEST_P(ContinueOfferWords, SayWhatRanOutAndWhatAContinueGives) {
    const OfferWordsCase& c = GetParam();
    MenuScene s;
    s.level(0, c.limit);
    s.state(c.state);
    s.tw.runFor(1.1);
    GameObject& word = s.popup("FailedWord");
    if (*c.word) EXPECT_EQ(labelText(word, "failed"), c.word);
    // Makes 3.2 s in all, enough for the offer, which comes 3 s after running out.
    s.tw.runFor(2.1);
    GameObject& offer = s.popup("PreFailed");
    ASSERT_TRUE(offer.activeSelf());
    const std::string panel = std::string("Banner/") + c.panel;
    EXPECT_EQ(labelText(offer, panel + "/Title"), c.title);
    EXPECT_EQ(labelText(offer, panel + "/Offer"), c.offer);
}

// Moves and time share the Moves panel and differ only in its words, 5 moves against 30 seconds; a
// bomb has a panel of its own.
INSTANTIATE_TEST_SUITE_P(
    Failures, ContinueOfferWords,
    ::testing::Values(OfferWordsCase{"Moves", LIMIT::MOVES, GameState::PreFailed, "Moves", "Out of moves!",
                                     "Continue with 5 more moves?", "Out of moves!"},
                      OfferWordsCase{"Time", LIMIT::TIME, GameState::PreFailed, "Moves", "Out of time!",
                                     "Continue with 30 more seconds?", "Out of time!"},
                      OfferWordsCase{"Bomb", LIMIT::MOVES, GameState::BombFailed, "Bomb", "A bomb went off!",
                                     "Continue: every bomb gets 5 more moves?", ""}),
    [](const auto& param) { return std::string(param.param.name); });

// Giving up does not end the level at once: half a second after the click the state is still
// PreFailed, and GameOver with its failed popup waits for the end of the banner.
TEST_F(ContinueOffer, GivingUpEndsTheLevelWhenTheBannerHasPlayedOut) {
    click(offer(), "Banner/Buttons/GiveUp");
    s.tw.runFor(0.5);
    EXPECT_EQ(s.state(), GameState::PreFailed);
    s.tw.runFor(popups::bannerSeconds - popups::bannerWaitAt);
    EXPECT_EQ(s.state(), GameState::GameOver);
    EXPECT_FALSE(offer().activeSelf());
    EXPECT_TRUE(s.popup("MenuFailed").activeSelf());
}

TEST(ContinueOfferBombs, GivingUpSetsOffTheExpiredBombsAndEndsWithTheChosenOne) {
    MenuScene s;
    s.level(10);
    std::vector<itemTimeBomb*> bombs;
    // Two expired bombs around one with 4 turns left, so the test can tell the one that goes off
    // in place, the further expired one and the one that must be spared.
    for (int timer : {0, 4, 0}) {
        GameObject& piece = GameObject::create("TimeBomb");
        auto& bomb = piece.addComponent<itemTimeBomb>();
        bomb.timer = timer;
        bombs.push_back(&bomb);
    }
    s.state(GameState::BombFailed);
    // After a bomb the offer comes within 0.4 s, not after the 3 s that follow running out of
    // moves or time.
    s.tw.runFor(0.4);
    GameObject& offer = s.popup("PreFailed");
    ASSERT_TRUE(offer.activeSelf());
    EXPECT_TRUE(offer.find("Banner/Bomb")->activeSelf());
    EXPECT_FALSE(offer.find("Banner/Moves")->activeSelf());
    s.tw.runFor(popups::bannerWaitAt + 0.1);

    s.menu("PreFailed").GiveUp();
    s.tw.runFor(popups::bannerSeconds - popups::bannerWaitAt + 0.05);
    // The banner is over and the explosions run: the level is not over yet.
    EXPECT_EQ(s.state(), GameState::BombFailed);
    EXPECT_FALSE(offer.activeSelf());
    // The explosions take up to this long after the banner, and only then may the state become
    // GameOver.
    s.tw.runFor(1.1);
    EXPECT_EQ(s.state(), GameState::GameOver);
    EXPECT_TRUE(bombs[0]->gameObject().activeSelf());   // the first goes off in place
    EXPECT_TRUE(bombs[1]->gameObject().activeSelf());   // not expired: untouched
    EXPECT_FALSE(bombs[2]->gameObject().activeSelf());  // the others are hidden after theirs
}

// The timer goes from 0 to 5 and its label follows. The level keeps its 10 moves, since the bomb
// was the reason for the failure and not the limit.
TEST(ContinueOfferBombs, ContinuingGivesEveryBombFiveTurns) {
    MenuScene s;
    s.level(10);
    GameObject& piece = GameObject::create("TimeBomb");
    auto& bomb = piece.addComponent<itemTimeBomb>();
    bomb.timer = 0;
    s.state(GameState::BombFailed);
    s.tw.runFor(0.4 + popups::bannerWaitAt + 0.1);
    s.menu("PreFailed").GoOnFailed();
    EXPECT_EQ(bomb.timer, 5);
    EXPECT_EQ(bomb.label, "5");
    EXPECT_EQ(s.controller().levelData->limit, 10);  // the bomb form adds no moves
    s.tw.runFor(popups::bannerSeconds);
    EXPECT_EQ(s.state(), GameState::Playing);
}

// ---- Other buttons ----

TEST(MenuButtons, AddScoresOnlyRecordsATestTransaction) {
    MenuScene s;
    pref::Gems.set(7);
    s.menu("Settings").addscores();
    EXPECT_EQ(pref::TransactionAmount.get(), 1000000);
    EXPECT_EQ(pref::TransactionKind.get(), "testing");
    EXPECT_EQ(InitScript::Gems(), 7);
}

TEST(MenuButtons, RateOpensTheStorePageAndRemembersIt) {
    MenuScene s;
    std::string opened;
    // Replaces the static hook that opens pages, so the address is caught and nothing leaves the
    // test.
    AnimationEventManager::openURL = [&](const std::string& url) { opened = url; };
    s.open("Settings");
    click(s.popup("Settings"), "Image/Rate");
    // The lambda holds a reference to the local string, so it must be removed before the test
    // returns.
    AnimationEventManager::openURL = nullptr;
    EXPECT_EQ(opened, InitScript::Instance->RateURL);
    EXPECT_FALSE(opened.empty());
    EXPECT_EQ(pref::Rated.get(), 1);
}

TEST(MenuButtons, AgainRestartsTheLevelAfterTheSceneReload) {
    MenuScene s;
    int loads = s.sceneLoads;
    s.open("MenuFailed");
    // Having no lives makes the restart visible: the static survives the reload, and the shop can
    // open only if the start was tried afterwards.
    InitScript::lifes = 0;  // the restart's start check then opens the life shop
    click(s.popup("MenuFailed"), "Image/Again");
    s.tw.runFor(0.2);
    EXPECT_EQ(s.sceneLoads, loads + 1);
    EXPECT_TRUE(s.popup("LiveShop").activeSelf());
}

}  // namespace
}  // namespace orv::testing
