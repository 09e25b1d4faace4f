/*
 * Fills the life and boost shops and turns a press on a boost's button into a purchase. SetBoost
 * writes the count and price on labels and keeps the callback; BuyBoost reads both numbers back
 * from the labels of the pressed button, so the label text carries the data between them. Away
 * from the map, opening the boost shop pauses the game and closing it resumes play.
 */
#include "gui/shops.h"

#include <charconv>

#include "core/level_manager.h"
#include "gui/animation_event_manager.h"
#include "platform/log.h"

namespace orv {

namespace {

void setText(GameObject* obj, const std::string& text) {
    if (!obj) return;
    if (auto* t = obj->getComponent<UIText>()) t->text = text;
}

}  // namespace

// Removes every `drop`, trims spaces and requires the whole rest to be a number: "x5" without "x"
// gives 5, while "5 left" is logged and refused. `out` may already be written when the result is
// false, so callers must go by the result.
bool labelNumber(const GameObject* label, const std::string& drop, int& out) {
    if (!label) return false;
    auto* text = label->getComponent<UIText>();
    if (!text) return false;
    std::string s = text->text;
    if (!drop.empty())
        for (auto at = s.find(drop); at != std::string::npos; at = s.find(drop)) s.erase(at, drop.size());
    auto first = s.find_first_not_of(' ');
    auto last = s.find_last_not_of(' ');
    if (first == std::string::npos) return false;
    const char* begin = s.data() + first;
    const char* end = s.data() + last + 1;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    if (ec != std::errc() || ptr != end) {
        Log::errorf("\"{}\" on \"{}\" is not a number", text->text, label->name);
        return false;
    }
    return true;
}

void LifeShop::onEnable() {
    setText(gameObject().find("Image/Buttons/BuyLife/Price"), std::to_string(CostIfRefill));
    if (LevelManager::THIS && !LevelManager::THIS->enableInApps)
        if (GameObject* buy = gameObject().find("Image/Buttons/BuyLife")) buy->setActive(false);
}

void BoostShop::SetBoost(const BoostProduct& product, std::function<void()> onBought) {
    boostType = product.boostType;
    // onEnable hides the icons of all products, so the shop is activated before this product's
    // icon is shown.
    gameObject().setActive(true);
    if (product.boostIconObject) product.boostIconObject->setActive(true);
    // No localisation tables ship with the game: the texts are the fallbacks.
    if (description) description->text = product.description;
    setText(gameObject().find("Image/BuyBoost/Count"), "x" + std::to_string(product.count));
    setText(gameObject().find("Image/BuyBoost/Price"), std::to_string(product.GemPrices));
    if (boostName) boostName->text = product.name;
    if (icon && !product.icon.empty()) icon->sprite = product.icon;
    callback = std::move(onBought);
}

void BoostShop::BuyBoost(GameObject* button) {
    if (!button) return;
    int count = 0, price = 0;
    // A missing or unreadable label ends the purchase here, before the menu is asked for anything.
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
    // During destruction the game state is left alone, so that tearing down the shop does not set
    // it to Playing.
    if (gameObject().destroyed()) return;
    if (LevelManager::THIS && LevelManager::GetGameStatus() != GameState::Map)
        LevelManager::THIS->gameStatus(GameState::Playing);
}

}  // namespace orv
