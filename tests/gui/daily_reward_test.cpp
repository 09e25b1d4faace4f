// The daily reward and the bonus wheel: which day of the streak a gift is, what a clock set back
// or a second game on the same store finds, what a grant writes and how it is saved, and the
// wheel's draw by weight from a random stream of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/daily_reward.h"
#include "gui/server_time.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/world.h"
#include "play/preference_keys.h"
#include "support/test_world.h"

namespace orv {
namespace {

DailyGift gems(int n, int weight = 1) { return {.gems = n, .weight = weight}; }

// Day n of the streak gives 10 × n gems; the wheel's two sectors 1 gem (weight 1) and 2 gems (weight 3).
DailyRewardRecord record() {
    DailyRewardRecord r;
    for (int d = 1; d <= 7; ++d) r.streak.push_back(gems(10 * d));
    r.wheel = {gems(1, 1), gems(2, 3)};
    return r;
}

TEST(DailyRewardTest, TheStreakGoesOnDayByDayAndStartsAgainAfterAMissedDayOrASetBackClock) {
    struct Case {
        const char* name;
        std::vector<int> days;      // the days the player comes, in order
        std::vector<int> expected;  // the streak day given each time, 0 for no gift
    };
    const std::vector<Case> cases = {
        {"day after day, round the seven days", {100, 101, 102, 103, 104, 105, 106, 107}, {1, 2, 3, 4, 5, 6, 7, 1}},
        {"twice on one day", {100, 100, 101, 101}, {1, 0, 2, 0}},
        {"a missed day", {100, 101, 103, 104}, {1, 2, 1, 2}},
        {"the clock set back a day and forward again", {100, 101, 100, 101, 102}, {1, 2, 0, 0, 3}},
        {"the clock set back far", {500, 20, 499, 501}, {1, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestWorld tw;
        DailyReward reward(record());
        std::vector<int> given;
        int balance = 0;
        for (int day : c.days) {
            const std::optional<int> streakDay = reward.claimGift(day);
            given.push_back(streakDay.value_or(0));
            if (streakDay) balance += 10 * *streakDay;
        }
        EXPECT_EQ(given, c.expected);
        EXPECT_EQ(pref::Gems.get(), balance);
    }
}

TEST(DailyRewardTest, AGrantAndItsDayAreOneSaveAndASecondGameFindsTheDayGiven) {
    const auto file = std::filesystem::temp_directory_path() / ("orvanta-daily-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    {
        WorldConfig config;
        config.preferencesFile = file.string();
        testing::TestWorld tw(config);
        pref::Gems.set(500);
        Prefs::save();
        DailyReward reward(record());
        const long long commitsBefore = tw.world.prefs().commits();
        ASSERT_EQ(reward.claimGift(200), 1);
        EXPECT_EQ(tw.world.prefs().commits(), commitsBefore + 1);

        Preferences committed(file);  // what a game killed right now would leave
        EXPECT_EQ(pref::Gems.get(committed), 510);
        EXPECT_EQ(pref::ServerScore.get(committed), 510);
        EXPECT_EQ(pref::TransactionAmount.get(committed), 10);
        EXPECT_EQ(pref::TransactionKind.get(committed), "daily_reward: day 1");
        EXPECT_EQ(pref::DailyRewardDay.get(committed), 200);

        Random stream(7);
        ASSERT_TRUE(reward.spin(200, stream).has_value());
        Preferences afterSpin(file);
        EXPECT_EQ(pref::TransactionKind.get(afterSpin), "bonus_spin");
        EXPECT_EQ(pref::BonusSpinDay.get(afterSpin), 200);
        EXPECT_EQ(pref::Gems.get(afterSpin), 510 + pref::TransactionAmount.get(afterSpin));
    }
    {
        // The next game on the same store, the same day: nothing more; the next day: day 2.
        WorldConfig config;
        config.preferencesFile = file.string();
        testing::TestWorld tw(config);
        DailyReward reward(record());
        Random stream(7);
        EXPECT_FALSE(reward.giftDue(200));
        EXPECT_FALSE(reward.spin(200, stream).has_value());
        EXPECT_EQ(reward.claimGift(201), 2);
    }
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + end);
}

TEST(DailyRewardTest, BoostAndLifeGiftsGoToTheirCountsAndRecordNoPoints) {
    testing::TestWorld tw;
    DailyRewardRecord r = record();
    r.streak[0] = {.boost = BoostType::Bomb, .boosts = 2};
    r.streak[1] = {.lives = 3};
    DailyReward reward(r);
    pref::BoostCount(BoostType::Bomb).set(1);
    pref::Lives.set(4);
    pref::Gems.set(50);
    ASSERT_EQ(reward.claimGift(10), 1);
    EXPECT_EQ(pref::BoostCount(BoostType::Bomb).get(), 3);
    EXPECT_EQ(pref::TransactionAmount.get(), 0);
    EXPECT_EQ(pref::TransactionKind.get(), "daily_reward: day 1");
    ASSERT_EQ(reward.claimGift(11), 2);
    EXPECT_EQ(pref::Lives.get(), 5);  // as a bought life: up to the cap
    EXPECT_EQ(pref::Gems.get(), 50);
}

TEST(DailyRewardTest, TheWheelSpinsOnceADayAfterTheGiftDrawnByWeightFromItsOwnStream) {
    testing::TestWorld tw;
    DailyReward reward(record());
    Random stream(3);
    EXPECT_FALSE(reward.spin(300, stream).has_value());  // the day's gift comes first
    ASSERT_TRUE(reward.claimGift(300).has_value());

    // The board's generator is where it was after the spin.
    Random::initState(99);
    const int boardDrawUntouched = Random::range(0, 1'000'000);
    Random::initState(99);
    ASSERT_TRUE(reward.spin(300, stream).has_value());
    EXPECT_EQ(Random::range(0, 1'000'000), boardDrawUntouched);
    EXPECT_FALSE(reward.spin(300, stream).has_value());

    int heavy = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) heavy += reward.drawSector(stream) == 1;
    EXPECT_NEAR(static_cast<double>(heavy) / draws, 0.75, 0.02);
}

TEST(DailyRewardTest, TheDayTurnsAtMidnightOfTheRemoteTimeOnTheVirtualClock) {
    testing::TestWorld tw;
    SettableTimeService remote(DateTime{20000} * 86400 - 5);  // 5 s before midnight
    GameObject& holder = GameObject::create("Clock");
    holder.setActive(false);
    holder.addComponent<ServerTime>().service = &remote;
    EXPECT_EQ(DailyPanel::today(), 0);  // awaited
    holder.setActive(true);
    tw.runFrames(3);
    EXPECT_EQ(DailyPanel::today(), 20000);
    tw.runFor(6);
    EXPECT_EQ(DailyPanel::today(), 20001);
}

}  // namespace
}  // namespace orv
