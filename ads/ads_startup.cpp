/*
 * Prepares advertising for one run: startAds reads two settings records from the world's
 * resources, installs the simulated network, then builds the controller object from the ad unit
 * record. Each record is read in its own try block, so a malformed one does not stop the other
 * from being used. The network is installed before the controller exists, because the controller
 * looks up the current ads SDK when it starts.
 */
#include "ads/ads_startup.h"

#include "ads/google_admob_controller_single.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/simulated_ads.h"
#include "platform/world.h"

namespace orv {

AdUnitsRecord AdUnitsRecord::load(Resources& resources) {
    AdUnitsRecord u;
    ContentReader r(resources.loadJson(resourcePath), std::string(resourcePath) + ".json");
    u.appOpenAd_ID = r.getString("appOpenAd_ID", "");
    u.Left_bannerAd_ID = r.getString("Left_bannerAd_ID", "");
    u.Right_bannerAd_ID = r.getString("Right_bannerAd_ID", "");
    u.rectBannerAd_ID = r.getString("rectBannerAd_ID", "");
    u.interstitialAd_ID = r.getString("interstitialAd_ID", "");
    u._rewarded_VideoAd_ID = r.getString("_rewarded_VideoAd_ID", "");
    u._rewarded_interstitialAd_ID = r.getString("_rewarded_interstitialAd_ID", "");
    // Shared by both banner positions: a missing key reads as "top", while an unknown name fails
    // with the key, so the message points at the field.
    auto position = [&](const char* key, AdPosition& out) {
        const std::string name = r.getString(key, "top");
        if (!adPositionFromName(name, out))
            r.fail(key, "expected top, bottom, top-left, top-right, bottom-left, bottom-right or centre, not \"" +
                            name + "\"");
    };
    position("Left_BannerPosition", u.Left_BannerPosition);
    position("Right_BannerPosition", u.Right_BannerPosition);
    return u;
}

GoogleAdMobController_Single& createAdController(const AdUnitsRecord& units) {
    GameObject& obj = GameObject::create("GoogleAdMobController");
    // Fields are set before the first frame, when the start-up runs.
    auto& c = obj.addComponent<GoogleAdMobController_Single>();
    c.appOpenAd_ID = units.appOpenAd_ID;
    c.Left_bannerAd_ID = units.Left_bannerAd_ID;
    c.Right_bannerAd_ID = units.Right_bannerAd_ID;
    c.rectBannerAd_ID = units.rectBannerAd_ID;
    c.interstitialAd_ID = units.interstitialAd_ID;
    c._rewarded_VideoAd_ID = units._rewarded_VideoAd_ID;
    c._rewarded_interstitialAd_ID = units._rewarded_interstitialAd_ID;
    c.Left_BannerPosition = units.Left_BannerPosition;
    c.Right_BannerPosition = units.Right_BannerPosition;
    return c;
}

// Each step can be undone modulo 2^32 (an addition, an xor with a right shift, a multiplication by
// an odd constant), so two different run seeds never give the same result.
std::uint32_t adNetworkSeed(std::uint32_t runSeed) {
    // One step of splitmix32, so neighbouring run seeds give unrelated ad draws.
    std::uint32_t z = runSeed + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

void startAds(World& world, std::uint32_t runSeed, bool autoClose) {
    // Both hold their defaults until a load returns, so a load that throws halfway leaves no
    // half-filled record.
    AdNetworkSettings network;
    AdUnitsRecord units;
    try {
        network = AdNetworkSettings::load(world.resources());
    } catch (const ContentError& e) {
        Log::errorf("{}; the ad network runs with its defaults", e.what());
    }
    try {
        units = AdUnitsRecord::load(world.resources());
    } catch (const ContentError& e) {
        Log::errorf("{}; the ads use empty unit ids and the top position", e.what());
    }
    SimulatedAdNetwork::install(world, network, adNetworkSeed(runSeed), autoClose);
    createAdController(units);
}

}  // namespace orv
