// How a piece leaves the board: the start of its destruction (with the protections that stop
// it), the timed destruction sequence (sound, effects, score, targets, the kind's own effect) and
// the final removal, which first turns a piece with a pending kind into that special piece.
// Item::DestroyItem comes here through the board's cycle (MatchCycle); a special kind's effect must end
// with DestroyBehaviour so that the piece is removed.
#pragma once

#include "platform/routine.h"

namespace orv {

class Item;

class ItemDestruction {
public:
    // Pending kinds met during the win animations; the fifth and later are dropped. The win
    // sequence starts it again for each level.
    static thread_local int finishBonusCounter;
    // Whether a pending kind met now is made: always in play; during the win animations only up
    // to the fourth (this counts it).
    [[nodiscard]] static bool PendingKindMade();

    static void DestroyItem(Item& item, bool showScore, bool particles, Item* explodedItem, bool explEffect);
    static void StopDestroy(Item& item);
    // Destroy animation, a short wait, then the final removal.
    static void SmoothDestroy(Item& item);
    // The final removal (turning into the pending special piece first).
    static void DestroyBehaviour(Item& item);

private:
    static Routine DestroyingSequence(Item* item, bool showScore, bool particles, bool explEffect);
    static Routine DestroyDelay(Item* item);
    static Routine SmoothDestroyCor(Item* item);
};

}  // namespace orv
