/*
 * Checks the lives, the gem balance, the boosts and the server date against a whole MenuScene. A
 * test that needs earlier data passes a lambda that fills the pref stores before the scene starts,
 * and the launch then reads them into InitScript's static fields. A value set straight on those
 * statics has to come after the scene is built, or the launch would replace it. The regeneration
 * tests add a lives counter, which weighs the stored exit date against the server's and then runs
 * the timer down. Many checks compare the live value with its stored copy, because the two must
 * not drift apart.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>

#include "core/crossscene_data.h"
#include "core/level_flow.h"
#include "gui/gui_utils.h"
#include "gui/init_script.h"
#include "gui/lifes_add_counter.h"
#include "gui/menu_settings.h"
#include "gui/server_time.h"
#include "gui/sound_base.h"
#include "menu_scene.h"
#include "platform/resources.h"
#include "play/preference_keys.h"

namespace orv::testing {
namespace {

// Looked up anew on each call, so a lambda that runs after another MenuScene was built reaches
// that scene's InitScript and not an earlier one.
InitScript& economy() { return *InitScript::Instance; }

// Builds a new counter under the scene's global canvas, so a test calls it once per scene. The
// component sits on the child LifeTimer, not on the holder that the builder returns.
LIFESAddCounter& livesCounter(MenuScene& s) {
    GameObject& holder = popups::buildLivesCounter(*s.tw.world.findActive("CanvasGlobal"));
    return *holder.find("LifeTimer")->getComponent<LIFESAddCounter>();
}

TEST(FirstLaunch, GivesFullLivesTheFirstGemsAndSwitchesSoundOn) {
    MenuScene s;
    EXPECT_EQ(InitScript::lifes, 5);
    EXPECT_EQ(pref::Lives.get(), 5);
    EXPECT_EQ(InitScript::Gems(), 20);
    EXPECT_EQ(pref::ServerScore.get(), 20);
    EXPECT_EQ(pref::SoundVolume.get(), 1);
    EXPECT_EQ(pref::MusicVolume.get(), 1);
    EXPECT_EQ(pref::Launched.get(), 1);
}

// The launch adds its 20 gems to what the store already holds, 10000 + 20, instead of setting the
// balance to 20.
TEST(FirstLaunch, KeepsABonusGrantedBeforeIt) {
    MenuScene s([] { pref::Gems.set(10000); });
    EXPECT_EQ(InitScript::Gems(), 10020);
}

// The Launched mark is what holds the gifts back: 2 lives and 345 gems stay as stored. The sound
// volume was not stored here and the launch does not switch it on, so it reads 0.
TEST(FirstLaunch, LaterLaunchesReadTheStores) {
    MenuScene s([] {
        pref::Launched.set(1);
        pref::Lives.set(2);
        pref::Gems.set(345);
    });
    EXPECT_EQ(InitScript::lifes, 2);
    EXPECT_EQ(InitScript::Gems(), 345);
    EXPECT_EQ(pref::SoundVolume.get(), 0);
}

// 4 + 3 would be 7; the sum is cut to the cap of 5 before it reaches the store.
TEST(Lives, AddingStopsAtTheCap) {
    MenuScene s;
    InitScript::lifes = 4;
    economy().AddLife(3);
    EXPECT_EQ(InitScript::lifes, 5);
    EXPECT_EQ(pref::Lives.get(), 5);
}

TEST(Lives, AWonLevelGivesOneBackBelowTheCap) {
    MenuScene s;
    InitScript::lifes = 3;
    s.controller().hooks.addLifeForWin();
    EXPECT_EQ(InitScript::lifes, 4);
    InitScript::lifes = 5;
    s.controller().hooks.addLifeForWin();
    EXPECT_EQ(InitScript::lifes, 5);
}

// ---- Regeneration against the server date ----

struct AwayCase {
    const char* name;
    // Seconds from the stored exit date to the clock's noon. A negative value puts the exit date
    // after now.
    int awaySeconds;
    int lives;
    // Seconds that were left until the next life when the player went away.
    float storedTimer;
    int livesAfter;
    float timerAfter;
};

class Regeneration : public ::testing::TestWithParam<AwayCase> {};

TEST_P(Regeneration, CountsTheTimeAwayAgainstTheMissingLives) {
    const AwayCase& c = GetParam();
    MenuScene s([&] {
        pref::Launched.set(1);
        pref::Lives.set(c.lives);
        pref::RestLifeTimer.set(c.storedTimer);
        pref::DateOfExit.set(dateTimeText(kNoon - c.awaySeconds));
    });
    // Pins the lives before the counter exists, so that a later difference can only come from the
    // time away.
    ASSERT_EQ(InitScript::lifes, c.lives);
    LIFESAddCounter& counter = livesCounter(s);
    s.tw.frame();
    s.tw.frame();  // the date arrives a frame after the answer; the counter checks on the next
    EXPECT_EQ(InitScript::lifes, c.livesAfter);
    EXPECT_NEAR(InitScript::RestLifeTimer, c.timerAfter, 0.1);
    // The countdown runs only while a life is missing; at five lives it has to be off.
    EXPECT_EQ(counter.startTimer, c.livesAfter < 5);
}

// A period is 960 s. Two missing lives need 1920 s, so 2400 s away fills them and 1919 s gives
// one, after which the timer stands at a full period and not at the one second left over. Ten
// minutes take a timer of 700 down to 100 without giving a life. An exit date after now changes
// nothing.
INSTANTIATE_TEST_SUITE_P(Away, Regeneration,
                         ::testing::Values(AwayCase{"FortyMinutesWithThreeOfFive", 40 * 60, 3, 0, 5, 0},
                                           AwayCase{"TenMinutesWithFourOfFive", 10 * 60, 4, 700, 4, 100},
                                           AwayCase{"JustUnderTwoPeriodsGivesOneLife", 1919, 3, 0, 4, 960},
                                           AwayCase{"ExitDateAfterNow", -3600, 4, 700, 4, 700}),
                         [](const auto& param) { return std::string(param.param.name); });

// 700 - 600 leaves 100 s, shown as 01:39 once a fraction has passed. About 1.4 s are left when the
// lives are still 4, and about 0.8 s when the fifth has come, so the life is given at one second
// and not at zero. The label turns to Full a frame later.
TEST(Regeneration, TheTimerRunsOnAndGivesALifeAtOneSecond) {
    MenuScene s([] {
        pref::Launched.set(1);
        pref::Lives.set(4);
        pref::RestLifeTimer.set(700);
        pref::DateOfExit.set(dateTimeText(kNoon - 600));
    });
    LIFESAddCounter& counter = livesCounter(s);
    s.tw.runFor(0.1);
    EXPECT_EQ(counter.text->text, "01:39");
    s.tw.runFor(98.5);
    EXPECT_EQ(InitScript::lifes, 4);
    s.tw.runFor(0.6);
    EXPECT_EQ(InitScript::lifes, 5);
    s.tw.frame();
    EXPECT_EQ(counter.text->text, "   Full");
}

// 100000 s away is far more than the four missing lives need, so the refill is held back by the
// missing date alone. As soon as the date is in, a single frame gives all four.
TEST(Regeneration, WaitsForTheServerDate) {
    MenuScene s([] {
        pref::Launched.set(1);
        pref::Lives.set(1);
        pref::DateOfExit.set(dateTimeText(kNoon - 100000));
    });
    s.tw.runFor(0.1);
    ServerTime::THIS->dateReceived = false;  // as if the answer had not come yet
    livesCounter(s);
    s.tw.runFor(1);
    EXPECT_EQ(InitScript::lifes, 1);
    ServerTime::THIS->dateReceived = true;
    s.tw.frame();
    EXPECT_EQ(InitScript::lifes, 5);
}

// Going into the background is what writes the stores. The test builds no lives counter, so the
// timer is expected to stay at 321 over the ten seconds, while the date moves on to ten seconds
// past noon.
TEST(Regeneration, LeavingStoresTheTimerLivesAndDate) {
    MenuScene s;
    InitScript::lifes = 3;
    InitScript::RestLifeTimer = 321;
    s.tw.runFor(10);
    economy().OnApplicationPause(true);
    EXPECT_FLOAT_EQ(pref::RestLifeTimer.get(), 321);
    EXPECT_EQ(pref::Lives.get(), 3);
    EXPECT_EQ(pref::DateOfExit.get(), dateTimeText(kNoon + 10));
}

// The live values must outlast the reload, although none of them was stored by the test. The exit
// date is renewed to the moment of the reload, so the time before it is not counted as time away.
TEST(Regeneration, ASceneReloadKeepsTheTimerAndTheDate) {
    MenuScene s;
    InitScript::lifes = 3;
    InitScript::RestLifeTimer = 500;
    s.tw.runFor(10);
    s.tw.world.loadScene("game");
    s.tw.frame();
    EXPECT_EQ(InitScript::lifes, 3);
    EXPECT_FLOAT_EQ(InitScript::RestLifeTimer, 500);
    EXPECT_EQ(InitScript::DateOfExit, dateTimeText(kNoon + 10));
}

// Stores written by an older or damaged game: the lives and the timer are read clamped, the count
// of missing lives never overflows, the label always shows a time within one period, and a timer
// read from the store runs down from there.
TEST(Regeneration, StoredValuesNoGameWritesAreReadClamped) {
    struct Case {
        const char* name;
        int lives;
        float timer;
        int livesRead;
        const char* label;
        // The label after about another minute, which shows that the timer really runs down from
        // the value it was clamped to.
        const char* labelAMinuteOn;
        const char* exitDate = nullptr;  // the stored exit date; noon of the day by default
    } cases[] = {
        {"lowest integer lives", INT_MIN, 100, 0, "01:40", "00:40"},
        {"negative lives", -3, 100, 0, "01:40", "00:40"},
        {"endless timer", 4, std::numeric_limits<float>::infinity(), 4, "16:00", "15:00"},
        {"timer not a number", 4, std::numeric_limits<float>::quiet_NaN(), 4, "16:00", "15:00"},
        {"timer a little longer than a period", 4, 961, 4, "16:00", "15:00"},
        {"timer of a billion seconds", 4, 1e9f, 4, "16:00", "15:00"},
        {"timer longer than a period", 4, 1e30f, 4, "16:00", "15:00"},
        {"largest timer", 4, std::numeric_limits<float>::max(), 4, "16:00", "15:00"},
        {"negative timer", 4, -1e30f, 4, "16:00", "15:00"},
        // Read as December 1 it would be three weeks away and refill every life.
        {"an exit date November does not have", 4, 100, 4, "01:40", "00:40", "2026-11-31 12:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuScene s([&] {
            pref::Launched.set(1);
            pref::Lives.set(c.lives);
            pref::RestLifeTimer.set(c.timer);
            pref::DateOfExit.set(c.exitDate ? std::string(c.exitDate) : dateTimeText(kNoon));
        });
        EXPECT_EQ(InitScript::lifes, c.livesRead);
        LIFESAddCounter& counter = livesCounter(s);
        s.tw.frame();
        s.tw.frame();
        EXPECT_EQ(counter.text->text, c.label);
        // Half a second short of a minute keeps the result clear of a label change: 100 - 59.5 is
        // 40.5, shown as 00:40, and 960 - 59.5 is 900.5, shown as 15:00.
        s.tw.runFor(59.5);
        EXPECT_EQ(counter.text->text, c.labelAMinuteOn);
        EXPECT_LE(InitScript::RestLifeTimer, 960);
    }
}

// The tolerance of 5 s is there because the device clock is read a second time for the comparison.
TEST(ServerDate, AnEmptyAnswerMeansTheDeviceClock) {
    MenuScene s;
    s.clock.answerEmpty = true;
    GameObject& obj = GameObject::create("OtherClock");
    // The object is inactive while the component is added, so the service is in place before
    // activation starts it.
    obj.setActive(false);
    auto& other = obj.addComponent<ServerTime>();
    other.service = &s.clock;
    obj.setActive(true);
    s.tw.frame();
    EXPECT_TRUE(other.dateReceived);
    EXPECT_LE(std::abs(other.serverTime - deviceClockNow()), 5);
}

// Covers a leap day and the zero date, whose text has to match the fixed zero text. Among the
// refused texts, 2023-02-29 fails where 2000-02-29 passes, and hour 24 is not taken as the next
// midnight.
TEST(ServerDate, TextsReadBackAsTheSameDate) {
    for (DateTime d : {kNoon, DateTime{0}, zeroDateTime(), DateTime{951782400} /* 2000-02-29 */}) {
        auto back = parseDateTime(dateTimeText(d));
        ASSERT_TRUE(back.has_value()) << dateTimeText(d);
        EXPECT_EQ(*back, d);
    }
    EXPECT_EQ(dateTimeText(kNoon), "2026-12-23 12:00:00");
    EXPECT_EQ(dateTimeText(zeroDateTime()), zeroDateTimeText());
    // Days a month does not have are refused, not carried into the next month.
    for (const char* bad : {"", "2026-12-23", "2026-13-01 00:00:00", "2026-12-23T12:00:00", "20x6-12-23 12:00:00",
                            "2024-02-31 00:00:00", "2023-02-29 12:00:00", "2026-04-31 08:00:00", "2026-00-10 00:00:00",
                            "2026-06-00 00:00:00", "2026-12-23 24:00:00"})
        EXPECT_FALSE(parseDateTime(bad).has_value()) << bad;
}

