// Puts the player's side of the match cycle into a level scene: the touch input, the possible-move
// search with its hints, the regeneration and the idle hint beside the level controller. The scene
// builder calls it once per scene.
#pragma once

namespace orv {

class PlayState;

class MovesInstaller {
public:
    static void install(PlayState& controller);
};

}  // namespace orv
