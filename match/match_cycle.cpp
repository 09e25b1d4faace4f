/*
 * Passes the board's requests straight to the static functions that carry them out, so a call
 * through the board's cycle pointer ends in the destruction, falling, refill or special-piece
 * code. Only CleanupMatches does work of its own: it turns the match finder's groups into plain
 * pointers. InstallMatchCycle hooks a board up to the one shared object, which must be done before
 * the board asks for a step.
 */
#include "match/match_cycle.h"

#include "board/field_board.h"
#include "board/item.h"
#include "board/square.h"
#include "match/block_destruction.h"
#include "match/combine_manager.h"
#include "match/item_destruction.h"
#include "match/item_falling.h"
#include "match/special_effects.h"
#include "match/square_refill.h"

namespace orv {

void MatchCycle::DestroyItem(Item& item, bool showScore, bool particles, Item* explodedItem, bool explEffect) {
    ItemDestruction::DestroyItem(item, showScore, particles, explodedItem, explEffect);
}
void MatchCycle::CheckSquareBelow(Item& item) { ItemFalling::CheckSquareBelow(item); }
void MatchCycle::DestroyBlock(Square& square) { BlockDestruction::DestroyBlock(square, false); }
void MatchCycle::CheckNullItem(Square& square) { SquareRefill::CheckNullItem(square); }
void MatchCycle::KindDestroy(Item& self, Item* item1, Item* item2) { SpecialEffects::Destroy(self, item1, item2); }
void MatchCycle::Check(Item& self, Item* item1, Item* item2) { SpecialEffects::Check(self, item1, item2); }
Item* MatchCycle::IngredientForPlain(Square& square) { return SquareRefill::GetIngredientItem(square); }

// The result holds one inner list per group found, in the finder's order. Empty handles are
// dropped but their group stays, so an inner list can be shorter than its group, or empty.
std::vector<std::vector<Item*>> MatchCycle::CleanupMatches(FieldBoard& board) {
    std::vector<std::vector<Item*>> out;
    for (const auto& list : CombineManager::Current().GetCombinedItems(board, false)) {
        std::vector<Item*> items;
        for (const auto& h : list)
            if (h) items.push_back(h.get());
        out.push_back(std::move(items));
    }
    return out;
}

MatchCycle& MatchCycle::Shared() {
    // No state: one object serves every thread's boards.
    static MatchCycle cycle;
    return cycle;
}

void InstallMatchCycle(FieldBoard& board) { board.cycle = &MatchCycle::Shared(); }

}  // namespace orv
