// The one place the shell reaches the ad controller: the splash offers the app-open ad here.
#pragma once

namespace orv {

// Asks the ad controller to show its app-open ad (shown only if one has loaded and not expired).
// Says whether a controller was there to ask.
bool offerAppOpenAd();

}  // namespace orv
