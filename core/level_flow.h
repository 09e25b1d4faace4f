// What the level flow (boosts, win and loss, the win sequence, the map selection) needs from the
// menus, the economy and the match cycle, which are built beside it. Each part fills the entries it
// has when its scene is built; the game's scene builder checks that all are filled, and smaller
// scenes of tests skip the empty ones.
// `installLevelFlow` wires the flow into a scene's level controller; scene builders call it.
#pragma once

#include <functional>

#include "core/boost_type.h"

namespace orv {

class BoostIcon;
class LevelManager;

struct LevelFlowHooks {
    // The match search after a special piece was set off in the win sequence.
    std::function<void()> findMatches;
    // A won level gives back one life unless the economy loses one on every game; the economy
    // decides and applies it (its life cap included).
    std::function<void()> addLifeForWin;
    // A level won while the tournament flag is stored: the tournament's countdown panel shows its
    // completion object instead of the result, and says true. False when no tournament is being
    // played (its panel is not up): the stored flag is then no screen's, and the win goes on.
    std::function<bool()> showTournamentComplete;
    // A tap on a boost none of which is owned: the shop opens for it and repeats the tap after a
    // purchase.
    std::function<void(BoostIcon& button)> openBoostShop;
    // Spending one owned boost. Empty: the owned count in the store goes down by one and is saved.
    std::function<void(BoostType type)> spendBoost;
    // The map's start popup remembers the level it was opened for.
    std::function<void(int level)> setOpenLevel;

    // The hooks of this thread's game.
    [[nodiscard]] static LevelFlowHooks& current();
};

// Fills the controller's hooks for the pre-game boosts and the win sequence, lets the swap input use
// an armed Bomb or ExplodeArea boost on a touched piece, and adds the tutorial component to the
// controller's object when it has none. Hooks already filled are kept.
void installLevelFlow(LevelManager& controller);

}  // namespace orv
