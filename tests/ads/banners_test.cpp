// The left, right and medium-rectangle banners: direct and gated requests, the left-banner timer,
// show, hide and release, and the banner events.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "play/preference_keys.h"

namespace orv::testing {
namespace {

using Lines = std::vector<std::string>;

// Times of one row, both counted from the end of the fixture's first frame. The timer ticks at 20
// s and then every 60 s, so firstTickAt is the first of 20, 80, 140 and so on after upAt; it must
// lie more than 0.1 s after it, or the test's second wait would be negative.
struct NetworkComesUpCase {
    const char* name;
    double upAt;         // seconds after start-up
    double firstTickAt;  // the timer's first tick with the network
};

class LeftBannerWithoutNetwork : public ::testing::TestWithParam<NetworkComesUpCase> {};

TEST_P(LeftBannerWithoutNetwork, IsCreatedAtTheFirstTimerTickWithNetwork) {
    const auto& c = GetParam();
    AdsFixture f([](AdsFixture& fx) { fx.offline(); });
    // No left banner and no line about one; the medium rectangle is requested anyway.
    EXPECT_EQ(f.bannersOf("unit/left"), 0);
    EXPECT_EQ(f.bannersOf("unit/rect"), 1);
    // take() also empties the log, so the check for silence further down covers only the time
    // since start-up.
    for (const std::string& line : f.take()) EXPECT_EQ(line.find("Left_Request_Banner1"), std::string::npos) << line;

    f.tw.runFor(c.upAt);
    f.network.set(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Stops 0.1 s short of the tick, and the 0.2 s below crosses it: for a network up at 50 s this
    // waits 29.9 s, to 79.9 s, and then goes on to 80.1 s.
    f.tw.runFor(c.firstTickAt - c.upAt - 0.1);
    EXPECT_EQ(f.bannersOf("unit/left"), 0);
    // Also proves that ticks without a network write nothing: the row that comes up at 600 s has
    // passed ten of them, at 20 to 560 s.
    EXPECT_TRUE(f.lines().empty());
    f.tw.runFor(0.2);
    // The first word comes from the timer's show, which finds the slot empty; the other two are
    // the same gated request that start-up makes.
    EXPECT_EQ(f.take(), (Lines{"error: loadbanner", "error: Left_Request_Banner1", "info: Requesting Banner ad."}));
    ASSERT_EQ(f.bannersOf("unit/left"), 1);
    EXPECT_EQ(f.banner("unit/left").loadRequests, 1);
}

// The rows put the network's return before the first tick at 20 s, between the ticks at 20 and 80
// s, and between those at 560 and 620 s.
INSTANTIATE_TEST_SUITE_P(Cases, LeftBannerWithoutNetwork,
                         ::testing::Values(NetworkComesUpCase{"BeforeTheFirstTick", 5, 20},
                                           NetworkComesUpCase{"BetweenTicks", 50, 80},
                                           NetworkComesUpCase{"LateInTheSession", 600, 620}),
                         [](const auto& info) { return std::string(info.param.name); });

// The timer shows the banner whether or not it was hidden on purpose, so a hide lasts until the
// next tick at the latest.
TEST(LeftBanner, AHiddenBannerIsShownAgainAtTheNextTick) {
    AdsFixture f;
    FakeBanner& left = f.banner("unit/left");
    left.loaded();
    EXPECT_TRUE(left.visible);
    f.tw.runFor(25);  // past the first tick
    f.ads().Left_HideBanner();
    EXPECT_FALSE(left.visible);
    f.log.clear();
    // 25 + 55.5 = 80.5 s, past the second tick and well before the third at 140 s, so exactly one
    // line is due.
    f.tw.runFor(55.5);  // the tick at 80 s
    EXPECT_TRUE(left.visible);
    EXPECT_EQ(f.take(), Lines{"error: bannerView"});
    EXPECT_EQ(f.bannersOf("unit/left"), 1);
}

// A release leaves the dead view in the slot. The tick therefore takes the branch for a view that
// exists, which writes its word but requests nothing.
TEST(LeftBanner, AfterAReleaseEachTickWritesItsWordAndNothingReturns) {
    AdsFixture f;
    FakeBanner& left = f.banner("unit/left");
    left.loaded();
    f.ads().Left_DestroyBannerAd();
    EXPECT_TRUE(left.destroyed);
    f.log.clear();
    // Ends at 140.1 s, just after the ticks at 20, 80 and 140 s, hence the three lines.
    f.tw.runFor(20.1 + 60 + 60);
    EXPECT_EQ(f.take(), (Lines{"error: bannerView", "error: bannerView", "error: bannerView"}));
    EXPECT_FALSE(left.visible);
    EXPECT_EQ(f.bannersOf("unit/left"), 1);
    // Only a direct request puts a working banner into the slot again, releasing the dead one.
    f.ads().Left_RequestBannerAd();
    EXPECT_EQ(f.bannersOf("unit/left"), 2);
    // The lookup goes from the newest banner back, so this is the replacement and not the released
    // one of the same unit.
    EXPECT_EQ(f.banner("unit/left").loadRequests, 1);
}

// The failed view still fills the slot, so neither the gated request nor the three ticks up to 140
// s start another load.
TEST(LeftBanner, AFailedLoadIsNotRetried) {
    AdsFixture f;
    f.banner("unit/left").failedToLoad("No fill.");
    f.ads().Left_Request_Banners();
    f.tw.runFor(140.1);
    EXPECT_EQ(f.bannersOf("unit/left"), 1);
    EXPECT_EQ(f.banner("unit/left").loadRequests, 1);
}

TEST(LeftBanner, AGatedRequestWithAViewInTheSlotDoesNothing) {
    AdsFixture f;
    f.log.clear();
    f.ads().Left_Request_Banners();
    // The request stops before its own log word, so silence here tells a filled slot from a
    // request that was made.
    EXPECT_TRUE(f.lines().empty());
    EXPECT_EQ(f.bannersOf("unit/left"), 1);
}

TEST(RightBanner, ItsGatedShowRequestsItOnAFreshStartAndShowsItOnceLoaded) {
    AdsFixture f;
    // Start-up requests the left banner and the rectangle only; the right one waits for its first
    // show.
    EXPECT_EQ(f.bannersOf("unit/right"), 0);
    f.log.clear();
    f.ads().Right_ShowBannerAd();
    EXPECT_EQ(f.take(), (Lines{"error: loadbanner", "error: Request_Banner", "info: Requesting Banner ad."}));
    FakeBanner& right = f.banner("unit/right");
    EXPECT_EQ(right.position, AdPosition::TopRight);
    EXPECT_EQ(right.size, AdSize::banner());
    EXPECT_FALSE(right.visible);
    right.loaded();
    EXPECT_TRUE(right.visible);
    f.ads().Right_HideBanner();
    EXPECT_FALSE(right.visible);
    f.log.clear();
    f.ads().Right_ShowBannerAd();
    EXPECT_EQ(f.take(), Lines{"error: bannerView_1"});
    EXPECT_TRUE(right.visible);
    f.ads().Right_DestroyBannerAd();
    // As with the left banner, the released view keeps the slot, so this show neither revives it
    // nor requests another.
    f.ads().Right_ShowBannerAd();
    EXPECT_FALSE(right.visible);
    EXPECT_EQ(f.bannersOf("unit/right"), 1);
}

class BannersWithAdsRemoved : public ::testing::TestWithParam<const PrefKey<int>*> {};

TEST_P(BannersWithAdsRemoved, NoLeftOrRightBannerButTheMediumRectangleStill) {
    const PrefKey<int>* flag = GetParam();
    // The flag is set before the controller exists, because start-up already requests the left
    // banner.
    AdsFixture f([flag](AdsFixture&) { flag->set(1); });
    f.ads().Right_ShowBannerAd();
    f.ads().Right_Request_Banners();
    f.ads().Left_ShowBannerAd();
    // Long enough for the timer's ticks at 20, 80 and 140 s, each of which would create the left
    // banner if the flag did not hold it back.
    f.tw.runFor(200);
    EXPECT_EQ(f.bannersOf("unit/left"), 0);
    EXPECT_EQ(f.bannersOf("unit/right"), 0);
    FakeBanner& rect = f.banner("unit/rect");
    rect.loaded();
    EXPECT_FALSE(rect.visible);
    f.ads().Show_Rect_BannerAd();
    EXPECT_TRUE(rect.visible);
}

// The key's own name becomes the test's name, so it must be unique and made of characters that
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Flags, BannersWithAdsRemoved, ::testing::Values(&pref::NoAds, &pref::RemoveAds),
                         [](const auto& info) { return info.param->name(); });

TEST(BannerEvents, LogTheirLinesAndRaiseTheNotifications) {
    AdsFixture f;
    int loaded = 0, failed = 0, opening = 0, closing = 0;
    f.ads().OnAdLoadedEvent.listeners.push_back([&] { ++loaded; });
    f.ads().OnAdFailedToLoadEvent.listeners.push_back([&] { ++failed; });
    f.ads().OnAdOpeningEvent.listeners.push_back([&] { ++opening; });
    f.ads().OnAdClosedEvent.listeners.push_back([&] { ++closing; });
    FakeBanner& left = f.banner("unit/left");
    f.log.clear();
    left.loaded();
    left.impression();
    left.clicked();
    left.opened();
    left.closed();
    left.paid(420, "USD");
    // The failure comes from the rectangle while the other events come from the left banner: both
    // feed the same four notifications. Impressions, clicks and payments are logged but raise none
    // of them.
    f.banner("unit/rect").failedToLoad("Network error.");
    EXPECT_EQ(f.take(),
              (Lines{"info: Banner ad loaded.", "info: Banner ad recorded an impression.",
                     "info: Banner ad recorded a click.", "info: Banner ad opening.", "info: Banner ad closed.",
                     "info: Banner ad received a paid event. (currency: USD, value: 420",
                     "info: Banner ad failed to load with error: Network error."}));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(opening, 1);
    EXPECT_EQ(closing, 1);
}

TEST(MediumRectangle, IsHiddenAsSoonAsItLoadsAndShownOnlyWhenAsked) {
    AdsFixture f;
    FakeBanner& rect = f.banner("unit/rect");
    // A show before the load has finished is not remembered, so the load below still ends with the
    // banner hidden.
    f.ads().Show_Rect_BannerAd();  // asked while still loading
    rect.loaded();
    EXPECT_FALSE(rect.visible);
    f.ads().Show_Rect_BannerAd();
    EXPECT_TRUE(rect.visible);
    f.ads().Hide_Rect_BannerAd();
    EXPECT_FALSE(rect.visible);
    // A direct request releases the view it replaces.
    f.ads().RequestRect_BannerAd();
    EXPECT_TRUE(rect.destroyed);
    EXPECT_EQ(f.bannersOf("unit/rect"), 2);
}

}  // namespace
}  // namespace orv::testing
