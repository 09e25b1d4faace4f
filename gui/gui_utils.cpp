/*
 * Gates a level start on the shared life count; StartGame passes on a state change or opens a menu
 * and does not write the count itself.
 */
#include "gui/gui_utils.h"

#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "gui/init_script.h"

namespace orv {

void GUIUtils::StartGame() {
    LevelManager* controller = LevelManager::THIS;
    if (!controller) return;
    if (InitScript::lifes > 0 || controller->DebugSettings.AI) controller->gameStatus(GameState::PrepareGame);
    else BuyLifeShop();
}

void GUIUtils::BuyLifeShop() {
    InitScript* economy = InitScript::Instance;
    if (!economy || InitScript::lifes >= economy->CapOfLife) return;
    if (MenuReference::THIS) MenuReference::show(MenuReference::THIS->LiveShop);
}

}  // namespace orv
