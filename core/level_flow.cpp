/*
 * Fills the gaps in a controller's level flow and leaves filled ones alone, so a second call
 * changes nothing.
 */
#include "core/level_flow.h"

#include "core/boost_explosion.h"
#include "core/level_manager.h"
#include "core/tutorial.h"
#include "match/swap_input.h"

namespace orv {

// The two hooks capture the controller by reference, so they must not be called once it is
// destroyed.
void installLevelFlow(LevelManager& controller) {
    if (!controller.hooks.setPreBoosts) controller.hooks.setPreBoosts = [&controller] { controller.SetPreBoosts(); };
    if (!controller.hooks.winSequence)
        controller.hooks.winSequence = [&controller] { return controller.PreWinAnimationsCor(); };
    if (auto* swap = controller.gameObject().getComponent<SwapInput>(); swap && !swap->boostOnPiece)
        swap->boostOnPiece = UseBoostOnPiece;
    if (!controller.gameObject().getComponent<TutorialManager>())
        controller.gameObject().addComponent<TutorialManager>();
}

}  // namespace orv
