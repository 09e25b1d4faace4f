/*
 * Reads the menu and economy settings from a JSON resource, checks each number against a range and
 * copies the result into the objects that run on it. load starts from a record of defaults and
 * throws on malformed content; loadOrDefaults turns that into a logged fallback. The two applyTo
 * overloads each copy their own share of the fields. The refill price and the boost offers are in
 * neither: the popup builders take them from the record.
 */
#include "gui/menu_settings.h"

#include "core/level_manager.h"
#include "gui/init_script.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "play/settings_records.h"

namespace orv {

MenuSettingsRecord MenuSettingsRecord::load(Resources& resources) {
    MenuSettingsRecord r;
    const nlohmann::json& json = resources.loadJson(resourcePath);
    ContentReader reader(json, resources.fileFor(resourcePath).string());
    r.FailedCost = reader.getInt("FailedCost", r.FailedCost, {0, kMaxGemAmount});
    r.ExtraFailedMoves = reader.getInt("ExtraFailedMoves", r.ExtraFailedMoves, {0, 1000});
    r.ExtraFailedSecs = reader.getInt("ExtraFailedSecs", r.ExtraFailedSecs, {0, 3600});
    if (reader.has("gemsProducts"))
        for (const ContentReader& pack : reader.array("gemsProducts"))
            r.gemsProducts.push_back({pack.getInt("count", {1, kMaxGemAmount}), pack.getFloat("price", {0, 1e6})});
    // A cap of 0 would make the lives counter show "Full" with no life left.
    r.CapOfLife = reader.getInt("CapOfLife", r.CapOfLife, {1, 100});
    // Each part may be 0 on its own, so only the sum is tested below: the defaults give 0 * 3600 +
    // 15 * 60 + 60 = 960 s.
    r.TotalTimeForRestLifeHours =
        reader.getFloat("TotalTimeForRestLifeHours", r.TotalTimeForRestLifeHours, {0, 24 * 7});
    r.TotalTimeForRestLifeMin = reader.getFloat("TotalTimeForRestLifeMin", r.TotalTimeForRestLifeMin, {0, 60 * 24});
    r.TotalTimeForRestLifeSec = reader.getFloat("TotalTimeForRestLifeSec", r.TotalTimeForRestLifeSec, {0, 3600 * 24});
    // Every life comes back after this period; none would come back at once, every frame.
    if (r.TotalTimeForRestLifeHours * 3600 + r.TotalTimeForRestLifeMin * 60 + r.TotalTimeForRestLifeSec < 1)
        reader.fail("TotalTimeForRestLifeSec", "the regeneration period (hours, minutes and seconds) is under 1 s");
    r.FirstGems = reader.getInt("FirstGems", r.FirstGems, {0, kMaxGemAmount});
    r.RateURL = reader.getString("RateURL", r.RateURL);
    r.RateURLIOS = reader.getString("RateURLIOS", r.RateURLIOS);
    r.losingLifeEveryGame = reader.getBool("losingLifeEveryGame", r.losingLifeEveryGame);
    r.CostIfRefill = reader.getInt("CostIfRefill", r.CostIfRefill, {0, kMaxGemAmount});
    if (reader.has("boostProducts"))
        for (const ContentReader& offer : reader.array("boostProducts")) {
            BoostOffer o;
            std::string type = offer.getString("boostType");
            auto parsed = boostTypeFromName(type);
            // The dereference after this relies on fail throwing.
            if (!parsed) offer.fail("boostType", "\"" + type + "\" is not a boost");
            o.boostType = *parsed;
            o.name = offer.getString("name", "");
            o.description = offer.getString("description", "");
            o.count = offer.getInt("count", o.count, {1, 1000});
            o.GemPrices = offer.getInt("GemPrices", o.GemPrices, {0, kMaxGemAmount});
            r.boostProducts.push_back(std::move(o));
        }
    return r;
}

MenuSettingsRecord MenuSettingsRecord::loadOrDefaults() {
    try {
        return load(Resources::current());
    } catch (const ContentError& e) {
        // The whole record is dropped, with the fields read before the error, so no half-read mix
        // is used.
        Log::errorf("menu settings not loaded, using defaults: {}", e.what());
        return {};
    }
}

void MenuSettingsRecord::applyTo(LevelManager& controller) const {
    controller.FailedCost = FailedCost;
    controller.ExtraFailedMoves = ExtraFailedMoves;
    controller.ExtraFailedSecs = ExtraFailedSecs;
    // Cleared first, so applying the settings twice does not double the packs.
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
