/*
 * Moves the level on to Playing in answer to two controller events, looking the controller up
 * afresh each time.
 */
#include "core/tutorial.h"

#include "board/level_data.h"
#include "core/level_manager.h"

namespace orv {

void TutorialManager::onEnable() {
    waitForTutorial_ = EventSubscription(LevelManager::OnWaitForTutorial, [this] { onWaitForTutorial(); });
    startPlay_ = EventSubscription(LevelManager::OnStartPlay, [this] { onStartPlay(); });
}

void TutorialManager::onDisable() {
    waitForTutorial_.reset();
    startPlay_.reset();
}

void TutorialManager::onWaitForTutorial() {
    LevelManager* controller = LevelManager::THIS;
    if (!controller) return;
    // Missing level data counts as naming no tutorial, so play still starts.
    bool named = controller->levelData && controller->levelData->selectedTutorial > 0;
    if (!named) controller->gameStatus(GameState::Playing);
}

void TutorialManager::onStartPlay() {
    LevelManager* controller = LevelManager::THIS;
    // Only a level still in Tutorial moves on; in other states the event changes nothing.
    if (controller && controller->gameStatus() == GameState::Tutorial) controller->gameStatus(GameState::Playing);
}

}  // namespace orv
