/*
 * Reads the settings records with the game's own loaders and turns what they object to into
 * problems on the caller's list. Records whose loader throws go through a table of functions that
 * take the folder's resources. The others read through the running world and log their faults, so
 * a world is set up on the folder and the log is captured around each read. Either way a record
 * that is absent is passed over.
 */
#include "tools/settings_check.h"

#include "ads/ads_startup.h"
#include "gui/animation_event_manager.h"
#include "gui/menu_settings.h"
#include "match/bonus_item_combiner.h"
#include "platform/android.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/simulated_ads.h"
#include "platform/world.h"
#include "play/settings_records.h"
#include "shell/shell_settings.h"

namespace orv {

// Built on the first call and shared after that. The loaded records are thrown away, as only the
// exception matters, and the lambdas capture nothing, which lets them convert to the plain
// function pointer in the struct.
const std::vector<SettingsRecordCheck>& settingsRecordChecks() {
    static const std::vector<SettingsRecordCheck> checks = {
        {DebugSettingsRecord::resourcePath, [](Resources& r) { (void)DebugSettingsRecord::load(r); }},
        {AdditionalSettingsRecord::resourcePath, [](Resources& r) { (void)AdditionalSettingsRecord::load(r); }},
        {WinRewardRecord::resourcePath, [](Resources& r) { (void)WinRewardRecord::load(r); }},
        {DailyRewardRecord::resourcePath, [](Resources& r) { (void)DailyRewardRecord::load(r); }},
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
        // Inside the loop, so that one refused record does not hide the faults of those after it.
        try {
            check.load(resources);
        } catch (const ContentError& e) {
            problems.push_back({"", -1, -1, -1, e.what()});
        }
    }
}

void CheckLoggedSettingsRecords(const std::filesystem::path& assetsRoot, std::vector<LevelProblem>& problems) {
    struct Logged {
        const char* resourcePath;
        void (*read)();
    };
    static const Logged records[] = {
        {"Scriptable/ShellSettings", [] { (void)ShellSettings::load(); }},
        {"Scriptable/AndroidApps", [] { (void)DesktopAndroid::appsFromSettings(); }},
        {"Scriptable/MapSwitcher", [] { (void)AnimationEventManager::mapSceneName(); }},
    };
    WorldConfig config;
    config.assetsDir = assetsRoot.string();
    // The readers above take no argument, so this world has to exist before the first of them is
    // called and last until the loop ends.
    World world(config);
    for (const Logged& record : records) {
        if (!world.resources().exists(record.resourcePath)) continue;
        // A new capture per record, so that one record's errors are not reported again for the
        // next.
        LogCapture log;
        try {
            record.read();
        } catch (const ContentError& e) {
            problems.push_back({"", -1, -1, -1, e.what()});
        }
        // Read after the handler, so errors logged before an exception are reported as well. Lines
        // of other levels are ignored.
        for (const LogLine& line : log.lines())
            if (line.level == LogLevel::Error) problems.push_back({"", -1, -1, -1, line.text});
    }
}

}  // namespace orv
