#include "match/match_cycle.h"

#include "board/field_board.h"
#include "board/item.h"
#include "board/item_hooks.h"
#include "board/square.h"
#include "core/level_flow.h"
#include "match/block_destruction.h"
#include "match/combine_manager.h"
#include "match/falling_down.h"
#include "match/item_destruction.h"
#include "match/item_falling.h"
#include "match/square_refill.h"

namespace orv {

void InstallMatchCycle() {
    ItemHooks& hooks = ItemHooks::current();
    hooks.destroyItem = [](Item& item, bool showScore, bool particles, Item* explodedItem, bool explEffect) {
        ItemDestruction::DestroyItem(item, showScore, particles, explodedItem, explEffect);
    };
    hooks.checkSquareBelow = [](Item& item) { ItemFalling::CheckSquareBelow(item); };
    hooks.destroyBlock = [](Square& square) { BlockDestruction::DestroyBlock(square, false); };
    hooks.checkNullItem = [](Square& square) { SquareRefill::CheckNullItem(square); };
    hooks.ingredientForPlain = [](Square& square) { return SquareRefill::GetIngredientItem(square); };

    InitialCleanupSearch::current().matches = [](FieldBoard& board) {
        std::vector<std::vector<Item*>> out;
        for (const auto& list : CombineManager::Current().GetCombinedItems(board, false)) {
            std::vector<Item*> items;
            for (const auto& h : list)
                if (h) items.push_back(h.get());
            out.push_back(std::move(items));
        }
        return out;
    };
    LevelFlowHooks::current().findMatches = [] { FallingDown::FindMatches(); };
}

}  // namespace orv
