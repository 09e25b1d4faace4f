#include "tools/settings_check.h"

#include "ads/ads_startup.h"
#include "play/settings_records.h"
#include "gui/menu_settings.h"
#include "match/bonus_item_combiner.h"
#include "platform/resources.h"
#include "platform/simulated_ads.h"

namespace orv {

const std::vector<SettingsRecordCheck>& settingsRecordChecks() {
    static const std::vector<SettingsRecordCheck> checks = {
        {DebugSettingsRecord::resourcePath, [](Resources& r) { (void)DebugSettingsRecord::load(r); }},
        {AdditionalSettingsRecord::resourcePath, [](Resources& r) { (void)AdditionalSettingsRecord::load(r); }},
        {WinRewardRecord::resourcePath, [](Resources& r) { (void)WinRewardRecord::load(r); }},
        {MenuSettingsRecord::resourcePath, [](Resources& r) { (void)MenuSettingsRecord::load(r); }},
        {BonusItemCombiner::resourcePath, [](Resources& r) { (void)BonusItemCombiner::LoadBehaviours(r); }},
        {AdNetworkSettings::resourcePath, [](Resources& r) { (void)AdNetworkSettings::load(r); }},
        {AdUnitsRecord::resourcePath, [](Resources& r) { (void)AdUnitsRecord::load(r); }},
    };
    return checks;
}

void CheckSettingsRecords(const std::filesystem::path& assetsRoot, std::vector<LevelProblem>& problems) {
    Resources resources(assetsRoot);
    for (const SettingsRecordCheck& check : settingsRecordChecks()) {
        // An absent record leaves the game on its defaults, which is allowed.
        if (!resources.exists(check.resourcePath)) continue;
        try {
            check.load(resources);
        } catch (const ContentError& e) {
            problems.push_back({"", -1, -1, -1, e.what()});
        }
    }
}

}  // namespace orv
