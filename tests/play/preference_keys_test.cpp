/*
 * Pins the text and type under which each preference is saved. Every table row pairs a key's
 * expected text and type, written out by hand, with a function that writes a value through the
 * real key object. The parameterized test runs that function on an empty store and looks at the
 * single entry it leaves. A renamed key or a changed value type therefore fails here before it can
 * orphan saved data.
 */
#include "play/preference_keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace orv {
namespace {

// Stores saved by every earlier game hold these keys with these types: a key written under
// another text, or as another type, reads as absent there and the player's progress is lost.
struct StoredKey {
    const char* stored;
    const char* type;
    // Hides the key's value type, so int, float and string keys fit in one table.
    std::function<void(Preferences&)> write;
};

// Key and value are captured by copy, because keys such as pref::LevelStars(7) are temporaries
// that are gone by the time the test runs. String rows name the type explicitly: a literal would
// deduce as const char* and clash with the key's std::string.
template <typename T>
std::function<void(Preferences&)> writes(const PrefKey<T>& key, T value) {
    return [key, value](Preferences& store) { key.set(store, value); };
}

class StoredKeys : public ::testing::TestWithParam<StoredKey> {};

// Starting from an empty store, exactly one entry may appear, so a key that also wrote under a
// second name would fail as well.
TEST_P(StoredKeys, KeepTheTextAndTypeThatSavedStoresHold) {
    const StoredKey& c = GetParam();
    Preferences store;
    c.write(store);
    const std::vector<PrefEntry> entries = store.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, c.stored);
    EXPECT_STREQ(prefTypeName(entries[0].value), c.type);
}

// Spellings such as "Lifes" and "IsInTournamanet" are the stored ones and must not be corrected.
// Keys built from parts are joined without separators: "NUM_LEVEL", 7 and "2026-12-23" give
// "NUM_LEVEL72026-12-23". The stars key pads 7 to "007" but leaves 1234 as it is.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredKeys,
    ::testing::Values(StoredKey{"ReachedLevel", "int", writes(pref::ReachedLevel, 3)},
                      StoredKey{"OpenLevel", "int", writes(pref::OpenLevel, 3)},
                      StoredKey{"OpenLevelTest", "int", writes(pref::OpenLevelTest, 3)},
                      StoredKey{"TODAY_DATE", "string", writes<std::string>(pref::TodayDate, "2026-12-23")},
                      StoredKey{"scorecount", "int", writes(pref::Gems, 3)},
                      StoredKey{"serverScore", "int", writes(pref::ServerScore, 3)},
                      StoredKey{"server", "int", writes(pref::TransactionAmount, 3)},
                      StoredKey{"type", "string", writes<std::string>(pref::TransactionKind, "x")},
                      StoredKey{"Lifes", "int", writes(pref::Lives, 3)},
                      StoredKey{"RestLifeTimer", "float", writes(pref::RestLifeTimer, 3.5f)},
                      StoredKey{"DateOfExit", "string", writes<std::string>(pref::DateOfExit, "x")},
                      StoredKey{"Lauched", "int", writes(pref::Launched, 1)},
                      StoredKey{"FirstTimeUser", "int", writes(pref::FirstTimeUser, 1)},
                      StoredKey{"CC", "int", writes(pref::RewardedCoins, 3)},
                      StoredKey{"noads", "int", writes(pref::NoAds, 1)},
                      StoredKey{"RemoveAds", "int", writes(pref::RemoveAds, 1)},
                      StoredKey{"ADSFirstCall", "int", writes(pref::AdsFirstCall, 1)},
                      StoredKey{"Music", "int", writes(pref::MusicVolume, -80)},
                      StoredKey{"Sound", "int", writes(pref::SoundVolume, -80)},
                      StoredKey{"Rated", "int", writes(pref::Rated, 1)},
                      StoredKey{"IsInTournamanet", "int", writes(pref::InTournament, 1)},
                      StoredKey{"icon", "int", writes(pref::Icon, 2)},
                      StoredKey{"symbol", "string", writes<std::string>(pref::Symbol, "x")},
                      StoredKey{"Language", "string", writes<std::string>(pref::Language, "de")},
                      StoredKey{"DailyRewardDay", "int", writes(pref::DailyRewardDay, 3)},
                      StoredKey{"DailyRewardStreak", "int", writes(pref::DailyRewardStreak, 3)},
                      StoredKey{"BonusSpinDay", "int", writes(pref::BonusSpinDay, 3)},
                      // A level's number has at least three digits in its stars key, and none added elsewhere.
                      StoredKey{"Level.007.StarsCount", "int", writes(pref::LevelStars(7), 2)},
                      StoredKey{"Level.012.StarsCount", "int", writes(pref::LevelStars(12), 2)},
                      StoredKey{"Level.1234.StarsCount", "int", writes(pref::LevelStars(1234), 2)},
                      StoredKey{"Score7", "int", writes(pref::LevelScore(7), 900)},
                      StoredKey{"NUM_LEVEL72026-12-23", "int", writes(pref::LevelWinsOn(7, "2026-12-23"), 1)},
                      StoredKey{"2026-12-23", "int", writes(pref::WinsOn("2026-12-23"), 1)},
                      StoredKey{"TutorialSeen7", "int", writes(pref::TutorialSeen(7), 1)},
                      StoredKey{"ExtraMoves", "int", writes(pref::BoostCount(BoostType::ExtraMoves), 1)},
                      StoredKey{"MulticolorCandy", "int", writes(pref::BoostCount(BoostType::MulticolorCandy), 1)}),
    [](const auto& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in these names, so
        // "Level.007.StarsCount" becomes "Level007StarsCount". Names must stay unique after the
        // stripping. The cast is needed because std::isalnum is undefined for negative char
        // values.
        for (const char ch : std::string(info.param.stored))
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    });

}  // namespace
}  // namespace orv
