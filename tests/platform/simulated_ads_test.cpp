// The simulated ad network: outcomes and latency on the virtual clock, its own random draws,
// full-screen placeholders with their close control, rewards only at the end, banners on screen,
// and its settings record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/reachability.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/simulated_ads.h"
#include "platform/ui_pointer.h"
#include "support/test_world.h"

namespace orv::testing {
namespace {

// Drives the simulated ad network inside a test world, moving its clock with frame and runFor and
// checking what has happened by then. The settings made here leave nothing to chance, and a test
// changes just the values it is about. NetworkFixture installs the network and has helpers that
// load an ad and wait out the latency; the test then shows the ad, taps it through the pointer,
// and looks at its events and at the views on screen. Answers arrive as time passes, so the world
// must run before they are read. The last tests load the settings from JSON files in a temporary
// folder.
AdNetworkSettings certain() {
    AdNetworkSettings s;
    s.fillRate = 1;
    s.errorRate = 0;
    // Equal bounds leave no spread, so an answer takes one second. The checks just before and
    // after that moment, and the 1.1-second wait of the fixture's helpers, depend on it.
    s.loadLatencyMin = s.loadLatencyMax = 1;
    s.closableAfter = 5;
    // The reward is due ten seconds after the close control at 5, which leaves time to close a
    // rewarded ad early and see that it pays nothing.
    s.rewardedLength = 15;
    return s;
}

// The seed is fixed at 99, so the network's random draws repeat from run to run.
struct NetworkFixture {
    explicit NetworkFixture(AdNetworkSettings settings = certain(), bool autoClose = false)
        : net(SimulatedAdNetwork::install(tw.world, std::move(settings), 99, autoClose)) {
        tw.frame();
    }
    // Members are built in the order they are declared: the network is installed into tw and the
    // pointer is bound to it, so both must stay below tw.
    ReachabilityOverride reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
    TestWorld tw;
    SimulatedAdNetwork& net;
    UIPointer pointer{tw.world};

    // Null if the load failed. The callback writes to the local variable out by reference, so it
    // must have run before this returns: settings with a latency above 1.1 seconds would leave it
    // writing to a variable that is gone.
    std::shared_ptr<InterstitialAd> interstitial() {
        std::shared_ptr<InterstitialAd> out;
        net.loadInterstitialAd("unit/i", {},
                               [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) { out = ad; });
        tw.runFor(1.1);
        return out;
    }
    std::shared_ptr<RewardedAd> rewarded() {
        std::shared_ptr<RewardedAd> out;
        net.loadRewardedAd("unit/r", {}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { out = ad; });
        tw.runFor(1.1);
        return out;
    }
    // Aims at the middle of the object's rectangle without asking whether the object is active, so
    // a test can also tap where a hidden control will appear. The object must have a UIRect.
    void tap(GameObject& obj) { pointer.tap(obj.getComponent<UIRect>()->center); }
    // Null when no full-screen ad is up. The control is found while it is still inactive too, so
    // test activeSelf to learn whether it can be used.
    [[nodiscard]] GameObject* closeControl() const {
        GameObject* view = net.fullScreenView();
        return view ? view->find("Close") : nullptr;
    }
};

struct OutcomeCase {
    const char* name;
    float fillRate;
    float errorRate;
    NetworkReachability reachability;
    const char* unitId;
    const char* error;  // none: an ad
};

class AdNetworkOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(AdNetworkOutcome, ArrivesAfterTheLatencyWithTheRightAnswer) {
    const auto& c = GetParam();
    AdNetworkSettings s = certain();
    s.fillRate = c.fillRate;
    s.errorRate = c.errorRate;
    NetworkFixture f(s);
    // Replaces the fixture's connected state before the request is made, so the Offline case is
    // offline for the whole load.
    f.reachability.set(c.reachability);
    int calls = 0;
    std::shared_ptr<AppOpenAd> got;
    std::optional<AdError> error;
    f.net.loadAppOpenAd(c.unitId, {}, [&](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> e) {
        ++calls;
        got = ad;
        error = e;
    });
    // Stops at 0.95 seconds, short of the one-second latency; the next 0.1 passes it. Errors have
    // to wait as long as ads do, even for an empty unit id, and the count of 1 rules out a second
    // callback.
    f.tw.runFor(0.95);
    EXPECT_EQ(calls, 0);
    f.tw.runFor(0.1);
    ASSERT_EQ(calls, 1);
    if (c.error) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->GetMessage(), c.error);
        EXPECT_FALSE(got);
    } else {
        EXPECT_FALSE(error);
        ASSERT_TRUE(got);
        EXPECT_TRUE(got->canShowAd());
    }
}

