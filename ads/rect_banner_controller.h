// Placement of the medium-rectangle banner. A screen that displays it carries a
// RectBannerController: the banner is shown when the screen is shown and hidden when the screen is
// hidden or goes away; the last show or hide wins, with no counting of screens. BannerAdGameplay
// marks a screen without changing any banner.
#pragma once

#include "platform/object.h"

namespace orv {

// The height (logical pixels, y up) below which the shown medium rectangle covers nothing on this
// world's screen. A screen that carries RectBannerController keeps every control below it.
[[nodiscard]] float BelowTheMediumRectangle();

class RectBannerController : public Component {
protected:
    void onEnable() override;
    void onDisable() override;
};

class BannerAdGameplay : public Component {};

}  // namespace orv
