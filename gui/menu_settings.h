// The menus' and the economy's settings ("Scriptable/MenuSettings"): the continue offer's cost
// and extras, the gem shop's products, lives and their regeneration period, the first-launch
// balance, the rating link, the life refill price and the boost shop's products. A missing key
// keeps the value below.
#pragma once

#include <string>
#include <vector>

#include "play/boost_type.h"

namespace orv {

class Resources;
class LevelManager;
class InitScript;

struct MenuSettingsRecord {
    struct GemPack {
        int count = 0;
        float price = 0;
    };
    struct BoostOffer {
        BoostType boostType = BoostType::None;
        std::string name;
        std::string description;
        int count = 1;
        int GemPrices = 0;
    };

    int FailedCost = 3000;
    int ExtraFailedMoves = 5;
    int ExtraFailedSecs = 30;
    std::vector<GemPack> gemsProducts;
    int CapOfLife = 5;
    float TotalTimeForRestLifeHours = 0;
    float TotalTimeForRestLifeMin = 15;
    float TotalTimeForRestLifeSec = 60;
    int FirstGems = 20;
    std::string RateURL;
    std::string RateURLIOS;
    bool losingLifeEveryGame = false;
    int CostIfRefill = 12;
    std::vector<BoostOffer> boostProducts;

    inline static constexpr const char* resourcePath = "Scriptable/MenuSettings";
    // Throws ContentError naming the file and the field when the record is malformed.
    [[nodiscard]] static MenuSettingsRecord load(Resources& resources);
    // The record, or the defaults (logged) when it cannot be read.
    [[nodiscard]] static MenuSettingsRecord loadOrDefaults();

    void applyTo(LevelManager& controller) const;
    void applyTo(InitScript& economy) const;
};

}  // namespace orv
