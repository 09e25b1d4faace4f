/*
 * Drives the splash with two routines started together: one raises the fill each frame and writes
 * it to the bar, the other waits out its delays and asks for the next scene. Neither waits for the
 * other. update() reads the fill back from the bar and turns it into text. The overlay shares no
 * state with the splash; each request starts a hiding timer of its own.
 */
#include "shell/loading_splash.h"

#include <algorithm>
#include <cmath>

#include "platform/cached_instance.h"
#include "platform/number_format.h"
#include "platform/time.h"
#include "platform/world.h"
#include "shell/app_open_ad.h"

namespace orv {

std::string percentText(float fill) { return formatHashes(static_cast<double>(fill) * 100) + "%"; }

void LoadingSplash::onEnable() {
    if (begun_) return;  // both sequences run once, from the first enable
    begun_ = true;
    startRoutine(Load());
    // Set before FillImage() starts, which multiplies it by the frame time: a duration of 2 s
    // gives 0.5 a second.
    fillSpeed = 1 / fillDuration;
    if (UIImage* b = bar.get()) b->fillAmount = 0;
    startRoutine(FillImage());
}

void LoadingSplash::update() {
    const float fill = bar ? bar->fillAmount : 0;
    UIText* t = barText.get();
    if (!t) return;
    // The text shows the rounded percent: it changes a few dozen times over the fill.
    const double percent = std::round(static_cast<double>(fill) * 100);
    // Fills of 0.371 and 0.374 both round to 37 and keep the text. A text changed from elsewhere
    // is written again, and a fill that is not finite is formatted every frame.
    if (percent != shownPercent_ || t->text != shownText_ || !std::isfinite(percent)) {
        shownPercent_ = percent;
        shownText_ = percentText(fill);
    }
    t->text = shownText_;
}

Routine LoadingSplash::FillImage() {
    while (fillAmount < 1) {
        fillAmount += fillSpeed * Time::deltaTime();
        // A long frame can take the sum to 1.02, say; the bar is given 1.
        if (UIImage* b = bar.get()) b->fillAmount = std::clamp(fillAmount, 0.f, 1.f);
        co_await nextFrame();
    }
    if (UIImage* b = bar.get()) b->fillAmount = 1;
}

Routine LoadingSplash::Load() {
    co_await wait(loadDelay);
    offerAppOpenAd();
    co_await wait(2);
    World::current().loadSceneAsync(sceneName);
}

// ---- the overlay ----

namespace {
thread_local Handle<loadingScript> cachedOverlay;
}

loadingScript* loadingScript::instance() { return cachedInstance(cachedOverlay); }

void loadingScript::turnOnLoading() {
    if (GameObject* panel = loadingPanel.get()) panel->setActive(true);
    startRoutine(hideLater());
}

Routine loadingScript::hideLater() {
    co_await wait(3);
    if (GameObject* panel = loadingPanel.get()) panel->setActive(false);
}

}  // namespace orv
