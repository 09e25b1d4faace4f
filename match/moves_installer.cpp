/*
 * Adds the swap, search and regeneration components to the controller's game object where they are
 * absent, then fills the controller's hooks, so a repeated install reuses the components.
 */
#include "match/moves_installer.h"

#include "match/ai.h"
#include "match/board_regeneration.h"
#include "match/idle_direction_hint.h"
#include "match/swap_input.h"
#include "play/play_state.h"

namespace orv {

void MovesInstaller::install(PlayState& controller) {
    GameObject& host = controller.host().gameObject();
    if (!host.getComponent<SwapInput>()) host.addComponent<SwapInput>();
    AI* ai = host.getComponent<AI>();
    if (!ai) ai = &host.addComponent<AI>();
    if (!host.getComponent<BoardRegeneration>()) host.addComponent<BoardRegeneration>();
    Handle<AI> search(ai);
    // The hook tests its handle at each call and does nothing when it is empty.
    controller.hooks.startPossibleMoveSearch = [search] {
        if (search) search->startSearch();
    };
    controller.hooks.idleHint = [] { return IdleDirectionHint::IdleItemsDirection(); };
}

}  // namespace orv
