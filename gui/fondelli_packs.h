// The gem shop's packs, in the order of the level controller's gem products; the menu controller
// writes each product's count and price on its pack when the shop is shown.
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

namespace orv {

class FondelliPacks : public Component {
public:
    std::vector<Handle<GameObject>> packs;
};

}  // namespace orv