constexpr auto kLan = NetworkReachability::ReachableViaLocalAreaNetwork;
// Apart from NoFill, the failing rows have a fill rate of 1, so their error comes from the one
// thing they change. ServerError shows that an error rate of 1 wins over a certain fill.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdNetworkOutcome,
    ::testing::Values(OutcomeCase{"Filled", 1, 0, kLan, "unit/a", nullptr},
                      OutcomeCase{"NoFill", 0, 0, kLan, "unit/a", "No fill: the network has no ad for this request."},
                      OutcomeCase{"ServerError", 1, 1, kLan, "unit/a", "Network error: the ad server did not answer."},
                      OutcomeCase{"Offline", 1, 0, NetworkReachability::NotReachable, "unit/a",
                                  "Network error: there is no internet connection."},
                      OutcomeCase{"NoUnitId", 1, 0, kLan, "", "Invalid request: the ad unit id is empty."}),
    [](const auto& info) { return std::string(info.param.name); });

// The answers to 24 loads at a fill rate of one half, and the game's next random number after them.
std::pair<std::string, float> drawsOf(std::uint32_t seed) {
    AdNetworkSettings s = certain();
    s.fillRate = 0.5f;
    // The spread lets a later request be answered before an earlier one. Answers are appended as
    // they arrive, so the string records their order as well as their outcome.
    s.loadLatencyMin = 0.2f;
    s.loadLatencyMax = 3;
    ReachabilityOverride up(kLan);
    TestWorld tw;
    auto& net = SimulatedAdNetwork::install(tw.world, s, seed);
    std::string answers;
    for (int i = 0; i < 24; ++i)
        net.loadInterstitialAd("unit/i", {}, [&, i](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) {
            answers += std::to_string(i) + (ad ? "+" : "-");
        });
    // Past the longest latency of 3 seconds, so the callbacks have run while answers, which they
    // hold by reference, still exists.
    tw.runFor(3.1);
    // Drawn after the loads: if the network had used the game's generator, this number would
    // differ from the one a world without ads gives.
    return {answers, Random::value()};
}

TEST(AdNetworkDraws, ASeedReplaysTheAnswersAndTheGameRandomIsUntouched) {
    auto [answers, gameRandom] = drawsOf(7);
    EXPECT_EQ(drawsOf(7).first, answers);
    EXPECT_NE(drawsOf(8).first, answers);
    // With a fill rate of one half, both outcomes must turn up among the 24 answers; otherwise the
    // seeds would be compared on arrival order alone.
    EXPECT_NE(answers.find('+'), std::string::npos);
    EXPECT_NE(answers.find('-'), std::string::npos);
    TestWorld alone;  // the same world seed without any ads
    EXPECT_EQ(Random::value(), gameRandom);
}

// ---- full-screen ads ----

TEST(AdNetworkFullScreen, StaysUntilItsCloseControlAppearsThenClosesOnATap) {
    NetworkFixture f;
    auto ad = f.interstitial();
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    ad->events.opened = [&] { events.push_back("opened"); };
    ad->events.impression = [&] { events.push_back("impression"); };
    ad->events.paid = [&](const AdValue& v) {
        events.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode);
    };
    ad->events.closed = [&] { events.push_back("closed"); };
    ad->show();
    f.tw.frame();
    // The order matters here as well as the content. certain() sets neither the amount nor the
    // currency, so both come from the network's own defaults.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 1500 USD"}));
    ASSERT_TRUE(f.net.fullScreenView());
    EXPECT_FALSE(ad->canShowAd());
    GameObject* close = f.closeControl();
    ASSERT_TRUE(close);
    EXPECT_FALSE(close->activeSelf());
    // One frame and 4.8 seconds after the show, the ad is still short of the 5 seconds it must
    // stay. The 0.3 seconds further down take it past them.
    f.tw.runFor(4.8);
    f.tap(*close);  // not there yet
    f.tw.frame();
    EXPECT_TRUE(f.net.fullScreenView());
    f.tw.runFor(0.3);
    EXPECT_TRUE(close->activeSelf());
    f.tap(*close);
    f.tw.frame();
    EXPECT_FALSE(f.net.fullScreenView());
    EXPECT_EQ(events.back(), "closed");
    // Shown once: a second show is ignored.
    ad->show();
    f.tw.frame();
    EXPECT_FALSE(f.net.fullScreenView());
}

