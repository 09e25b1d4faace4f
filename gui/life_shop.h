// The life shop: shows the refill price on its buy button, which stays hidden while in-app
// purchases are off (the level controller keeps them off).
#pragma once

#include "platform/object.h"

namespace orv {

class LifeShop : public Component {
public:
    int CostIfRefill = 12;

protected:
    void onEnable() override;
};

}  // namespace orv
