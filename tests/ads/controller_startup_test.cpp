// The ad controller's creation, start-up, first-install bonus, ad gate, app-open ad and inspector.
#include <gtest/gtest.h>

#include <climits>

#include "ads_fixture.h"
#include "play/preference_keys.h"

namespace orv::testing {
namespace {

using Lines = std::vector<std::string>;

// The fixture has run just one frame and the SDK has not yet reported its initialisation, so these
// lines also prove that the requests do not wait for it.
TEST(AdStartUp, RequestsEverythingInOrderAndLogsEachStep) {
    AdsFixture f;
    // The order is part of the contract. The left banner, the rewarded ad and the interstitial log
    // a word of their gated request first; the second "Requesting Banner ad." has none, as it is
    // the rectangle's ungated one.
    EXPECT_EQ(f.take(), (Lines{
                            "info: Requesting App Open ad.",
                            "error: Left_Request_Banner1",
                            "info: Requesting Banner ad.",
                            "info: Requesting Banner ad.",
                            "error: Request_rewardedAd",
                            "info: Requesting Rewarded ad.",
                            "error: Request_Interstitials1",
                            "info: Requesting Interstitial ad.",
                            "info: Firebase Initialized",
                            "info: Analytics event App_First_Install at 2026-12-23T12:00:00Z",
                        }));
    EXPECT_TRUE(f.sdk.mainThreadEvents);
    EXPECT_EQ(f.sdk.initializations, 1);
    EXPECT_EQ(f.sdk.lastUnitId(AdFormat::AppOpen), "unit/app-open");
    EXPECT_EQ(f.sdk.lastUnitId(AdFormat::Rewarded), "unit/rewarded");
    EXPECT_EQ(f.sdk.lastUnitId(AdFormat::Interstitial), "unit/interstitial");
    // This format is loaded on request only, which is why its show finds nothing after a plain
    // start.
    EXPECT_EQ(f.sdk.loads(AdFormat::RewardedInterstitial), 0);
    // An assertion, not an expectation, since the lines below index the list and would read past
    // its end if a banner were missing.
    ASSERT_EQ(f.sdk.banners.size(), 2u);
    EXPECT_EQ(f.sdk.banners[0]->unitId, "unit/left");
    EXPECT_EQ(f.sdk.banners[0]->size, AdSize::banner());
    EXPECT_EQ(f.sdk.banners[0]->position, AdPosition::BottomLeft);
    EXPECT_EQ(f.sdk.banners[1]->unitId, "unit/rect");
    EXPECT_EQ(f.sdk.banners[1]->size, AdSize::mediumRectangle());
    EXPECT_EQ(f.sdk.banners[1]->position, AdPosition::Top);
    EXPECT_EQ(f.sdk.banners[0]->loadRequests, 1);

    // The initialisation reports back whenever the SDK is done, whatever its status.
    f.sdk.completeInitialization();
    EXPECT_EQ(f.take(), Lines{"info: Initialization complete."});
}

// One stored state and what start-up makes of it. An empty storedFlag means that the key is
// absent, and eventLogged also stands for the bonus being granted. A row with eventLogged false
// must have a storedFlag, because the test then reads it.
struct FirstInstallCase {
    const char* name;
    std::optional<int> storedFlag;
    int storedBalance;
    int balanceAfter;
    bool eventLogged;
};

class FirstInstall : public ::testing::TestWithParam<FirstInstallCase> {};

// The preferences are written before the controller is created, since the bonus is decided in the
// first frame, which the fixture runs before the test body goes on.
TEST_P(FirstInstall, AddsTheBonusOnlyOnAFreshInstall) {
    const auto& c = GetParam();
    AdsFixture f([&](AdsFixture&) {
        if (c.storedFlag) pref::FirstTimeUser.set(*c.storedFlag);
        pref::Gems.set(c.storedBalance);
    });
    EXPECT_EQ(pref::Gems.get(), c.balanceAfter);
    // Only the chosen branch is evaluated, so the row with no stored flag, which expects the
    // event, never reads the empty optional.
    EXPECT_EQ(pref::FirstTimeUser.get(), c.eventLogged ? 1 : *c.storedFlag);
    EXPECT_EQ(f.analytics.events().size(), c.eventLogged ? 1u : 0u);
    if (c.eventLogged) EXPECT_EQ(f.analytics.events()[0].name, "App_First_Install");
    // The bonus and the flag are in the store, not only held.
    if (c.eventLogged) EXPECT_FALSE(f.tw.world.prefs().hasUnsavedChanges());
}

// Only an absent flag or 0 counts as a fresh install; -3 does not. The bonus is 10000, so 250
// becomes 10250, and INT_MAX - 5 is held at INT_MAX instead of overflowing.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstInstall,
    ::testing::Values(FirstInstallCase{"Absent", std::nullopt, 0, 10000, true},
                      FirstInstallCase{"Zero", 0, 250, 10250, true}, FirstInstallCase{"One", 1, 250, 250, false},
                      FirstInstallCase{"AnyOtherValue", -3, 250, 250, false},
                      FirstInstallCase{"NearTheLargestBalance", std::nullopt, INT_MAX - 5, INT_MAX, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdController, ASecondOneReplacesTheFirstAndGrantsNoSecondBonus) {
    AdsFixture f;
    auto* first = &f.ads();
    // Any stored value will do: creating a controller must remove the key, and the check below
    // runs before the next frame to show that creation itself does it.
    pref::AdsFirstCall.set(4);
    f.log.clear();
    auto& second = createAdController(testUnits());
    // The instance pointer moves at creation, so code that asks for the controller gets the new
    // one even before its start-up has run.
    EXPECT_EQ(GoogleAdMobController_Single::instance, &second);
    EXPECT_FALSE(pref::AdsFirstCall.has());
    // Runs the new controller's start-up; the checks on the first one's removal hold only once
    // this frame is over.
    f.tw.frame();
    // The first controller's component is gone; its object stays.
    EXPECT_EQ(f.tw.world.findObjectsOfType<GoogleAdMobController_Single>(),
              std::vector<GoogleAdMobController_Single*>{&second});
    (void)first;
    // Both controllers' objects sit under the persistent root, hence two children although one
    // component is left.
    EXPECT_EQ(f.tw.world.persistentRoot().childCount(), 2);
    // The whole start-up runs again, but the first-install step finds it done.
    const Lines lines = f.take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "info: Requesting App Open ad.");
    EXPECT_EQ(lines.back(), "info: Firebase Initialized");
    // The fixture's own start granted 10000 to an empty balance; a second grant would show 20000.
    EXPECT_EQ(pref::Gems.get(), 10000);
    EXPECT_EQ(f.analytics.events().size(), 1u);
    // One load from each controller. The first one's is still pending, and completions are served
    // oldest first, so the next success answers the replaced controller.
    EXPECT_EQ(f.sdk.loads(AdFormat::AppOpen), 2);
    // Only the live controller answers the ads' events: the first one's app-open load lands nowhere.
    f.sdk.succeed(AdFormat::AppOpen);
    EXPECT_TRUE(f.lines().empty());
    // The live controller's own load is still waiting, so its field must be empty.
    EXPECT_FALSE(second.appOpenAd);
}

// Two scene loads in a row would take away a controller that belonged to a scene, and its timer
// with it. The hidden banner coming back proves that the timer still runs.
TEST(AdController, SurvivesSceneLoadsWithItsTimer) {
    AdsFixture f;
    f.tw.world.registerScene("next", [](Scene&) { GameObject::create("Thing"); });
    auto* controller = &f.ads();
    f.tw.world.loadScene("next");
    f.tw.frame();
    f.tw.world.loadScene("next");
    f.tw.frame();
    EXPECT_EQ(GoogleAdMobController_Single::instance, controller);
    f.banner("unit/left").loaded();
    f.ads().Left_HideBanner();
    // Passes the first tick at 20 s, the only thing here that could show the banner again.
    f.tw.runFor(20.1);
    EXPECT_TRUE(f.banner("unit/left").visible);
    EXPECT_EQ(f.sdk.loads(AdFormat::AppOpen), 1);  // no second start-up
}

// ---- the ad gate ----

struct GateCase {
    const char* name;
    NetworkReachability network;
    // Zero here and in removeAds means that the key is left unwritten, not that 0 is stored.
    int noads;
    int removeAds;
    bool gateOpen;
    // Kept apart from gateOpen because the rewarded show ignores "NoAds": with that flag at 1 the
    // gate is closed and this is still true.
    bool rewardedShowAllowed;
};

class AdGate : public ::testing::TestWithParam<GateCase> {};

// Start-up runs with the gate open, and the row's state is applied afterwards. Every row thus
// begins with the same ads and banners, and a difference comes from the operation under test, not
// from what start-up was allowed to load.
TEST_P(AdGate, DecidesTheGatedOperationsAndLeavesTheOthersAlone) {
    const auto& c = GetParam();
    AdsFixture f;
    // Loaded while the gate is open, so that a closed gate has a showable ad to hold back.
    FakeAd& interstitial = f.sdk.succeed(AdFormat::Interstitial);
    f.log.clear();
    f.network.set(c.network);
    if (c.noads) pref::NoAds.set(c.noads);
    if (c.removeAds) pref::RemoveAds.set(c.removeAds);
    EXPECT_EQ(f.ads().adGateOpen(), c.gateOpen);

    f.ads().ShowInterstitialAd();
    EXPECT_EQ(interstitial.presented, c.gateOpen ? 1 : 0);
    // With the gate closed the show does not even log that it was refused.
    EXPECT_TRUE(f.lines().empty());  // a shown ad, or nothing at all

    f.ads().Right_ShowBannerAd();
    EXPECT_EQ(f.bannersOf("unit/right"), c.gateOpen ? 1 : 0);
    f.log.clear();

    // The rewarded show asks for the network and "RemoveAds" only.
    f.ads().ShowRewardedAd();
    // The start-up load of the rewarded ad has not completed, so an allowed show finds none and
    // asks for another. A refused show stays silent.
    EXPECT_EQ(f.take(), c.rewardedShowAllowed ? (Lines{"error: Rewarded ad is not ready yet.",
                                                       "error: Request_rewardedAd", "info: Requesting Rewarded ad."})
                                              : Lines{});

    // The medium rectangle, the rewarded interstitial and the app-open ad have no gate.
    f.ads().RequestRect_BannerAd();
    f.ads().ShowRewardedInterstitialAd();
    f.ads().RequestAndLoadAppOpenAd();
    // The same three lines are expected in every row, even without a network: these operations ask
    // neither for the network nor for the flags.
    EXPECT_EQ(f.take(), (Lines{"info: Requesting Banner ad.", "info: Rewarded interstitial ad is not ready yet.",
                               "info: Requesting App Open ad."}));

    // Asking for the next interstitial, with none left to show, is gated too.
    if (f.ads().interstitialAd) f.ads().interstitialAd->destroy();
    // Counted as a difference because start-up has already loaded one. The ad is destroyed first
    // since a closed gate leaves it unshown, and a showable ad could be the reason for a missing
    // load instead of the gate.
    const int loads = f.sdk.loads(AdFormat::Interstitial);
    f.ads().Request_Interstitials();
    EXPECT_EQ(f.sdk.loads(AdFormat::Interstitial) - loads, c.gateOpen ? 1 : 0);
}

constexpr auto kLan = NetworkReachability::ReachableViaLocalAreaNetwork;
constexpr auto kCarrier = NetworkReachability::ReachableViaCarrierDataNetwork;
constexpr auto kNone = NetworkReachability::NotReachable;

// Each flag closes the gate only at exactly 1: the rows that store 2 behave like those with no
// flag. Either kind of network opens it.
INSTANTIATE_TEST_SUITE_P(Cases, AdGate,
                         ::testing::Values(GateCase{"LocalNetwork", kLan, 0, 0, true, true},
                                           GateCase{"CarrierData", kCarrier, 0, 0, true, true},
                                           GateCase{"NoNetwork", kNone, 0, 0, false, false},
                                           GateCase{"NoAds", kLan, 1, 0, false, true},
                                           GateCase{"RemoveAds", kLan, 0, 1, false, false},
                                           GateCase{"NoAdsTwo", kLan, 2, 0, true, true},
                                           GateCase{"RemoveAdsTwo", kLan, 0, 2, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the app-open ad ----

struct AppOpenShowCase {
    const char* name;
    // Seconds from the moment the load succeeded, not from the request.
    double secondsAfterLoad;
    // Empty when the row leaves the network and the flags alone.
    std::function<void(AdsFixture&)> closeTheGate;
    bool shown;
};

class AppOpenShow : public ::testing::TestWithParam<AppOpenShowCase> {};

TEST_P(AppOpenShow, ShowsUntilFourHoursAfterItsLoadWhateverTheGate) {
    const auto& c = GetParam();
    AdsFixture f;
    // Separates the request from the completion. Were the age counted from the request, the row at
    // 14399 s would be 14402 s old and already expired.
    f.tw.world.step(3);  // the load takes a while
    FakeAd& ad = f.sdk.succeed(AdFormat::AppOpen);
    if (c.secondsAfterLoad > 0) f.tw.world.step(c.secondsAfterLoad);
    if (c.closeTheGate) c.closeTheGate(f);
    // The query and the show must agree: the show presents the ad exactly when the query says that
    // it is available.
    EXPECT_EQ(f.ads().IsAppOpenAdAvailable(), c.shown);
    f.ads().ShowAppOpenAd();
    EXPECT_EQ(ad.presented, c.shown ? 1 : 0);
    EXPECT_EQ(ad.showRequests, c.shown ? 1 : 0);
    // Expiry is by time alone: nothing releases the ad and nothing loads a fresh one.
    EXPECT_FALSE(ad.destroyed);
    EXPECT_EQ(f.sdk.loads(AdFormat::AppOpen), 1);
}

// Four hours are 14400 s and the limit itself is already too late: 14399 s still shows, 14400 s
// does not. The last three rows close the ad gate at 60 s and expect a show all the same.
INSTANTIATE_TEST_SUITE_P(Cases, AppOpenShow,
                         ::testing::Values(AppOpenShowCase{"RightAway", 0, {}, true},
                                           AppOpenShowCase{"ASecondBeforeExpiry", 4 * 3600 - 1, {}, true},
                                           AppOpenShowCase{"AtExpiry", 4 * 3600, {}, false},
                                           AppOpenShowCase{"LongAfter", 9 * 3600, {}, false},
                                           AppOpenShowCase{"NoAds", 60, [](AdsFixture&) { pref::NoAds.set(1); }, true},
                                           AppOpenShowCase{"RemoveAds", 60, [](AdsFixture&) { pref::RemoveAds.set(1); },
                                                           true},
                                           AppOpenShowCase{"NoNetwork", 60, [](AdsFixture& f) { f.offline(); }, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppOpenAd, ShownOnceAndNeverBeforeItHasLoaded) {
    AdsFixture f;
    f.ads().ShowAppOpenAd();
    FakeAd& ad = f.sdk.succeed(AdFormat::AppOpen);
    // Gives a show that had been put off until the load time to happen, so the zero below means
    // that the early call was dropped.
    f.tw.runFor(1);
    // The early show did nothing and nothing tried again.
    EXPECT_EQ(ad.showRequests, 0);
    f.ads().ShowAppOpenAd();
    f.ads().ShowAppOpenAd();
    EXPECT_EQ(ad.presented, 1);
    // A shown ad is used up, so it no longer counts as available although it has not expired.
    EXPECT_FALSE(f.ads().IsAppOpenAdAvailable());
    // A new request releases the held ad first.
    f.ads().RequestAndLoadAppOpenAd();
    EXPECT_TRUE(ad.destroyed);
    // The field is emptied at the request, unlike the interstitial's, which keeps the released ad
    // until the next load succeeds.
    EXPECT_FALSE(f.ads().appOpenAd);
}

// One way for the pending start-up load to end, and the single line it must write.
struct LoadOutcomeCase {
    const char* name;
    std::function<void(FakeMobileAds&)> complete;
    const char* line;
};

class AppOpenLoad : public ::testing::TestWithParam<LoadOutcomeCase> {};

TEST_P(AppOpenLoad, LogsHowTheLoadEndedAndNeverRetries) {
    AdsFixture f;
    f.log.clear();
    GetParam().complete(f.sdk);
    EXPECT_EQ(f.take(), Lines{GetParam().line});
    // Runs past the banner timer's ticks at 20, 80 and 140 s, so neither time nor that timer
    // starts another load.
    f.tw.runFor(200);
    EXPECT_EQ(f.sdk.loads(AdFormat::AppOpen), 1);
}

// The SDK can report an error, or give neither an error nor an ad; the two failures have different
// lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppOpenLoad,
    ::testing::Values(LoadOutcomeCase{"Error", [](FakeMobileAds& s) { s.fail(AdFormat::AppOpen, "No fill."); },
                                      "info: App open ad failed to load with error: No fill."},
                      LoadOutcomeCase{"NoAd", [](FakeMobileAds& s) { s.returnNothing(AdFormat::AppOpen); },
                                      "info: App open ad failed to load."},
                      LoadOutcomeCase{"Loaded", [](FakeMobileAds& s) { s.succeed(AdFormat::AppOpen); },
                                      "info: App Open ad loaded. Please background the app and return."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppOpenAd, EventsLogAndRaiseTheNotifications) {
    AdsFixture f;
    int opening = 0, closing = 0;
    f.ads().OnAdOpeningEvent.listeners.push_back([&] { ++opening; });
    f.ads().OnAdClosedEvent.listeners.push_back([&] { ++closing; });
    FakeAd& ad = f.sdk.succeed(AdFormat::AppOpen);
    f.log.clear();
    ad.opened();
    ad.impression();
    ad.clicked();
    ad.paid(2750, "EUR");
    // The left banner already exists, so closing the ad creates no second one.
    ad.closed();
    // Closing also makes the gated request for the left banner, but the filled slot stops it
    // before it logs, so the closing line stands alone at the end.
    EXPECT_EQ(f.take(), (Lines{"info: App open ad opened.", "info: App open ad recorded an impression.",
                               "info: App open ad recorded a click.",
                               "info: App open ad received a paid event. (currency: EUR, value: 2750",
                               "info: App open ad closed."}));
    // Impressions, clicks and payments only log; opening and closing raise one notification each.
    EXPECT_EQ(opening, 1);
    EXPECT_EQ(closing, 1);
    EXPECT_EQ(f.bannersOf("unit/left"), 1);
}

// Starting offline keeps the left slot empty, so a request made by the ad's end becomes visible as
// a new banner. Closing is tried without the network and a failed show with it.
TEST(AppOpenAd, CloseOrFailedShowRequestsTheLeftBannerThroughTheGate) {
    AdsFixture f([](AdsFixture& fx) { fx.offline(); });
    EXPECT_EQ(f.bannersOf("unit/left"), 0);
    FakeAd& ad = f.sdk.succeed(AdFormat::AppOpen);
    ad.closed();
    EXPECT_EQ(f.bannersOf("unit/left"), 0);  // still no network
    f.network.set(kLan);
    f.log.clear();
    ad.failedToShow("The ad was already used.");
    // The banner is requested before the failure is logged, so the request's lines come first.
    EXPECT_EQ(f.take(), (Lines{"error: Left_Request_Banner1", "info: Requesting Banner ad.",
                               "info: App open ad failed to show with error: The ad was already used."}));
    EXPECT_EQ(f.bannersOf("unit/left"), 1);
}

// ---- the inspector ----

TEST(AdInspector, ReportsHowItOpened) {
    AdsFixture f;
    f.log.clear();
    // The opening line is written at the call and the result only when the SDK answers, so the log
    // is taken between the two.
    f.ads().OpenAdInspector();
    EXPECT_EQ(f.take(), Lines{"info: Opening Ad inspector."});
    f.sdk.answerInspector(AdError{"Inspector is busy."});
    EXPECT_EQ(f.take(), Lines{"info: Ad inspector failed to open with error: Inspector is busy."});
    f.ads().OpenAdInspector();
    // No error means success; the second call also shows that a failed attempt does not block the
    // next.
    f.sdk.answerInspector(std::nullopt);
    EXPECT_EQ(f.take(), (Lines{"info: Opening Ad inspector.", "info: Ad inspector opened successfully."}));
}

}  // namespace
}  // namespace orv::testing
