// The picture of the reward popup: which of its sprites (lives, gems, …) the reward shows.
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/render.h"

namespace orv {

class RewardIcon : public Component {
public:
    std::vector<std::string> sprites{"ui/reward/gems", "ui/reward/lifes"};
    Handle<UIImage> icon;

    void SetIconSprite(int index) {
        if (index < 0 || index >= static_cast<int>(sprites.size())) return;
        UIImage* image = icon ? icon.get() : getComponent<UIImage>();
        if (image) image->sprite = sprites[static_cast<std::size_t>(index)];
    }
};

}  // namespace orv
