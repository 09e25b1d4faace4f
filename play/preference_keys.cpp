/*
 * Builds the key texts that depend on a level, a day or a boost; making a key reads and writes
 * nothing in the store.
 */
#include "play/preference_keys.h"

#include <fmt/format.h>

namespace orv::pref {

// Three digits are a minimum: level 1234 gives "Level.1234.StarsCount".
PrefKey<int> LevelStars(int level) { return PrefKey<int>(fmt::format("Level.{:03}.StarsCount", level)); }
PrefKey<int> LevelScore(int level) { return PrefKey<int>("Score" + std::to_string(level)); }
PrefKey<int> LevelWinsOn(int level, const std::string& day) {
    return PrefKey<int>("NUM_LEVEL" + std::to_string(level) + day);
}
PrefKey<int> WinsOn(const std::string& day) { return PrefKey<int>(day); }
PrefKey<int> TutorialSeen(int level) { return PrefKey<int>("TutorialSeen" + std::to_string(level)); }
PrefKey<int> BoostCount(BoostType type) { return PrefKey<int>(std::string(boostTypeName(type))); }

}  // namespace orv::pref
