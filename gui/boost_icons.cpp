#include "gui/boost_icons.h"

#include <string>

#include "core/boosts.h"
#include "core/level_manager.h"
#include "gui/init_script.h"
#include "platform/render.h"

namespace orv {

void InitBoost(BoostIcon& icon) {
    // A boost chosen for a level already started has been spent: its button shows unchecked again.
    if (Boosts::IsPreGame(icon.type) && LevelManager::THIS)
        icon.checkOn = Boosts::PreGameChosen(*LevelManager::THIS, icon.type);
    int owned = InitScript::boostCount(icon.type);
    if (icon.countLabel) {
        icon.countLabel->setActive(owned > 0);
        if (auto* text = icon.countLabel->getComponent<UIText>()) text->text = std::to_string(owned);
        else if (auto* child = icon.countLabel->getComponentInChildren<UIText>(true))
            child->text = std::to_string(owned);
    }
    if (icon.plus) icon.plus->setActive(owned <= 0);
    if (icon.lockObject) icon.lockObject->setActive(false);
    if (icon.check) icon.check->setActive(icon.checkOn);
}

}  // namespace orv
