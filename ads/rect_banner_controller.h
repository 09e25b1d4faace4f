// Placement of the medium-rectangle banner. A screen that displays it carries a
// RectBannerController: the banner is shown when the screen is shown and hidden when the screen is
// hidden or goes away; the last show or hide wins, with no counting of screens. BannerAdGameplay
// marks a screen without changing any banner.
#pragma once

#include "platform/object.h"

namespace orv {

// The height (logical pixels of the portrait screen, y up) below which the shown medium rectangle
// covers nothing. A screen that carries RectBannerController keeps every control below it.
[[nodiscard]] float BelowTheMediumRectangle();

class RectBannerController : public Component {
protected:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;  // a screen that turns moves the banner shown

private:
    int screenChangesSeen_ = 0;
};

class BannerAdGameplay : public Component {};

}  // namespace orv
