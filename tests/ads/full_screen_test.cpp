// The interstitial, the rewarded ad and the rewarded interstitial: loads, shows, events, rewards.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "play/preference_keys.h"

namespace orv::testing {
namespace {

using Lines = std::vector<std::string>;

// ---- the three formats' loads and events, line by line ----

struct FormatCase {
    const char* name;
    AdFormat format;
    // The format's direct request, called through a member pointer so that one test body serves
    // all three formats.
    void (GoogleAdMobController_Single::*load)();
    const char* label;  // "Interstitial ad 1", "Rewarded ad", "Rewarded interstitial ad"
    // This text and the next are without the "info: " that the test puts in front.
    const char* loadBegins;
    const char* opened;   // "opening." of the format
    int loadsAfterClose;  // loads of the format a close starts
};

class FullScreenFormat : public ::testing::TestWithParam<FormatCase> {};

// Takes one format through an error, an answer without an ad and a success, and then fires the
// ad's events by hand. The log is emptied after each step, so every expectation covers that step
// alone.
TEST_P(FullScreenFormat, LoadOutcomesAndEventsLogTheirLines) {
    const auto& c = GetParam();
    AdsFixture f;
    int opening = 0, closing = 0;
    f.ads().OnAdOpeningEvent.listeners.push_back([&] { ++opening; });
    f.ads().OnAdClosedEvent.listeners.push_back([&] { ++closing; });
    const std::string label = c.label;
    // A direct request must write this one line and nothing else, whatever is already held or
    // pending.
    auto loadAgain = [&] {
        (f.ads().*c.load)();
        EXPECT_EQ(f.take(), Lines{std::string("info: ") + c.loadBegins});
    };
    f.log.clear();
    loadAgain();
    // Counted after the first request. For the interstitial that is 2, the start-up load and this
    // one; an error, a new request and an empty answer leave 1. A retry after either failure would
    // leave more.
    const int pendingBefore = f.sdk.pending(c.format);
    f.sdk.fail(c.format, "Request timed out.");
    EXPECT_EQ(f.take(), Lines{"info: " + label + " failed to load with error: Request timed out."});
    loadAgain();
    f.sdk.returnNothing(c.format);
    EXPECT_EQ(f.take(), Lines{"info: " + label + " failed to load."});
    EXPECT_EQ(f.sdk.pending(c.format), pendingBefore - 1);  // no retry of its own

    loadAgain();
    // Complete the newest load: start-up loads of the format may still be waiting before it.
    while (f.sdk.pending(c.format) > 1) f.sdk.returnNothing(c.format);
    // Drops the request's line and those of the older loads that were emptied out.
    f.log.clear();
    FakeAd& ad = f.sdk.succeed(c.format);
    EXPECT_EQ(f.take(), Lines{"info: " + label + " loaded."});
    ad.opened();
    ad.impression();
    ad.clicked();
    ad.failedToShow("Ad expired.");
    ad.paid(99, "JPY");
    EXPECT_EQ(f.take(), (Lines{"info: " + std::string(c.opened), "info: " + label + " recorded an impression.",
                               "info: " + label + " recorded a click.",
                               "info: " + label + " failed to show with error: Ad expired.",
                               "info: " + label + " received a paid event. (currency: JPY, value: 99"}));
    const int loads = f.sdk.loads(c.format);
    ad.canShow = false;  // as after its show
    ad.closed();
    // Only the first line is fixed, because a format that reloads on close writes its request
    // lines after it. at() throws on an empty log, which fails the test instead of reading past
    // the end.
    EXPECT_EQ(f.lines().at(0), "info: " + label + " closed.");
    // The difference isolates the close from the loads made earlier in the test.
    EXPECT_EQ(f.sdk.loads(c.format), loads + c.loadsAfterClose);
    // The opening and the close count once each; the failed show in between raises neither
    // notification.
    EXPECT_EQ(opening, 1);
    EXPECT_EQ(closing, 1);
}

using C = GoogleAdMobController_Single;
// The interstitial and the rewarded ad start their next load when closed, hence 1; the rewarded
// interstitial leaves that to its caller, hence 0.
INSTANTIATE_TEST_SUITE_P(
    Formats, FullScreenFormat,
    ::testing::Values(FormatCase{"Interstitial", AdFormat::Interstitial, &C::RequestAndLoadInterstitialAd,
                                 "Interstitial ad 1", "Requesting Interstitial ad.", "Interstitial ad 1 opening.", 1},
                      FormatCase{"Rewarded", AdFormat::Rewarded, &C::RequestAndLoadRewardedAd, "Rewarded ad",
                                 "Requesting Rewarded ad.", "Rewarded ad opening.", 1},
                      FormatCase{"RewardedInterstitial", AdFormat::RewardedInterstitial,
                                 &C::RequestAndLoadRewardedInterstitialAd, "Rewarded interstitial ad",
                                 "Requesting Rewarded Interstitial ad.", "Rewarded interstitial ad opening.", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- interstitial ----

TEST(Interstitial, TwoShowsInARowShowOnceThenReleaseAndLoad) {
    AdsFixture f;
    FakeAd& ad = f.sdk.succeed(AdFormat::Interstitial);
    f.log.clear();
    // A show that succeeds writes nothing itself; its lines come with the ad's events, which this
    // test does not fire.
    f.ads().ShowInterstitialAd();
    EXPECT_EQ(ad.presented, 1);
    EXPECT_TRUE(f.lines().empty());
    f.ads().ShowInterstitialAd();
    EXPECT_EQ(ad.presented, 1);
    // The second show finds a used ad, so it falls through to the gated request and from there to
    // the direct one, which releases that ad.
    EXPECT_EQ(f.take(),
              (Lines{"error: loadinter", "error: Request_Interstitials1", "info: Requesting Interstitial ad."}));
    EXPECT_TRUE(ad.destroyed);
    EXPECT_EQ(f.sdk.pending(AdFormat::Interstitial), 1);
    // The field keeps the released ad until the new load succeeds.
    EXPECT_TRUE(f.ads().interstitialAd);
}

// Requests are not merged: each show without a showable ad adds a load, even while others are
// pending.
TEST(Interstitial, EveryShowWithNothingShowableStartsALoadAndTheLastCompletionWins) {
    AdsFixture f;  // the start-up load is still under way
    f.ads().ShowInterstitialAd();
    f.ads().ShowInterstitialAd();
    // One load from start-up and one from each of the two shows.
    EXPECT_EQ(f.sdk.pending(AdFormat::Interstitial), 3);
    f.sdk.succeed(AdFormat::Interstitial);
    f.sdk.succeed(AdFormat::Interstitial);
    FakeAd& last = f.sdk.succeed(AdFormat::Interstitial);
    // Each success replaces the ad held before it, so the third is the one left alive and the next
    // show must reach it.
    EXPECT_TRUE(last.alive());
    f.ads().ShowInterstitialAd();
    EXPECT_EQ(last.presented, 1);
}

// ---- rewarded ----

TEST(RewardedAd, EachRewardAddsExactly150WhateverTheAmount) {
    // The amount from the SDK is only logged; the balance grows by a fixed 150, from 40 to 190 and
    // then to 340. The start-up load succeeds below, so "NoAds" does not hold back the loading
    // either.
    AdsFixture f([](AdsFixture&) { pref::NoAds.set(1); });  // not consulted by the rewarded show
    pref::RewardedCoins.set(40);
    FakeAd& first = f.sdk.succeed(AdFormat::Rewarded);
    f.log.clear();
    f.ads().ShowRewardedAd();
    ASSERT_EQ(first.presented, 1);
    // The reward arrives before the close and is added at once, without waiting for the ad to end.
    first.reward(2.5);
    EXPECT_EQ(pref::RewardedCoins.get(), 190);
    first.closed();
    EXPECT_EQ(f.take(), (Lines{"info: Rewarded ad granted a reward: 2.5", "info: Rewarded ad closed.",
                               "error: Request_rewardedAd", "info: Requesting Rewarded ad."}));
    FakeAd& second = f.sdk.succeed(AdFormat::Rewarded);
    f.ads().ShowRewardedAd();
    second.reward(1000);
    EXPECT_EQ(pref::RewardedCoins.get(), 340);
    EXPECT_EQ(f.lines().back(), "info: Rewarded ad granted a reward: 1000");
    // The rewards are written to the store as they are granted, so a crash afterwards does not
    // lose them.
    EXPECT_FALSE(f.tw.world.prefs().hasUnsavedChanges());
}

TEST(RewardedAd, WithNoneHeldItSaysSoAndLoadsOne) {
    AdsFixture f;
    // Ends the start-up load with nothing, so the field is empty and the load counted at the end
    // can only be the show's.
    f.sdk.fail(AdFormat::Rewarded, "No fill.");
    f.log.clear();
    f.ads().ShowRewardedAd();
    EXPECT_EQ(f.take(), (Lines{"error: Rewarded ad is not ready yet.", "error: Request_rewardedAd",
                               "info: Requesting Rewarded ad."}));
    EXPECT_EQ(f.sdk.pending(AdFormat::Rewarded), 1);
}

// A failed load does not clear the field, so the used ad stays held. A show then goes to that ad
// instead of the "not ready" branch, which is why there is neither a line nor a new load.
TEST(RewardedAd, AUsedAdIsPassedOnSilentlyWhenTheNextLoadFailed) {
    AdsFixture f;
    FakeAd& ad = f.sdk.succeed(AdFormat::Rewarded);
    f.ads().ShowRewardedAd();
    // The close starts the next load, the one that fails on the line below.
    ad.closed();
    f.sdk.fail(AdFormat::Rewarded, "No fill.");
    f.log.clear();
    const int loads = f.sdk.loads(AdFormat::Rewarded);
    f.ads().ShowRewardedAd();
    f.ads().ShowRewardedAd();
    // The first show and the two after the failure all reach the ad, but it is presented only the
    // first time.
    EXPECT_EQ(ad.showRequests, 3);
    EXPECT_EQ(ad.presented, 1);
    EXPECT_TRUE(f.lines().empty());
    EXPECT_EQ(f.sdk.loads(AdFormat::Rewarded), loads);
    EXPECT_EQ(pref::RewardedCoins.get(), 0);
}

// ---- rewarded interstitial ----

TEST(RewardedInterstitial, IsNotReadyAfterStartUpAndNeitherShowLoadsOne) {
    AdsFixture f;
    f.log.clear();
    f.ads().ShowRewardedInterstitialAd();
    // The callback fails the test if it is run, since no ad means no reward to report.
    f.ads().ShowRewardedInterstitialAd([](const Reward&) { FAIL() << "no reward without an ad"; });
    EXPECT_EQ(f.take(), (Lines{"info: Rewarded interstitial ad is not ready yet.",
                               "info: Rewarded interstitial ad is not ready yet."}));
    EXPECT_EQ(f.sdk.loads(AdFormat::RewardedInterstitial), 0);
}

TEST(RewardedInterstitial, TheCallbackFormLoadsTheNextAtOnceAndCallsBackOnlyOnAReward) {
    AdsFixture f;
    f.ads().RequestAndLoadRewardedInterstitialAd();
    FakeAd& ad = f.sdk.succeed(AdFormat::RewardedInterstitial);
    std::vector<double> rewards;
    f.log.clear();
    f.ads().ShowRewardedInterstitialAd([&](const Reward& r) { rewards.push_back(r.amount); });
    EXPECT_EQ(ad.presented, 1);
    // The next load begins with the show itself, not with the close, so one is pending while this
    // ad is still on the screen.
    EXPECT_EQ(f.take(), Lines{"info: Requesting Rewarded Interstitial ad."});
    EXPECT_EQ(f.sdk.pending(AdFormat::RewardedInterstitial), 1);
    ad.closed();  // closed before the end: no reward
    EXPECT_TRUE(rewards.empty());

    // Completes the load that the first show started; no separate request is needed between two
    // shows of this form.
    FakeAd& next = f.sdk.succeed(AdFormat::RewardedInterstitial);
    f.ads().ShowRewardedInterstitialAd([&](const Reward& r) { rewards.push_back(r.amount); });
    next.reward(7);
    // Holds only the 7 of the second ad: the callback given for the first one was never run.
    EXPECT_EQ(rewards, std::vector<double>{7});
    EXPECT_EQ(f.lines().back(), "info: Rewarded interstitial granted a reward: 7");
}

TEST(RewardedInterstitial, ThePlainFormLogsItsOwnWordAndLoadsNothing) {
    AdsFixture f;
    f.ads().RequestAndLoadRewardedInterstitialAd();
    FakeAd& ad = f.sdk.succeed(AdFormat::RewardedInterstitial);
    f.log.clear();
    f.ads().ShowRewardedInterstitialAd();
    ad.reward(3);
    // Differs by one word from the line of the callback form, so it tells which of the two shows
    // ran.
    EXPECT_EQ(f.take(), Lines{"info: Rewarded interstitial granded a reward: 3"});
    EXPECT_EQ(f.sdk.pending(AdFormat::RewardedInterstitial), 0);
    // The fixed 150 coins belong to the rewarded ad; this format only logs its reward and leaves
    // the balance alone.
    EXPECT_EQ(pref::RewardedCoins.get(), 0);
}

}  // namespace
}  // namespace orv::testing
