/*
 * Turns JSON settings resources into plain records. Each load opens its resource through one
 * helper, starts from a record that holds the defaults and overwrites it field by field, passing
 * the current value as the fallback so that an absent key changes nothing. Gifts of the streak and
 * sectors of the wheel share one reader, which checks each as a whole before the lists' lengths
 * are checked. Hot keys are looked up by name in a fixed table.
 */
#include "play/settings_records.h"

#include <array>
#include <utility>

#include "platform/resources.h"

namespace orv {

namespace {

// Names must match exactly, case included. The size is written out, so a new key needs it raised
// too: too small does not compile, and too large leaves entries with a null name, which the
// comparison in keyFromName must not meet.
constexpr std::array<std::pair<const char*, Key>, 13> keyNames{{
    {"Escape", Key::Escape},
    {"Space", Key::Space},
    {"Return", Key::Return},
    {"W", Key::W},
    {"L", Key::L},
    {"R", Key::R},
    {"S", Key::S},
    {"B", Key::B},
    {"G", Key::G},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
}};

ContentReader open(Resources& resources, const char* path) {
    ContentReader reader(resources.loadJson(path), std::string(path) + ".json");
    // Checked before any field is read, so a list or a bare number at the top is refused as a
    // whole.
    if (!reader.raw().is_object()) reader.fail("", "expected an object of settings");
    return reader;
}

// Only an absent field takes the fallback. A name that is present but unknown fails, so a typing
// error in the record does not quietly leave the default key in force.
Key readKey(const ContentReader& r, const std::string& field, Key fallback) {
    if (!r.has(field)) return fallback;
    std::string name = r.getString(field);
    Key key = fallback;
    if (!keyFromName(name, key)) r.fail(field, "unknown key name \"" + name + "\"");
    return key;
}

}  // namespace

// `out` is written only on a match; after a false return it still holds the caller's value.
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
    // 0 is the default and stays legal here, while the daily reward's `fromLevel` starts at 1.
    d.testLevel = r.getInt("testLevel", d.testLevel, {0, kMaxLevelNumber});
    // A scale of 0 would stop game time for good; a huge one would run thousands of fixed steps a frame.
    d.TimeScaleUI = r.getFloat("TimeScaleUI", d.TimeScaleUI, kTimeScaleRange);
    d.TimeScaleItems = r.getFloat("TimeScaleItems", d.TimeScaleItems, kTimeScaleRange);
    d.enableHotkeys = r.getBool("enableHotkeys", d.enableHotkeys);
    d.levelEditor = r.getBool("levelEditor", d.levelEditor);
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

namespace {

constexpr IntRange kGiftRange{0, 1'000'000};

// Reads one gift and counts the kinds it names: {"gems": 5, "lives": 1} ends with 2 and an empty
// object with 0, and both are refused. `weighted` marks a sector of the wheel, whose weight is
// read with no fallback; a streak gift may not carry one.
DailyGift readGift(const ContentReader& r, bool weighted) {
    DailyGift g;
    int kinds = 0;
    if (r.has("gems")) {
        // The least amount is 1 because DailyGift::text() tells the kinds apart by which amount is
        // above 0; a gift of 0 gems would be described as a boost.
        g.gems = r.getInt("gems", IntRange{1, kGiftRange.max});
        ++kinds;
    }
    if (r.has("lives")) {
        g.lives = r.getInt("lives", IntRange{1, 100});
        ++kinds;
    }
    if (r.has("boost")) {
        const std::string name = r.getString("boost");
        // The scan needs the boost kinds to be numbered from 0 without gaps, with None after the
        // last of them. If no name matches, `boost` keeps its default None, which the next check
        // takes as "not found".
        for (int t = 0; t < static_cast<int>(BoostType::None); ++t)
            if (boostTypeName(static_cast<BoostType>(t)) == name) g.boost = static_cast<BoostType>(t);
        if (g.boost == BoostType::None) r.fail("boost", "unknown boost \"" + name + "\"");
        g.boosts = r.getInt("count", 1, IntRange{1, 1000});
        ++kinds;
    } else if (r.has("count")) {
        // Without this, a count beside gems or lives would be ignored without a word.
        r.fail("count", "a count belongs to a boost gift; give \"boost\" too");
    }
    if (kinds != 1) r.fail("", "a gift is exactly one of \"gems\", \"lives\" or \"boost\"");
    if (weighted) g.weight = r.getInt("weight", IntRange{1, 1'000'000});
    else if (r.has("weight")) r.fail("weight", "only the wheel's sectors have weights");
    return g;
}

}  // namespace

// Relies on exactly one kind being set: gems are tested first, then lives, and whatever is left is
// taken as a boost. The singular is used for 1 alone.
std::string DailyGift::text() const {
    if (gems > 0) return std::to_string(gems) + (gems == 1 ? " gem" : " gems");
    if (lives > 0) return std::to_string(lives) + (lives == 1 ? " life" : " lives");
    return std::to_string(boosts) + " " + std::string(boostTypeName(boost)) + (boosts == 1 ? " boost" : " boosts");
}

DailyRewardRecord DailyRewardRecord::load(Resources& resources) {
    ContentReader r = open(resources, resourcePath);
    DailyRewardRecord d;
    d.fromLevel = r.getInt("fromLevel", d.fromLevel, {1, kMaxLevelNumber});
    // The file's order is kept, so index 0 is day 1. The length is compared only after the gifts
    // are read, so a malformed gift is reported before a wrong number of days.
    for (const ContentReader& gift : r.array("streak")) d.streak.push_back(readGift(gift, false));
    if (d.streak.size() != kStreakDays)
        r.fail("streak",
               "the streak has " + std::to_string(kStreakDays) + " days, not " + std::to_string(d.streak.size()));
    for (const ContentReader& sector : r.array("wheel")) d.wheel.push_back(readGift(sector, true));
    // With at most 12 sectors of weight 1,000,000 or less, the weights add up to no more than
    // 12,000,000, which fits an int.
    if (d.wheel.size() < 2 || d.wheel.size() > 12)
        r.fail("wheel", "the wheel has 2 to 12 sectors, not " + std::to_string(d.wheel.size()));
    return d;
}

WinRewardRecord WinRewardRecord::load(Resources& resources) {
    ContentReader r = open(resources, resourcePath);
    WinRewardRecord w;
    // The upper limit of 1,000,000,000 still fits a 32-bit int, the type of the field.
    w.winRewardAmount = r.getInt("winRewardAmount", w.winRewardAmount, {0, kMaxGemAmount});
    return w;
}

}  // namespace orv
