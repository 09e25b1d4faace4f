// How a hit takes a blocker layer off a square: the 0.2 s protection against a second hit, the
// hits passed on to solid neighbours and spirals, the flight of the removed layer, the target
// count and the refill of a square that became free; and the clearing of big blocks, which
// go as a whole once every square they cover is clear.
#pragma once

#include "platform/routine.h"

namespace orv {

class FieldBoard;
class Square;

class BlockDestruction {
public:
    static constexpr float kHitProtection = 0.2f;
    static constexpr float kBigBlockCheckDelay = 1.5f;

    // Destroys the top blocker layer of the square (or the spiral piece on it). `destroyTarget`
    // also removes a layer protected by cannotBeDestroy.
    static void DestroyBlock(Square& square, bool destroyTarget = false);
    // Starts the big-block check when the square's top layer belongs to a big block.
    static void CheckBigBlockCleared(Square& square);
    static void CheckBigBlocksCleared(FieldBoard& field);

private:
    static Routine CheckClearTarget(Square* square, Square* layer);
};

}  // namespace orv
