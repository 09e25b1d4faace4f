// The idle hint of boards whose pieces do not all fall the same way: every few seconds the pieces
// nudge towards their squares' falling direction, group after group, in a wave that starts where
// the falling sequences end. Purely visual: a nudge never moves a piece off its square and stops
// at once when anything happens to the piece. The level controller starts `IdleItemsDirection`
// on itself when a board is shown.
#pragma once

#include <memory>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace orv {

class Item;

class IdleDirectionHint {
public:
    static constexpr double kNudgeSeconds = 0.5;
    static constexpr float kNudgeDistance = 0.1f;

    // The idle sequence, for the level controller to start on itself.
    [[nodiscard]] static Routine IdleItemsDirection();
    // One piece's nudge; `reported` is set once it is under way (or has ended early).
    [[nodiscard]] static Routine DirectionAnimation(Handle<Item> piece, std::shared_ptr<bool> reported);

    // Offset of a nudge `elapsed` seconds in, along `direction`: out to 0.1 units at the half,
    // back at the end.
    [[nodiscard]] static Vec2 nudgeOffset(Vec2 direction, double elapsed);
};

}  // namespace orv
