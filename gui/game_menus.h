// Puts the menus and the economy into a map/board scene: the popups under "CanvasGlobal" with
// the scene's MenuReference pointing at them, the economy holder with its server date, the
// sound and music banks, the settings of "Scriptable/MenuSettings" on the level controller, and
// the level controller's calls into the menus (continue offer, completion sound, gems reward,
// score bar, exit date, game-start check). The app's scene builders call it.
#pragma once

#include "gui/popup_builders.h"
#include "platform/handle.h"

namespace orv {

class LevelManager;
class RemoteTimeService;
class InitScript;

struct GameMenus {
    Handle<GameObject> canvas;  // "CanvasGlobal"
    GamePopups popups;
    Handle<InitScript> economy;
};

// `timeService` (non-owning, may be null for the device clock) answers the lives counter's date.
GameMenus installGameMenus(LevelManager& controller, RemoteTimeService* timeService = nullptr);

// Fills the controller's calls into the menus; installGameMenus does it too.
void connectLevelHooks(LevelManager& controller);

}  // namespace orv
