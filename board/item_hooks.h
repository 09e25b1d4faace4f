// Calls from the board model into the match cycle, which is built on top of it: a piece's
// destruction, its per-frame falling check, the destruction of a square's blocker, a square's
// refill and the special pieces' effects. The match cycle fills them when its world starts (the
// game's scene builder checks it did); an empty hook falls back to the plain behaviour noted at
// each entry.
#pragma once

#include <functional>
#include <string>

namespace orv {

class Item;
class Square;

struct ItemHooks {
    // Item::DestroyItem. Empty: the piece is marked destroying and goes back to the pool.
    std::function<void(Item& item, bool showScore, bool particles, Item* explodedItem, bool explEffect)> destroyItem;
    // Item::CheckSquareBelow (falling). Empty: nothing happens.
    std::function<void(Item& item)> checkSquareBelow;
    // Square::DestroyBlock. Empty: the top layer is removed.
    std::function<void(Square& square)> destroyBlock;
    // Square refill check, started when an entry square loses its piece outside RegenLevel.
    std::function<void(Square& square)> checkNullItem;
    // The special piece's own effect when it goes off (IItemInterface::Destroy), and its
    // activation against another piece (Item::Check).
    std::function<void(Item& self, Item* item1, Item* item2)> kindDestroy;
    std::function<void(Item& self, Item* item1, Item* item2)> check;
    // Square::GenItem asks it before making a plain piece: an ingredient instead, or none.
    std::function<Item*(Square& square)> ingredientForPlain;
    // Square::GenItem asks whether the new piece waits to become the square's piece until it
    // arrives (pieces still falling towards the square). Empty: it becomes it at once.
    std::function<bool(Square& square, Item& piece)> deferSquareAssignment;

    // The hooks of this thread's game.
    [[nodiscard]] static ItemHooks& current();
};

}  // namespace orv
