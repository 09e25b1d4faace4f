// The rules of boosts: the armed in-game boost and its buttons' locks, the taps on a boost button
// as they reach the level controller, the owned counts in the store, and the pre-game boosts that
// turn plain pieces into special ones when a board is ready. The controller's `ActivatedBoost`
// setter, `SetPreBoosts`, `LockBoosts` and `UnLockBoosts` are built on these.
#pragma once

#include "play/boost_type.h"

namespace orv {

class BoostIcon;
class LevelManager;

class Boosts {
public:
    // Moves and seconds an instant boost adds to the limit.
    static constexpr int kExtraMoves = 5;
    static constexpr int kExtraSeconds = 30;

    // Owned boosts of a type, as stored under the type's name.
    [[nodiscard]] static int Owned(BoostType type);
    // One owned boost of the type is used up (the economy's spend when it has one).
    static void Spend(BoostType type);
    // The spend itself: the stored count goes down by one and the store is saved.
    static void SpendFromStore(BoostType type);

    [[nodiscard]] static bool IsPreGame(BoostType type);
    [[nodiscard]] static bool IsInstant(BoostType type) {
        return type == BoostType::ExtraMoves || type == BoostType::ExtraTime;
    }

    // The controller's ActivatedBoost setter: null (or the placeholder) disarms, and spends the
    // armed boost while playing; a button arms and locks the others; an instant boost adds to the
    // limit at once and is spent.
    static void SetActivated(LevelManager& controller, BoostIcon* value);
    // Disarming by a second tap: nothing is spent.
    static void Disarm(LevelManager& controller);

    // A tap on a boost button (the bar's or the start popup's), as it reaches the controller.
    static void Tap(LevelManager& controller, BoostIcon& button);
    // The controller's pre-game count for a checked (or unchecked) pre-game button.
    static void SetPreGameCount(LevelManager& controller, BoostType type, bool checked);
    // Whether a pre-game boost of the type is chosen for the next board (its count is not 0).
    [[nodiscard]] static bool PreGameChosen(const LevelManager& controller, BoostType type);
};

}  // namespace orv
