/*
 * Connects the level flow to a controller and to the thread's swap hooks, filling only what is
 * still empty, so a second call changes nothing.
 */
#include "core/level_flow.h"

#include "core/boost_explosion.h"
#include "core/level_manager.h"
#include "core/tutorial.h"
#include "match/swap_input.h"

namespace orv {

LevelFlowHooks& LevelFlowHooks::current() {
    static thread_local LevelFlowHooks hooks;
    return hooks;
}

void installLevelFlow(LevelManager& controller) {
    // The lambda holds a reference to the controller, so it must not be called after the
    // controller is gone.
    if (!controller.hooks.setPreBoosts) controller.hooks.setPreBoosts = [&controller] { controller.SetPreBoosts(); };
    if (!controller.hooks.winSequence)
        controller.hooks.winSequence = [&controller] { return controller.PreWinAnimationsCor(); };
    if (auto& boost = SwapHooks::current().boostOnPiece; !boost) boost = UseBoostOnPiece;
    if (!controller.gameObject().getComponent<TutorialManager>())
        controller.gameObject().addComponent<TutorialManager>();
}

}  // namespace orv
