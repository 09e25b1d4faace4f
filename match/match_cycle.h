// Wires the match cycle into the board model and the level flow of this thread's game: piece
// destruction, falling, blocker destruction, refills, ingredient refills, the initial clean-up's
// match search and the level flow's match request. The scene builder calls it once per world
// (tests call it after making their world); calling it again changes nothing.
#pragma once

namespace orv {

void InstallMatchCycle();

}  // namespace orv
