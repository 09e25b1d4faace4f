#include "gui/menu_settings.h"

#include "core/level_manager.h"
#include "gui/init_script.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace orv {

MenuSettingsRecord MenuSettingsRecord::load(Resources& resources) {
    MenuSettingsRecord r;
    const nlohmann::json& json = resources.loadJson(resourcePath);
    ContentReader reader(json, resources.fileFor(resourcePath).string());
    r.FailedCost = reader.getInt("FailedCost", r.FailedCost);
    r.ExtraFailedMoves = reader.getInt("ExtraFailedMoves", r.ExtraFailedMoves);
    r.ExtraFailedSecs = reader.getInt("ExtraFailedSecs", r.ExtraFailedSecs);
    if (reader.has("gemsProducts"))
        for (const ContentReader& pack : reader.array("gemsProducts"))
            r.gemsProducts.push_back({pack.getInt("count"), pack.getFloat("price")});
    r.CapOfLife = reader.getInt("CapOfLife", r.CapOfLife);
    r.TotalTimeForRestLifeHours = reader.getFloat("TotalTimeForRestLifeHours", r.TotalTimeForRestLifeHours);
    r.TotalTimeForRestLifeMin = reader.getFloat("TotalTimeForRestLifeMin", r.TotalTimeForRestLifeMin);
    r.TotalTimeForRestLifeSec = reader.getFloat("TotalTimeForRestLifeSec", r.TotalTimeForRestLifeSec);
    r.FirstGems = reader.getInt("FirstGems", r.FirstGems);
    r.RateURL = reader.getString("RateURL", r.RateURL);
    r.RateURLIOS = reader.getString("RateURLIOS", r.RateURLIOS);
    r.losingLifeEveryGame = reader.getBool("losingLifeEveryGame", r.losingLifeEveryGame);
    r.CostIfRefill = reader.getInt("CostIfRefill", r.CostIfRefill);
    if (reader.has("boostProducts"))
        for (const ContentReader& offer : reader.array("boostProducts")) {
            BoostOffer o;
            std::string type = offer.getString("boostType");
            auto parsed = boostTypeFromName(type);
            if (!parsed) offer.fail("boostType", "\"" + type + "\" is not a boost");
            o.boostType = *parsed;
            o.name = offer.getString("name", "");
            o.description = offer.getString("description", "");
            o.count = offer.getInt("count", o.count);
            o.GemPrices = offer.getInt("GemPrices", o.GemPrices);
            r.boostProducts.push_back(std::move(o));
        }
    return r;
}

MenuSettingsRecord MenuSettingsRecord::loadOrDefaults() {
    try {
        return load(Resources::current());
    } catch (const ContentError& e) {
        Log::errorf("menu settings not loaded, using defaults: {}", e.what());
        return {};
    }
}

void MenuSettingsRecord::applyTo(LevelManager& controller) const {
    controller.FailedCost = FailedCost;
    controller.ExtraFailedMoves = ExtraFailedMoves;
    controller.ExtraFailedSecs = ExtraFailedSecs;
    controller.gemsProducts.clear();
    for (const GemPack& p : gemsProducts) controller.gemsProducts.push_back({p.count, p.price});
}

void MenuSettingsRecord::applyTo(InitScript& economy) const {
    economy.CapOfLife = CapOfLife;
    economy.TotalTimeForRestLifeHours = TotalTimeForRestLifeHours;
    economy.TotalTimeForRestLifeMin = TotalTimeForRestLifeMin;
    economy.TotalTimeForRestLifeSec = TotalTimeForRestLifeSec;
    economy.FirstGems = FirstGems;
    economy.RateURL = RateURL;
    economy.RateURLIOS = RateURLIOS;
    economy.losingLifeEveryGame = losingLifeEveryGame;
}

}  // namespace orv
