/*
 * Shows the controller's medium rectangle while a screen is enabled, placing it by the screen's
 * present shape, and hides it on disable. Each frame compares the world's count of screen changes
 * with the last one seen and places the banner again when they differ.
 */
#include "ads/rect_banner_controller.h"

#include "ads/google_admob_controller_single.h"
#include "platform/render.h"
#include "platform/world.h"

namespace orv {

float BelowTheMediumRectangle() {
    // Screens are laid out for the portrait screen, whatever the screen's shape now.
    return bannerFrame(AdSize::mediumRectangle(), GoogleAdMobController_Single::RectBannerPosition, kPortraitWidth,
                       kPortraitHeight)
        .bottom();
}

void RectBannerController::onEnable() {
    auto* ads = GoogleAdMobController_Single::instance;
    // Recorded before the early return, so without a banner lateUpdate() does not retry every
    // frame.
    screenChangesSeen_ = World::current().screenChanges();
    if (!ads || !ads->bannerViewRect) return;
    ads->bannerViewRect->setPosition(World::current().landscape()
                                         ? GoogleAdMobController_Single::RectBannerLandscapePosition
                                         : GoogleAdMobController_Single::RectBannerPosition);
    ads->bannerViewRect->show();
}

void RectBannerController::lateUpdate() {
    if (World::current().screenChanges() == screenChangesSeen_) return;
    onEnable();
}

void RectBannerController::onDisable() {
    auto* ads = GoogleAdMobController_Single::instance;
    if (ads && ads->bannerViewRect) ads->bannerViewRect->hide();
}

}  // namespace orv
