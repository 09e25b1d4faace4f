// Puts the player's side of the match cycle into a level scene: the touch input, the possible-move
// search with its hints, the regeneration and the idle hint beside the level controller, and the
// special pieces' effects into the board's hooks. The scene builder calls it once per scene.
#pragma once

namespace orv {

class LevelManager;

class MovesInstaller {
public:
    static void install(LevelManager& controller);
    // Only the hooks: the swap's and the effects' calls into match detection, destruction, the
    // cascade and the targets, and the special pieces' effects into the board.
    static void connectMatchCycle();
};

}  // namespace orv
