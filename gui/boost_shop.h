// The boost shop: shows one boost product (its picture, name, description, count and price) and
// buys it through the menu controller on the same popup. A boost button with none owned opens it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/render.h"
#include "play/boost_type.h"

namespace orv {

struct BoostProduct {
    BoostType boostType = BoostType::None;
    std::string icon;
    std::string description;
    int descriptionLocalizationRefrence = 0;
    std::string name;
    int nameLocalizationReference = 0;
    int count = 1;
    int GemPrices = 0;
    Handle<GameObject> boostIconObject;
};

class BoostShop : public Component {
public:
    std::vector<int> prices;
    Handle<UIImage> icon;
    Handle<UIText> description;
    Handle<UIText> boostName;
    std::function<void()> callback;
    BoostType boostType = BoostType::None;
    std::vector<BoostProduct> boostProducts;

    // Shows the shop for `product`; `onBought` runs after a purchase.
    void SetBoost(const BoostProduct& product, std::function<void()> onBought);
    // The buy button: count and price from its labels, the purchase through the menu controller.
    void BuyBoost(GameObject* button);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace orv
