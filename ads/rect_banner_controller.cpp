#include "ads/rect_banner_controller.h"

#include "ads/google_admob_controller_single.h"
#include "platform/world.h"

namespace orv {

float BelowTheMediumRectangle() {
    const World& world = World::current();
    return bannerFrame(AdSize::mediumRectangle(), GoogleAdMobController_Single::RectBannerPosition,
                       static_cast<float>(world.screenWidth()), static_cast<float>(world.screenHeight()))
        .bottom();
}

void RectBannerController::onEnable() {
    auto* ads = GoogleAdMobController_Single::instance;
    if (ads && ads->bannerViewRect) ads->bannerViewRect->show();
}

void RectBannerController::onDisable() {
    auto* ads = GoogleAdMobController_Single::instance;
    if (ads && ads->bannerViewRect) ads->bannerViewRect->hide();
}

}  // namespace orv