// ---- Boosts ----

TEST(Boosts, BuyingAddsTheCountAndSpendingTakesOne) {
    MenuScene s;
    pref::BoostCount(BoostType::Bomb).set(2);
    // 2 + 3 makes 5, and spending one leaves 4. BuyBoost is given the price of 50 but leaves the
    // balance alone.
    economy().BuyBoost(BoostType::Bomb, 50, 3);
    EXPECT_EQ(pref::BoostCount(BoostType::Bomb).get(), 5);
    economy().SpendBoost(BoostType::Bomb);
    EXPECT_EQ(pref::BoostCount(BoostType::Bomb).get(), 4);
    EXPECT_EQ(InitScript::Gems(), 20);  // the price is the menus' business
}

// ---- The balance ----

TEST(Balance, SpendingStartsFromWhatOtherWritersLeftInTheStore) {
    MenuScene s;
    // The level win, the paid continue and the first-install bonus write the store directly.
    pref::Gems.set(pref::Gems.get() + 1500);
    // The store holds 20 + 1500 at this point, so the spend must give 1508. Starting from the
    // value known at launch would lose the 1500.
    economy().SpendGems(12);
    EXPECT_EQ(pref::Gems.get(), 1508);
    EXPECT_EQ(InitScript::Gems(), 1508);
    EXPECT_EQ(pref::ServerScore.get(), 1508);
    EXPECT_EQ(s.played(SoundBase::Instance->clip(Sound::cash)), 1);
}

