// `installLevelFlow` wires the level flow (pre-game boosts, the win sequence, the boosts used on a
// piece, the tutorial) into a scene's level controller; scene builders call it. What the flow needs
// from the menus and the economy is in the controller's LevelHooks.
#pragma once

namespace orv {

class LevelManager;

// Fills the controller's hooks for the pre-game boosts and the win sequence, lets the controller's
// swap input use an armed Bomb or ExplodeArea boost on a touched piece, and adds the tutorial component to the
// controller's object when it has none. Hooks already filled are kept.
void installLevelFlow(LevelManager& controller);

}  // namespace orv
