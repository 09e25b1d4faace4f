// What the menus read and change of the level being played, in one place: the limit and its
// kind, the star thresholds, the failure text of the first unmet target, and the time bombs on
// the board with their countdown and their explosion. Everything reads as "no level" (0, false,
// empty) when there is no level controller or no level description.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

namespace orv {

class TargetCounter;

struct PlayView {
    [[nodiscard]] static bool hasLevel();
    [[nodiscard]] static bool timeLevel();
    [[nodiscard]] static int limit();
    static void setLimit(int value);
    [[nodiscard]] static int star1();
    [[nodiscard]] static int star2();
    [[nodiscard]] static int star3();
    // The level's line for its start popup; empty when it has none.
    [[nodiscard]] static std::string tutorialText();
    // The failure text of the first target counter not yet reached, with what is missing of it;
    // empty when all are.
    [[nodiscard]] static std::string failedDescription();
    // How much of the target is left: on the map, before the boards exist, what the level starts
    // with; during play what the counter and the boards say.
    [[nodiscard]] static int targetLeft(TargetCounter& counter);
    // The level's targets as tasks with their numbers, in target order: "Collect 15 red pieces".
    [[nodiscard]] static std::string targetDescription();

    // The time bombs on the scene, in scene order.
    [[nodiscard]] static std::vector<Handle<Component>> timeBombs();
    [[nodiscard]] static int bombTimer(Component& bomb);
    // Adds turns to the bomb's countdown and shows the new count on its label.
    static void addBombTurns(Component& bomb, int turns);
    // The bomb's explosion: `hide` hides the bomb when it has gone off; `finished` runs at its end.
    static void explodeBomb(Component& bomb, bool hide, std::function<void()> finished);
};

}  // namespace orv
