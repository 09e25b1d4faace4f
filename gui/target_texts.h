// What the player is told of a level's targets: how much of each is left (on the map, before the
// boards exist, read from the level's description; during play from the counters and the boards)
// and the words that name a target with its number, for the start popup, the banner before play
// and the failed popup. The target slots and the popups' labels read them.
#pragma once

#include <string>

namespace orv {

class TargetCounter;
class LevelData;

namespace TargetTexts {

// How much of the target is still to do during play: the counter's count, and for a target that
// spreads over squares (jelly) the squares not yet covered.
[[nodiscard]] int left(TargetCounter& counter);
// How much of the target the level starts with, from its description: the count written in the
// level, or for a target counted on the boards the layers (or the squares to cover) its cells hold.
[[nodiscard]] int atStart(const LevelData& level, const TargetCounter& counter);
// The target as a task with its number: "Collect 15 red pieces", "Cover 32 squares with jelly".
[[nodiscard]] std::string goal(const TargetCounter& counter, int amount);
// What is missing of it: "3 red pieces left", "1200 more points needed".
[[nodiscard]] std::string shortfall(const TargetCounter& counter, int amount);

}  // namespace TargetTexts
}  // namespace orv
