/*
 * Hands a text to the Android bridge from a routine that the click starts.
 */
#include "shell/share_button.h"

#include "platform/android.h"
#include "platform/log.h"
#include "platform/world.h"

namespace orv {

void ShareButton::OnAndroidTextSharingClick() { startRoutine(ShareAndroidText()); }

void ShareButton::exitGame() { World::current().quit(); }

Routine ShareButton::ShareAndroidText() {
    // Suspends until the frame ends, so the bridge is not called from inside the click handler.
    co_await endOfFrame();
    AndroidBridge* android = AndroidBridge::instance();
    if (!android) {
        Log::error("cannot share: this device has no share sheet");
        co_return;
    }
    android->share({.chooserTitle = "Share Via", .type = "text/plain", .subject = subject, .text = body});
}

}  // namespace orv
