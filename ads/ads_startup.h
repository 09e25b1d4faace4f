// What a run of the game needs for its ads: the ad unit ids and banner positions of the
// controller (the settings record "Scriptable/AdUnits"), the simulated ad network with its own
// record, and the persistent controller object, created before the first scene loads.
#pragma once

#include <cstdint>
#include <string>

#include "platform/mobile_ads.h"

namespace orv {

class GoogleAdMobController_Single;
class Resources;
class World;

struct AdUnitsRecord {
    std::string appOpenAd_ID;
    std::string Left_bannerAd_ID;
    std::string Right_bannerAd_ID;
    std::string rectBannerAd_ID;
    std::string interstitialAd_ID;
    std::string _rewarded_VideoAd_ID;
    std::string _rewarded_interstitialAd_ID;
    AdPosition Left_BannerPosition = AdPosition::Top;
    AdPosition Right_BannerPosition = AdPosition::Top;

    inline static constexpr const char* resourcePath = "Scriptable/AdUnits";
    // Throws ContentError naming the file and the field when the record is malformed; a missing
    // key keeps its default (an empty id, the top position).
    [[nodiscard]] static AdUnitsRecord load(Resources& resources);
};

// Creates the persistent object "GoogleAdMobController" carrying a controller with these settings.
GoogleAdMobController_Single& createAdController(const AdUnitsRecord& units);

// The network's draws come from a generator of their own, made from the run's seed.
[[nodiscard]] std::uint32_t adNetworkSeed(std::uint32_t runSeed);

// Installs the simulated network and creates the controller, reading both records from the
// world's resources. A malformed record is logged with the file and the field, and its defaults
// are used. `autoClose`: full-screen ads close themselves once they can (headless runs, the bot).
void startAds(World& world, std::uint32_t runSeed, bool autoClose);

}  // namespace orv
