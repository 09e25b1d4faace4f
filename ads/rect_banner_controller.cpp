/*
 * Shows the medium-rectangle banner while its component is enabled and hides it on disabling,
 * doing nothing without a controller or a view.
 */
#include "ads/rect_banner_controller.h"

#include "ads/google_admob_controller_single.h"

namespace orv {

void RectBannerController::onEnable() {
    auto* ads = GoogleAdMobController_Single::instance;
    if (ads && ads->bannerViewRect) ads->bannerViewRect->show();
}

void RectBannerController::onDisable() {
    auto* ads = GoogleAdMobController_Single::instance;
    if (ads && ads->bannerViewRect) ads->bannerViewRect->hide();
}

}  // namespace orv
