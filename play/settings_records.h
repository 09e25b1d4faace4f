// The three settings records the level controller reads when it is first enabled: developer
// switches ("Scriptable/DebugSettings"), rule switches for special pieces
// ("Scriptable/AdditionalSettings") and the gems given on every win ("Scriptable/WinReward");
// and the daily reward's gifts and wheel ("Scriptable/DailyReward"), read by the map.
// Each is a JSON object whose keys are the field names below; a missing key keeps its default, and
// a number outside its field's range refuses the record with the file and the field.
#pragma once

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/resources.h"
#include "play/boost_type.h"

namespace orv {

class Resources;

// The highest level number a level file (and the debug settings' test level) may carry.
inline constexpr int kMaxLevelNumber = 99'999;

// Ranges the settings records share: gem amounts and prices, time scales.
inline constexpr long long kMaxGemAmount = 1'000'000'000;
inline constexpr FloatRange kTimeScaleRange{0.01, 100};

struct DebugSettingsRecord {
    bool BonusCombinesShowLog = false;
    bool DestroyLog = false;
    bool FallingLog = false;
    bool StackTrace = false;
    bool ShowLogImmediately = false;
    bool AI = false;  // automatic play: a decided level logs its result and restarts
    int testLevel = 0;
    float TimeScaleUI = 1;
    float TimeScaleItems = 1;
    bool enableHotkeys = false;
    // The map shows a button that opens the level editor (in a program that has one).
    bool levelEditor = false;
    // Hot keys of the developer build, by key name in the record ("W", "Escape", …).
    Key Win = Key::W;
    Key Lose = Key::L;
    Key Restart = Key::R;
    Key SubSwitch = Key::S;
    Key Back = Key::B;
    Key Regen = Key::G;
    std::string TestLanguage;

    inline static constexpr const char* resourcePath = "Scriptable/DebugSettings";
    // Throws ContentError naming the file and the field when the record is malformed.
    [[nodiscard]] static DebugSettingsRecord load(Resources& resources);
};

struct AdditionalSettingsRecord {
    bool MulticolorSpreadJellyOnlyUnder = false;
    bool StripedStopByUndestroyable = false;
    bool DoubleMulticolorDestroySolid = false;

    inline static constexpr const char* resourcePath = "Scriptable/AdditionalSettings";
    [[nodiscard]] static AdditionalSettingsRecord load(Resources& resources);
};

struct WinRewardRecord {
    int winRewardAmount = 0;

    inline static constexpr const char* resourcePath = "Scriptable/WinReward";
    [[nodiscard]] static WinRewardRecord load(Resources& resources);
};

// One gift of the daily reward or a sector of the bonus wheel: gems, lives or boosts of a kind
// (exactly one of the three), and on the wheel its weight: the chance of a sector is its weight
// over the sum of the weights.
struct DailyGift {
    int gems = 0;
    int lives = 0;
    BoostType boost = BoostType::None;
    int boosts = 0;
    int weight = 1;

    // "25 gems", "1 life", "2 Bomb boosts".
    [[nodiscard]] std::string text() const;
};

// The daily reward ("Scriptable/DailyReward"): the gifts of a seven-day streak, day 1 first, the
// sectors of the bonus wheel spun after the day's gift, and the level the player must have
// reached before the daily panel opens at all.
struct DailyRewardRecord {
    std::vector<DailyGift> streak;
    std::vector<DailyGift> wheel;
    int fromLevel = 2;

    inline static constexpr std::size_t kStreakDays = 7;
    inline static constexpr const char* resourcePath = "Scriptable/DailyReward";
    [[nodiscard]] static DailyRewardRecord load(Resources& resources);
};

// "W" → Key::W, "Escape" → Key::Escape; nothing for a name the engine has no key for.
[[nodiscard]] bool keyFromName(const std::string& name, Key& out);

}  // namespace orv