TEST(AdNetworkFullScreen, ASecondAdWhileOneIsOnScreenFailsToShow) {
    NetworkFixture f;
    auto first = f.interstitial();
    auto second = f.interstitial();
    std::string failure;
    second->events.failedToShow = [&](const AdError& e) { failure = e.GetMessage(); };
    first->show();
    second->show();
    f.tw.frame();
    EXPECT_EQ(failure, "Another full-screen ad is already showing.");
    // A refused show does not use the ad up: it can still be shown later, unlike the first ad,
    // which is spent once it opens.
    EXPECT_TRUE(second->canShowAd());
}

TEST(AdNetworkFullScreen, TheScreenUnderTheAdTakesNoTouch) {
    NetworkFixture f;
    auto ad = f.interstitial();
    ad->show();
    f.tw.frame();
    // Pressed and not released, in the middle of the 720 × 1280 screen, so the pointer is still
    // down when the input is asked what lies under it.
    f.pointer.down({360, 640});
    EXPECT_TRUE(f.tw.world.input().isPointerOverUI());
}

TEST(AdNetworkRewarded, RewardsOnlyAnAdWatchedToTheEnd) {
    NetworkFixture f;
    std::vector<Reward> rewards;
    auto early = f.rewarded();
    early->show([&](const Reward& r) { rewards.push_back(r); });
    f.tw.runFor(5.1);
    ASSERT_TRUE(f.closeControl()->activeSelf());
    f.tap(*f.closeControl());
    // Together with the 5.1 seconds before the tap this passes the 15-second length, so a reward
    // timer that outlived the closed ad would show up here.
    f.tw.runFor(20);
    EXPECT_TRUE(rewards.empty());

    auto watched = f.rewarded();
    watched->show([&](const Reward& r) { rewards.push_back(r); });
    f.tw.runFor(14.9);
    EXPECT_TRUE(rewards.empty());
    // 14.9 + 0.2 = 15.1 seconds, just past the ad's length. The list was still empty after the
    // first ad, so the single entry belongs to this one.
    f.tw.runFor(0.2);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].type, "coins");
    EXPECT_EQ(rewards[0].amount, 10);
    EXPECT_TRUE(f.net.fullScreenView());  // the player still closes it
}

TEST(AdNetworkAutoClose, ClosesEachAdOnceItCanAndARewardedOneAfterItsReward) {
    NetworkFixture f(certain(), true);
    auto ad = f.interstitial();
    bool closed = false;
    ad->events.closed = [&] { closed = true; };
    ad->show();
    f.tw.runFor(4.9);
    EXPECT_TRUE(f.net.fullScreenView());
    f.tw.runFor(0.2);
    EXPECT_FALSE(f.net.fullScreenView());
    // The view is gone first; the closed event is looked for after one more frame.
    f.tw.frame();
    EXPECT_TRUE(closed);

    int rewards = 0;
    auto rewarded = f.rewarded();
    rewarded->show([&](const Reward&) { ++rewards; });
    // A player could close this ad from 5 seconds on, but automatic closing holds back until the
    // reward: the ad is still up at 14.9 seconds and gone at 15.1, with one reward paid.
    f.tw.runFor(14.9);
    EXPECT_TRUE(f.net.fullScreenView());
    f.tw.runFor(0.2);
    EXPECT_FALSE(f.net.fullScreenView());
    EXPECT_EQ(rewards, 1);
}

// ---- banners ----

