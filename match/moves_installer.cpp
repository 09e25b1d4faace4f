/*
 * Adds the input, search and regeneration components to the level controller's object and points
 * the controller, swap and effect hooks at them and at the match code. The hooks run later, during
 * play. The swap and effect entries set here are also set by InstallMatchCycle with functions that
 * forward to the same calls, so a change to one set needs the same change in the other.
 */
#include "match/moves_installer.h"

#include <memory>

#include "core/level_manager.h"
#include "match/combine.h"
#include "match/destroying_pipeline.h"
#include "match/falling_down.h"
#include "match/item_destruction.h"
#include "match/matches_around.h"
#include "match/target_checks.h"
#include "match/ai.h"
#include "match/board_regeneration.h"
#include "match/idle_direction_hint.h"
#include "match/special_effects.h"
#include "match/swap_input.h"

namespace orv {

void MovesInstaller::install(LevelManager& controller) {
    GameObject& host = controller.gameObject();
    // Each component is added only when the object lacks it, so installing twice on one controller
    // does not give it two inputs or two searches.
    if (!host.getComponent<SwapInput>()) host.addComponent<SwapInput>();
    AI* ai = host.getComponent<AI>();
    if (!ai) ai = &host.addComponent<AI>();
    if (!host.getComponent<BoardRegeneration>()) host.addComponent<BoardRegeneration>();
    // The hook runs after this function has returned, so it keeps a Handle and tests it at each
    // call; with an empty handle no search is started.
    Handle<AI> search(ai);
    controller.hooks.startPossibleMoveSearch = [search] {
        if (search) search->startSearch();
    };
    controller.hooks.idleHint = [] { return IdleDirectionHint::IdleItemsDirection(); };
    connectMatchCycle();
}

namespace {

// Queues pieces as one batch; the result turns true once the batch is through.
std::function<bool()> queue(const std::vector<Item*>& items) {
    // Shared ownership keeps the flag alive for both the pipeline's callback and the poll
    // function, whichever is dropped last.
    auto done = std::make_shared<bool>(false);
    DestroyingPipeline::Instance().DestroyItems(items, {}, [done] { *done = true; });
    return [done] { return *done; };
}

}  // namespace

void MovesInstaller::connectMatchCycle() {
    SpecialEffects::install();
    EffectHooks& e = EffectHooks::current();
    e.destroyBehaviour = [](Item& it) { ItemDestruction::DestroyBehaviour(it); };
    e.smoothDestroy = [](Item& it) { ItemDestruction::SmoothDestroy(it); };
    e.stopDestroy = [](Item& it) { ItemDestruction::StopDestroy(it); };
    e.checkItems = [](const std::vector<Item*>& items) { TargetChecks::CheckItems(items); };
    e.checkSquares = [](const std::vector<Square*>& squares) { TargetChecks::CheckSquares(squares); };
    e.findMatches = [] { FallingDown::FindMatches(); };
    e.destroyPipeline = queue;

    SwapHooks& s = SwapHooks::current();
    s.matchesAround = [](Item& piece) {
        std::vector<SwapMatch> out;
        // The search behind this adds the number of combines to the controller's combo counter, so
        // call the hook once per judged piece.
        for (const Combine& c : GetMatchesAround(piece)) {
            SwapMatch m;
            m.items = c.items;
            m.color = c.color;
            m.nextType = c.nextType;
            out.push_back(std::move(m));
        }
        return out;
    };
    s.findMatches = [] { FallingDown::FindMatches(); };
    s.destroyPieces = queue;
}

}  // namespace orv
