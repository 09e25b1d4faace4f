/*
 * Passes the splash's request on; true means a controller existed, not that an ad appeared.
 */
#include "shell/app_open_ad.h"

#include "ads/google_admob_controller_single.h"

namespace orv {

bool offerAppOpenAd() {
    GoogleAdMobController_Single* controller = GoogleAdMobController_Single::instance;
    if (!controller) return false;
    controller->ShowAppOpenAd();
    return true;
}

}  // namespace orv
