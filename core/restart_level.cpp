#include "core/restart_level.h"

#include "core/level_manager.h"
#include "platform/log.h"
#include "platform/world.h"

namespace orv {

RestartLevel& RestartLevel::create() {
    GameObject& marker = GameObject::create("RestartLevel");
    World::current().dontDestroyOnLoad(marker);
    return marker.addComponent<RestartLevel>();
}

bool RestartLevel::exists() { return World::current().findObjectOfType<RestartLevel>() != nullptr; }

void RestartLevel::start() { startRoutine(startLevelWhenReady()); }

Routine RestartLevel::startLevelWhenReady() {
    // The old scene's controller still exists in the frame the reload was asked for; the new one
    // is there once it has run its first enable (which enters the map).
    co_await nextFrame();
    co_await until([] { return LevelManager::THIS && LevelManager::THIS->initialized(); });
    Log::info("restart");
    LevelManager& controller = *LevelManager::THIS;
    if (controller.hooks.startGameCheck) controller.hooks.startGameCheck();
    else controller.gameStatus(GameState::PrepareGame);
    destroy(&gameObject());
}

}  // namespace orv
