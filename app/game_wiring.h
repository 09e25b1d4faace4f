// The one place where the map/board scene connects its parts: the score popups, the striped-line
// effect, the combo words, the win trails and the complete word on the level controller; the
// target slots the collected pieces fly to; the boost bar; and the check that nothing was left
// out. Building a scene whose level controller, match cycle, level flow or menus lack a hook or
// a scene reference fails with a SceneWiringError that names each one missing.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace orv {

class BoostBar;
class GameObject;
class LevelManager;
struct GameMenus;

struct SceneWiringError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The objects of the board half the scene builder made for the controller.
struct LevelScreen {
    GameObject* scoreCanvas = nullptr;  // "CanvasScore": world-space parent of the score popups
    GameObject* movesLabel = nullptr;   // the "Limit" label the win trails start from
    BoostBar* boostBar = nullptr;
};

// Sets the controller's templates and references, the target slots' position and the boost bar.
void wireGameScene(LevelManager& controller, const GameMenus& menus, const LevelScreen& screen);

// The names of the hooks and scene references left unset in this thread's game
// ("LevelHooks::idleHint", "LevelManager::gratzWords", …); empty when everything is wired.
[[nodiscard]] std::vector<std::string> unsetGameHooks(const LevelManager& controller);

// Throws SceneWiringError naming the scene and every unset hook.
void requireGameHooks(const std::string& scene, const LevelManager& controller);

}  // namespace orv
