// The keys of the game's preference store, each with the type of its value: `pref::Lives.get()`
// reads an int, and there is no way to read it as a string or under a misspelt name. Keys made of
// a level, a boost or a day come from functions. Stores saved by every earlier game hold these
// exact strings, so a key's text never changes, however odd ("Lifes", "IsInTournamanet").
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "platform/prefs.h"
#include "play/boost_type.h"

namespace orv {

template <typename T>
class PrefKey {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                  "the store keeps ints, floats and strings");

public:
    explicit PrefKey(std::string name) : name_(std::move(name)) {}

    [[nodiscard]] const std::string& name() const { return name_; }

    // In the current world's store; an absent key reads as `fallback`.
    [[nodiscard]] T get(const T& fallback = T{}) const {
        if constexpr (std::is_same_v<T, int>) return Prefs::getInt(name_, fallback);
        else if constexpr (std::is_same_v<T, float>) return Prefs::getFloat(name_, fallback);
        else return Prefs::getString(name_, fallback);
    }
    void set(const T& value) const {
        if constexpr (std::is_same_v<T, int>) Prefs::setInt(name_, value);
        else if constexpr (std::is_same_v<T, float>) Prefs::setFloat(name_, value);
        else Prefs::setString(name_, value);
    }
    [[nodiscard]] bool has() const { return Prefs::hasKey(name_); }
    void remove() const { Prefs::deleteKey(name_); }

    // In a given store.
    [[nodiscard]] T get(const Preferences& store, const T& fallback = T{}) const {
        if constexpr (std::is_same_v<T, int>) return store.getInt(name_, fallback);
        else if constexpr (std::is_same_v<T, float>) return store.getFloat(name_, fallback);
        else return store.getString(name_, fallback);
    }
    void set(Preferences& store, const T& value) const {
        if constexpr (std::is_same_v<T, int>) store.setInt(name_, value);
        else if constexpr (std::is_same_v<T, float>) store.setFloat(name_, value);
        else store.setString(name_, value);
    }
    [[nodiscard]] bool has(const Preferences& store) const { return store.hasKey(name_); }

private:
    std::string name_;
};

namespace pref {

// Progress.
inline const PrefKey<int> ReachedLevel{"ReachedLevel"};     // the furthest level opened
inline const PrefKey<int> OpenLevel{"OpenLevel"};           // the level the board opens
inline const PrefKey<int> OpenLevelTest{"OpenLevelTest"};   // set: the editor's test level opens
inline const PrefKey<std::string> TodayDate{"TODAY_DATE"};  // the day the map last opened

// The economy.
inline const PrefKey<int> Gems{"scorecount"};
inline const PrefKey<int> ServerScore{"serverScore"};  // the balance as the server was last told
// The last transaction, for the server: its amount and its kind ("level_complete: 3").
inline const PrefKey<int> TransactionAmount{"server"};
inline const PrefKey<std::string> TransactionKind{"type"};
inline const PrefKey<int> Lives{"Lifes"};
inline const PrefKey<float> RestLifeTimer{"RestLifeTimer"};  // seconds until the next life
inline const PrefKey<std::string> DateOfExit{"DateOfExit"};  // when the game last ended, for the lives
inline const PrefKey<int> Launched{"Lauched"};               // 1 once the first launch set the economy up
inline const PrefKey<int> FirstTimeUser{"FirstTimeUser"};    // 1 once the first-install bonus was given
inline const PrefKey<int> RewardedCoins{"CC"};               // what rewarded ads granted

// Ads.
inline const PrefKey<int> NoAds{"noads"};
inline const PrefKey<int> RemoveAds{"RemoveAds"};
inline const PrefKey<int> AdsFirstCall{"ADSFirstCall"};  // an old key the ads controller clears

// Settings and the rest.
inline const PrefKey<int> MusicVolume{"Music"};  // the volume switches: 1 on, -80 off
inline const PrefKey<int> SoundVolume{"Sound"};
inline const PrefKey<int> Rated{"Rated"};
inline const PrefKey<int> InTournament{"IsInTournamanet"};
inline const PrefKey<int> Icon{"icon"};              // the player's chosen icon
inline const PrefKey<std::string> Symbol{"symbol"};  // and its symbol
// The player's choice of language: a language code; absent, the system's language.
inline const PrefKey<std::string> Language{"Language"};

// The daily reward.
inline const PrefKey<int> DailyRewardDay{"DailyRewardDay"};        // the day of the last gift
inline const PrefKey<int> DailyRewardStreak{"DailyRewardStreak"};  // its day of the streak, 1 to 7
inline const PrefKey<int> BonusSpinDay{"BonusSpinDay"};            // the day of the last spin

// A level's best stars, "Level.007.StarsCount" (the number with at least three digits).
[[nodiscard]] PrefKey<int> LevelStars(int level);
// A level's best score, "Score7".
[[nodiscard]] PrefKey<int> LevelScore(int level);
// How often a level was won on a day, "NUM_LEVEL7" and the day's text.
[[nodiscard]] PrefKey<int> LevelWinsOn(int level, const std::string& day);
// How many levels were won on a day: the day's text itself.
[[nodiscard]] PrefKey<int> WinsOn(const std::string& day);
// Set once a level's tutorial hand has been followed: a later play shows no hand. "TutorialSeen7".
[[nodiscard]] PrefKey<int> TutorialSeen(int level);
// How many of a boost the player owns, under the boost's name ("ExtraMoves").
[[nodiscard]] PrefKey<int> BoostCount(BoostType type);

}  // namespace pref

}  // namespace orv