struct SaturationCase {
    const char* name;
    int start;
    int add;
    int expected;
};

class BalanceAdditions : public ::testing::TestWithParam<SaturationCase> {};

// An addition that would pass INT_MAX ends on it instead of wrapping to a negative balance, and
// the copy in ServerScore must be cut the same way.
TEST_P(BalanceAdditions, StopAtTheLargest32BitValue) {
    MenuScene s;
    pref::Gems.set(GetParam().start);
    economy().AddGems(GetParam().add);
    EXPECT_EQ(InitScript::Gems(), GetParam().expected);
    EXPECT_EQ(pref::ServerScore.get(), GetParam().expected);
}

// JustFits lands exactly on the limit and needs no cut; WouldWrap and AtTheTop go past it and are
// cut.
INSTANTIATE_TEST_SUITE_P(Cases, BalanceAdditions,
                         ::testing::Values(SaturationCase{"Plain", 100, 50, 150},
                                           SaturationCase{"JustFits", INT_MAX - 5, 5, INT_MAX},
                                           SaturationCase{"WouldWrap", INT_MAX - 5, 10000, INT_MAX},
                                           SaturationCase{"AtTheTop", INT_MAX, INT_MAX, INT_MAX}),
                         [](const auto& param) { return std::string(param.param.name); });

