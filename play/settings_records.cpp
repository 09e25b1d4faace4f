#include "play/settings_records.h"

#include <array>
#include <utility>

#include "platform/resources.h"

namespace orv {

namespace {

constexpr std::array<std::pair<const char*, Key>, 13> keyNames{{
    {"Escape", Key::Escape}, {"Space", Key::Space}, {"Return", Key::Return}, {"W", Key::W},
    {"L", Key::L}, {"R", Key::R}, {"S", Key::S}, {"B", Key::B}, {"G", Key::G},
    {"Left", Key::Left}, {"Right", Key::Right}, {"Up", Key::Up}, {"Down", Key::Down},
}};

ContentReader open(Resources& resources, const char* path) {
    ContentReader reader(resources.loadJson(path), std::string(path) + ".json");
    if (!reader.raw().is_object()) reader.fail("", "expected an object of settings");
    return reader;
}

Key readKey(const ContentReader& r, const std::string& field, Key fallback) {
    if (!r.has(field)) return fallback;
    std::string name = r.getString(field);
    Key key = fallback;
    if (!keyFromName(name, key)) r.fail(field, "unknown key name \"" + name + "\"");
    return key;
}

}  // namespace

bool keyFromName(const std::string& name, Key& out) {
    for (const auto& [n, k] : keyNames)
        if (name == n) {
            out = k;
            return true;
        }
    return false;
}

DebugSettingsRecord DebugSettingsRecord::load(Resources& resources) {
    ContentReader r = open(resources, resourcePath);
    DebugSettingsRecord d;
    d.BonusCombinesShowLog = r.getBool("BonusCombinesShowLog", d.BonusCombinesShowLog);
    d.DestroyLog = r.getBool("DestroyLog", d.DestroyLog);
    d.FallingLog = r.getBool("FallingLog", d.FallingLog);
    d.StackTrace = r.getBool("StackTrace", d.StackTrace);
    d.ShowLogImmediately = r.getBool("ShowLogImmediately", d.ShowLogImmediately);
    d.AI = r.getBool("AI", d.AI);
    d.testLevel = r.getInt("testLevel", d.testLevel, {0, kMaxLevelNumber});
    // A scale of 0 would stop game time for good; a huge one would run thousands of fixed steps a frame.
    d.TimeScaleUI = r.getFloat("TimeScaleUI", d.TimeScaleUI, kTimeScaleRange);
    d.TimeScaleItems = r.getFloat("TimeScaleItems", d.TimeScaleItems, kTimeScaleRange);
    d.enableHotkeys = r.getBool("enableHotkeys", d.enableHotkeys);
    d.Win = readKey(r, "Win", d.Win);
    d.Lose = readKey(r, "Lose", d.Lose);
    d.Restart = readKey(r, "Restart", d.Restart);
    d.SubSwitch = readKey(r, "SubSwitch", d.SubSwitch);
    d.Back = readKey(r, "Back", d.Back);
    d.Regen = readKey(r, "Regen", d.Regen);
    d.TestLanguage = r.getString("TestLanguage", d.TestLanguage);
    return d;
}

AdditionalSettingsRecord AdditionalSettingsRecord::load(Resources& resources) {
    ContentReader r = open(resources, resourcePath);
    AdditionalSettingsRecord a;
    a.MulticolorSpreadJellyOnlyUnder = r.getBool("MulticolorSpreadJellyOnlyUnder", a.MulticolorSpreadJellyOnlyUnder);
    a.StripedStopByUndestroyable = r.getBool("StripedStopByUndestroyable", a.StripedStopByUndestroyable);
    a.DoubleMulticolorDestroySolid = r.getBool("DoubleMulticolorDestroySolid", a.DoubleMulticolorDestroySolid);
    return a;
}

WinRewardRecord WinRewardRecord::load(Resources& resources) {
    ContentReader r = open(resources, resourcePath);
    WinRewardRecord w;
    w.winRewardAmount = r.getInt("winRewardAmount", w.winRewardAmount, {0, kMaxGemAmount});
    return w;
}

}  // namespace orv
