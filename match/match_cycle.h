// The match cycle as the board sees it: a piece's destruction goes to ItemDestruction, its falling
// check to ItemFalling, a blocker's destruction to BlockDestruction, an entry square's refill and
// its ingredients to SquareRefill, the special pieces to SpecialEffects, and the initial clean-up
// searches with the match finder. It holds no state, so one object serves every board; the level
// controller sets it on each board it makes, and a test's board gets it through InstallMatchCycle.
#pragma once

#include "board/board_cycle.h"

namespace orv {

class MatchCycle : public BoardCycle {
public:
    void DestroyItem(Item& item, bool showScore, bool particles, Item* explodedItem, bool explEffect) override;
    void CheckSquareBelow(Item& item) override;
    void DestroyBlock(Square& square) override;
    void CheckNullItem(Square& square) override;
    void KindDestroy(Item& self, Item* item1, Item* item2) override;
    void Check(Item& self, Item* item1, Item* item2) override;
    Item* IngredientForPlain(Square& square) override;
    std::vector<std::vector<Item*>> CleanupMatches(FieldBoard& board) override;

    [[nodiscard]] static MatchCycle& Shared();
};

// Lets `board` play under the match cycle.
void InstallMatchCycle(FieldBoard& board);

}  // namespace orv
