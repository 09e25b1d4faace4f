#include "shell/app_open_ad.h"

#include "platform/ads.h"

namespace orv {

bool offerAppOpenAd() {
    AdRequests* controller = AdRequests::instance();
    if (!controller) return false;
    controller->ShowAppOpenAd();
    return true;
}

}  // namespace orv
