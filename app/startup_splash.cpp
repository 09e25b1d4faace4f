/*
 * Advances one clock each frame and drives both the bar and the scene load from it, each with its
 * own duration.
 */
#include "app/startup_splash.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/time.h"
#include "platform/world.h"

namespace orv {

void StartupSplash::start() {
    if (UIImage* b = bar.get()) b->fillAmount = 0;
}

void StartupSplash::update() {
    elapsed_ += Time::deltaTime();
    // The floor avoids dividing by zero; 0.5 of 2 seconds gives 0.25, shown as 25%.
    float fill = std::clamp(elapsed_ / std::max(fillDuration, 1e-3f), 0.f, 1.f);
    if (UIImage* b = bar.get()) b->fillAmount = fill;
    if (UIText* t = barText.get()) t->text = fmt::format("{}%", static_cast<int>(std::lround(fill * 100)));
    if (!loading_ && elapsed_ >= loadAfter) {
        // Set first, so later frames don't request the load again.
        loading_ = true;
        World::current().loadSceneAsync(sceneName);
    }
}

}  // namespace orv
