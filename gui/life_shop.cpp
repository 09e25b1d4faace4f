/*
 * Each time the popup is enabled, writes CostIfRefill to the price label and hides the buy button
 * if purchases are off; nothing here shows it again.
 */
#include "gui/life_shop.h"

#include <string>

#include "core/level_manager.h"
#include "platform/render.h"

namespace orv {

void LifeShop::onEnable() {
    if (GameObject* price = gameObject().find("Image/Buttons/BuyLife/Price"))
        if (auto* text = price->getComponent<UIText>()) text->text = std::to_string(CostIfRefill);
    if (LevelManager::THIS && !LevelManager::THIS->enableInApps)
        if (GameObject* buy = gameObject().find("Image/Buttons/BuyLife")) buy->setActive(false);
}

}  // namespace orv
