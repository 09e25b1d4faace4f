/*
 * Shows one boost for sale and passes the purchase on to the popup controller on the same object.
 * SetBoost fills the labels and keeps the callback, BuyBoost reads count and price back from the
 * button's labels, and enabling and disabling hold and resume play away from the map.
 */
#include "gui/boost_shop.h"

#include "core/level_manager.h"
#include "gui/animation_event_manager.h"
#include "gui/label_number.h"
#include "platform/texts.h"

namespace orv {

namespace {

void setText(GameObject* obj, const std::string& text) {
    if (!obj) return;
    if (auto* t = obj->getComponent<UIText>()) t->text = text;
}

}  // namespace

void BoostShop::SetBoost(const BoostProduct& product, std::function<void()> onBought) {
    boostType = product.boostType;
    // Must come before the icon is shown: opening a closed shop runs onEnable, which hides the
    // icons of all products.
    gameObject().setActive(true);
    if (product.boostIconObject) product.boostIconObject->setActive(true);
    // The product's texts are its English ones, looked up in the language in use.
    if (description) description->text = tr(product.description);
    setText(gameObject().find("Image/BuyBoost/Count"), "x" + std::to_string(product.count));
    setText(gameObject().find("Image/BuyBoost/Price"), std::to_string(product.GemPrices));
    if (boostName) boostName->text = tr(product.name);
    if (icon && !product.icon.empty()) icon->sprite = product.icon;
    callback = std::move(onBought);
}

void BoostShop::BuyBoost(GameObject* button) {
    if (!button) return;
    int count = 0, price = 0;
    // Undoes SetBoost's formatting: "x5" gives 5. If either label gives no number, nothing is
    // bought.
    if (!labelNumber(button->find("Count"), "x", count) || !labelNumber(button->find("Price"), "", price)) return;
    if (auto* menu = getComponent<AnimationEventManager>()) menu->BuyBoost(boostType, price, count, callback);
}

void BoostShop::onEnable() {
    for (auto& product : boostProducts)
        if (product.boostIconObject) product.boostIconObject->setActive(false);
    // A shop over the board holds play while it is open.
    if (LevelManager::THIS && LevelManager::GetGameStatus() != GameState::Map)
        LevelManager::THIS->gameStatus(GameState::Pause);
}

void BoostShop::onDisable() {
    // A shop destroyed with its scene must not set the game playing again.
    if (gameObject().destroyed()) return;
    if (LevelManager::THIS && LevelManager::GetGameStatus() != GameState::Map)
        LevelManager::THIS->gameStatus(GameState::Playing);
}

}  // namespace orv
