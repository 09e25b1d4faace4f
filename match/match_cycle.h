// Wires the match cycle into the board model, the level flow, the swap and the special effects of
// this thread's game: piece destruction, falling, blocker destruction, refills, ingredient refills,
// the initial clean-up's match search, the local search and destruction queue the swap uses, and
// the removal, targets and cascade requests the effects use. The special effects fill their own
// entries (SpecialEffects::install); the level controller's object needs FallingDown::Instance(). The scene builder calls it once per world
// (tests call it after making their world); calling it again changes nothing.
#pragma once

namespace orv {

void InstallMatchCycle();

}  // namespace orv