TEST(AdNetworkBanner, IsDisplayedWhereItBelongsOnceLoadedAndFollowsShowHideAndRelease) {
    NetworkFixture f;
    auto banner = f.net.createBannerView("unit/b", AdSize::banner(), AdPosition::Bottom);
    std::vector<std::string> events;
    banner->loaded = [&] { events.push_back("loaded"); };
    banner->events.impression = [&] { events.push_back("impression"); };
    banner->events.clicked = [&] { events.push_back("clicked"); };
    banner->events.opened = [&] { events.push_back("opened"); };
    banner->events.closed = [&] { events.push_back("closed"); };
    banner->show();  // nothing to show before it has loaded
    EXPECT_TRUE(f.net.displayedBanners().empty());
    banner->loadAd({});
    f.tw.runFor(1.1);
    auto shown = f.net.displayedBanners();
    ASSERT_EQ(shown.size(), 1u);
    const UIRect& rect = *shown[0]->getComponent<UIRect>();
    // A standard banner is 320 × 50 units and is drawn at twice that. Half of its height, 50, is
    // then the distance of its centre from the bottom edge, where y is 0.
    EXPECT_EQ(rect.size.x, 640);
    EXPECT_EQ(rect.size.y, 100);
    EXPECT_EQ(rect.center.x, 360);
    EXPECT_EQ(rect.center.y, 50);  // the bottom of the 720 × 1280 screen
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression"}));

    // Inside the banner, which reaches from x = 40 to 680, and away from its centre. One click
    // gives clicked, opened and closed within a single frame.
    f.pointer.tap({200, 50});
    f.tw.frame();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "clicked", "opened", "closed"}));
    // Closing a banner just takes it off the screen; the show that follows brings it back without
    // a new load.
    f.tap(*shown[0]->find("Close"));
    EXPECT_TRUE(f.net.displayedBanners().empty());
    banner->show();
    EXPECT_EQ(f.net.displayedBanners().size(), 1u);
    banner->hide();
    EXPECT_TRUE(f.net.displayedBanners().empty());
    banner->show();
    // Destroying is final: the object has left the world by the next frame, and a later show or
    // load is ignored, even after the latency has passed.
    banner->destroy();
    f.tw.frame();
    EXPECT_TRUE(f.net.displayedBanners().empty());
    EXPECT_EQ(f.tw.world.findActive("Banner unit/b"), nullptr);
    banner->show();
    banner->loadAd({});
    f.tw.runFor(1.1);
    EXPECT_TRUE(f.net.displayedBanners().empty());
}

TEST(AdNetworkBanner, AMediumRectangleAtTheTop) {
    NetworkFixture f;
    auto banner = f.net.createBannerView("unit/m", AdSize::mediumRectangle(), AdPosition::Top);
    // There is no call to show in this test: a banner goes on screen by itself once it has loaded.
    banner->loadAd({});
    f.tw.runFor(1.1);
    ASSERT_EQ(f.net.displayedBanners().size(), 1u);
    const UIRect& rect = *f.net.displayedBanners()[0]->getComponent<UIRect>();
    EXPECT_EQ(rect.size.x, 600);
    // A medium rectangle of 300 × 250 is doubled to 600 × 500, so its centre lies half of 500
    // below the top edge at y = 1280.
    EXPECT_EQ(rect.center.y, 1280 - 250);
}

// ---- the settings record ----

struct RecordCase {
    const char* name;
    const char* json;
    const char* field;  // named by the error; none: the record loads
};

class AdNetworkRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(AdNetworkRecord, RefusesValuesOutOfRangeNamingTheField) {
    const auto& c = GetParam();
    namespace fs = std::filesystem;
    // The case name is part of the path as well as the process id, so cases running at the same
    // time do not share a record.
    const fs::path root = fs::temp_directory_path() / ("orvanta-adnet-" + std::to_string(::getpid()) + c.name);
    fs::create_directories(root / "Scriptable");
    std::ofstream(root / "Scriptable" / "AdNetwork.json") << c.json;
    Resources resources(root);
    if (!c.field) {
        AdNetworkSettings s = AdNetworkSettings::load(resources);
        EXPECT_EQ(s.fillRate, 0.25f);
        EXPECT_EQ(s.closableAfter, 5);  // a missing key keeps its default
    } else {
        try {
            (void)AdNetworkSettings::load(resources);
            // Reached when the load did not throw, which means that a bad value was accepted.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("Scriptable/AdNetwork.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
    // The checks above are EXPECTs, which carry on after a failure, so the folder is removed then
    // too. An ASSERT would return before this line.
    fs::remove_all(root);
}

// In LatencyBackwards the values 2 and 1 are wrong just as a pair, and the error is expected under
// the upper bound.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdNetworkRecord,
    ::testing::Values(RecordCase{"Good", R"({"fillRate": 0.25})", nullptr},
                      RecordCase{"FillAboveOne", R"({"fillRate": 1.5})", "fillRate"},
                      RecordCase{"NegativeErrorRate", R"({"errorRate": -0.1})", "errorRate"},
                      RecordCase{"LatencyBackwards", R"({"loadLatencyMin": 2, "loadLatencyMax": 1})", "loadLatencyMax"},
                      RecordCase{"CloseNotANumber", R"({"closableAfter": "soon"})", "closableAfter"},
                      RecordCase{"NegativePaid", R"({"paidValue": -1})", "paidValue"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orv::testing
