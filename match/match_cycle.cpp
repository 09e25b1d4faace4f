/*
 * Fills the hook tables through which the board model, the level flow, the swap and the special
 * effects call into match detection, destruction, falling and refills. No match code runs during
 * the setup: each entry is a small function that forwards to it when invoked later. The swap and
 * the effects share one way to queue pieces, which hands back a function to poll for the end of
 * the batch.
 */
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
#include "match/destroying_pipeline.h"
#include "match/item_falling.h"
#include "match/match_context.h"
#include "match/matches_around.h"
#include "match/special_effects.h"
#include "match/square_refill.h"
#include "match/swap_input.h"
#include "match/target_checks.h"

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
        // Handles become plain pointers and empty ones are dropped, so a list can come out shorter
        // than the match finder made it, or even empty.
        for (const auto& list : CombineManager::Current().GetCombinedItems(board, false)) {
            std::vector<Item*> items;
            for (const auto& h : list)
                if (h) items.push_back(h.get());
            out.push_back(std::move(items));
        }
        return out;
    };
    LevelFlowHooks::current().findMatches = [] { FallingDown::FindMatches(); };

    // Queues pieces and says when their batch is through.
    auto queue = [](const std::vector<Item*>& pieces) -> std::function<bool()> {
        // The flag is shared by the pipeline's callback and the returned poll function, since both
        // can outlive this call; a plain local would be gone by the time they run.
        auto finished = std::make_shared<bool>(false);
        DestroyingPipeline::Instance().DestroyItems(pieces, {}, [finished] { *finished = true; });
        return [finished] { return *finished; };
    };

    SwapHooks& swap = SwapHooks::current();
    swap.matchesAround = [](Item& piece) {
        std::vector<SwapMatch> out;
        // GetMatchesAround also raises the controller's combo counter, so a call through this hook
        // is not a mere query.
        for (Combine& c : GetMatchesAround(piece)) {
            SwapMatch m;
            m.items = std::move(c.items);
            m.color = c.color;
            m.nextType = c.nextType;
            out.push_back(std::move(m));
        }
        return out;
    };
    swap.findMatches = [] { FallingDown::FindMatches(); };
    swap.destroyPieces = queue;
    swap.checkBottom = [] {
        // The board is looked up at each call, so the hook follows a change of board and does
        // nothing when there is none.
        if (FieldBoard* field = match::PlayedField()) TargetChecks::CheckBottom(*field);
    };

    EffectHooks& effects = EffectHooks::current();
    effects.destroyBehaviour = [](Item& item) { ItemDestruction::DestroyBehaviour(item); };
    effects.smoothDestroy = [](Item& item) { ItemDestruction::SmoothDestroy(item); };
    effects.stopDestroy = [](Item& item) { ItemDestruction::StopDestroy(item); };
    effects.checkItems = [](const std::vector<Item*>& items) { TargetChecks::CheckItems(items); };
    effects.checkSquares = [](const std::vector<Square*>& squares) { TargetChecks::CheckSquares(squares); };
    effects.findMatches = [] { FallingDown::FindMatches(); };
    effects.destroyPipeline = queue;
}

}  // namespace orv
