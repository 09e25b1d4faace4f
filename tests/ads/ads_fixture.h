// A world with the ad controller on the scriptable SDK: the network reachable (the test may
// switch it), analytics in memory with a fixed clock, and the log captured from before the
// controller is created. The first frame has run, so the start-up is done.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/ads_startup.h"
#include "ads/google_admob_controller_single.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/reachability.h"
#include "support/fake_ads.h"
#include "support/test_world.h"

namespace orv::testing {

// The unit ids and positions of the fixture's controller.
inline AdUnitsRecord testUnits() {
    AdUnitsRecord u;
    u.appOpenAd_ID = "unit/app-open";
    u.Left_bannerAd_ID = "unit/left";
    u.Right_bannerAd_ID = "unit/right";
    u.rectBannerAd_ID = "unit/rect";
    u.interstitialAd_ID = "unit/interstitial";
    u._rewarded_VideoAd_ID = "unit/rewarded";
    u._rewarded_interstitialAd_ID = "unit/rewarded-interstitial";
    u.Left_BannerPosition = AdPosition::BottomLeft;
    u.Right_BannerPosition = AdPosition::TopRight;
    return u;
}

struct AdsFixture {
    // `before` runs on the fresh world before the controller is created (stored preferences,
    // the network's state).
    explicit AdsFixture(const std::function<void(AdsFixture&)>& before = {}) {
        analytics.now = [] { return std::string("2026-12-23T12:00:00Z"); };
        if (before) before(*this);
        createAdController(testUnits());
        tw.frame();
    }

    ReachabilityOverride network{NetworkReachability::ReachableViaLocalAreaNetwork};
    FakeMobileAds sdk;
    FileAnalytics analytics;
    LogCapture log;
    TestWorld tw;

    [[nodiscard]] GoogleAdMobController_Single& ads() const { return *GoogleAdMobController_Single::instance; }
    void offline() { network.set(NetworkReachability::NotReachable); }

    // The captured lines as "info: …" and "error: …", and a fresh start for the next ones.
    [[nodiscard]] std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const LogLine& l : log.lines()) out.push_back((l.level == LogLevel::Info ? "info: " : "error: ") + l.text);
        return out;
    }
    std::vector<std::string> take() {
        auto out = lines();
        log.clear();
        return out;
    }

    [[nodiscard]] FakeBanner& banner(const std::string& unitId) {
        for (auto it = sdk.banners.rbegin(); it != sdk.banners.rend(); ++it)
            if ((*it)->unitId == unitId) return **it;
        throw std::logic_error("no banner " + unitId);
    }
    [[nodiscard]] int bannersOf(const std::string& unitId) const {
        int n = 0;
        for (const auto& b : sdk.banners) n += b->unitId == unitId;
        return n;
    }
};

}  // namespace orv::testing
