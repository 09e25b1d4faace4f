// The scene builders: "splash" (progress bar, then the start screen), "main" (the start screen with
// its Play button), "game" and "gameStatic" (the map and the board). Each builds the scene's objects
// with the names the game code looks them up by.
#pragma once

namespace orv {

class World;

void registerScenes(World& world);

}  // namespace orv