// The launch gift of 20 goes through the same limit: with only 3 to spare, the balance stops at
// INT_MAX.
TEST(Balance, FirstLaunchOnAFullBalanceDoesNotWrap) {
    MenuScene s([] { pref::Gems.set(INT_MAX - 3); });
    EXPECT_EQ(InitScript::Gems(), INT_MAX);
}

TEST(Balance, GemsRewardShowsTheRewardPopupAndAdds) {
    MenuScene s;
    s.controller().hooks.showGemsReward(250);
    EXPECT_EQ(InitScript::Gems(), 270);
    EXPECT_TRUE(s.popup("Reward").activeSelf());
}

// The balance and its copy change together, in one save: the win popup's reward, a purchase, a
// spend and a set.
TEST(Balance, EveryChangeIsOneSaveOfBothKeys) {
    // From the first 20 gems these lead to 270, 50, 15 and 77, so each ends on a balance other
    // than 20.
    const std::pair<const char*, std::function<void(MenuScene&)>> cases[] = {
        {"the win popup's reward", [](MenuScene& s) { s.controller().hooks.showGemsReward(250); }},
        {"gems added", [](MenuScene&) { economy().AddGems(30); }},
        {"gems spent", [](MenuScene&) { economy().SpendGems(5); }},
        {"the balance set", [](MenuScene&) { economy().SetGems(77); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        MenuScene s;
        Preferences& store = s.tw.world.prefs();
        // Taken after the scene has started, so the saves of the first launch are not counted.
        const long long before = store.commits();
        change(s);
        EXPECT_EQ(store.commits() - before, 1);
        EXPECT_FALSE(store.hasUnsavedChanges());
        EXPECT_EQ(pref::ServerScore.get(), pref::Gems.get());
        // Guards against a change that did nothing: two untouched keys would be equal as well.
        EXPECT_NE(pref::Gems.get(), 20);
    }
}

TEST(Settings, TheShippedContinueCostIsWhatTheContinueDeducts) {
    MenuScene s;
    MenuSettingsRecord record = MenuSettingsRecord::load(Resources::current());
    EXPECT_EQ(record.FailedCost, 3000);
    EXPECT_EQ(s.controller().FailedCost, 3000);
    EXPECT_EQ(s.controller().gemsProducts.size(), record.gemsProducts.size());
    EXPECT_FLOAT_EQ(economy().regenerationPeriod(), 960);
}

// A start without lives stays on the map and offers the shop. Asking for the shop with five lives
// opens nothing, as there is no life to refill.
TEST(StartGame, WithoutLivesOpensTheLifeShopAndWithAFullCapNothing) {
    MenuScene s;
    InitScript::lifes = 0;
    GUIUtils::StartGame();
    EXPECT_TRUE(s.popup("LiveShop").activeSelf());
    EXPECT_EQ(s.state(), GameState::Map);
    s.popup("LiveShop").setActive(false);
    InitScript::lifes = 5;
    GUIUtils::BuyLifeShop();
    EXPECT_FALSE(s.popup("LiveShop").activeSelf());
}

}  // namespace
}  // namespace orv::testing
