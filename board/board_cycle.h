// What a board asks of the match cycle that plays on it: a piece's destruction, its per-frame
// falling check, the destruction of a square's blocker, an entry square's refill, the special
// pieces' effects, the ingredient a refill makes instead of a plain piece, and the match search of
// the initial clean-up. The board holds the cycle it plays under (FieldBoard::cycle); the level
// controller sets the match cycle on every board it makes. A board with none, as in tests of a
// single board, gets the plain behaviour noted at each entry, and a test may override one entry.
#pragma once

#include <vector>

namespace orv {

class FieldBoard;
class Item;
class Square;

class BoardCycle {
public:
    virtual ~BoardCycle() = default;

    // Item::DestroyItem. Plain: the piece is marked destroying and goes back to the pool.
    virtual void DestroyItem(Item& item, bool showScore, bool particles, Item* explodedItem, bool explEffect);
    // Item::CheckSquareBelow (falling). Plain: nothing happens.
    virtual void CheckSquareBelow(Item& item);
    // Square::DestroyBlock. Plain: the top layer is removed.
    virtual void DestroyBlock(Square& square);
    // An entry square lost its piece outside a regeneration. Plain: nothing happens.
    virtual void CheckNullItem(Square& square);
    // The special piece's own effect when it goes off (IItemInterface::Destroy), and its
    // activation against another piece (Item::Check). Plain: nothing happens.
    virtual void KindDestroy(Item& self, Item* item1, Item* item2);
    virtual void Check(Item& self, Item* item1, Item* item2);
    // Square::GenItem asks it before making a plain piece: an ingredient instead, or none (plain).
    virtual Item* IngredientForPlain(Square& square);
    // The matches the initial clean-up recolours. Plain: lines of three (LocalLines).
    virtual std::vector<std::vector<Item*>> CleanupMatches(FieldBoard& board);

    // The plain behaviour, shared by every board that has no cycle of its own.
    [[nodiscard]] static BoardCycle& Plain();
};

// The cycle a board plays under: its own, or the plain one.
[[nodiscard]] BoardCycle& cycleOf(const FieldBoard* board);

}  // namespace orv
