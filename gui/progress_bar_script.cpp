/*
 * Compares the score with the three star thresholds on each update, to fill the bar and light the
 * marks. A loaded level triggers InitBar, which empties the bar and puts the marks out; from then
 * on update sets the fill and CheckStars lights marks without ever putting one out. starsAwarded
 * is static, so it belongs to the thread and not to one bar.
 */
#include "gui/progress_bar_script.h"

#include <algorithm>

#include "core/level_manager.h"
#include "gui/play_view.h"
#include "gui/sound_base.h"

namespace orv {

thread_local ProgressBarScript* ProgressBarScript::Instance = nullptr;
thread_local std::array<bool, 3> ProgressBarScript::starsAwarded{};

namespace {

std::array<int, 3> thresholds() { return {PlayView::star1(), PlayView::star2(), PlayView::star3()}; }

}  // namespace

ProgressBarScript::ProgressBarScript() { Instance = this; }

ProgressBarScript::~ProgressBarScript() {
    if (Instance == this) Instance = nullptr;
}

void ProgressBarScript::onEnable() {
    levelLoaded_ = EventSubscription(LevelManager::OnLevelLoaded, [this] { InitBar(); });
}

void ProgressBarScript::onDisable() { levelLoaded_.reset(); }

void ProgressBarScript::InitBar() {
    if (slider) slider->fillAmount = 0;
    starsAwarded = {};
    auto stars3 = thresholds();
    UIRect* bar = slider ? slider->getComponent<UIRect>() : nullptr;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        if (GameObject* awarded = stars[i]->child(0)) awarded->setActive(false);
        auto* mark = stars[i]->getComponent<UIRect>();
        if (!bar || !mark || stars3[2] <= 0) continue;
        // With thresholds 100, 300 and 400 the first share is 0.25; on a bar 400 wide centred at
        // 360 the mark lands at 160 + 100 = 260. The check above keeps a third threshold of 0 from
        // becoming the divisor.
        float share = std::clamp(static_cast<float>(stars3[i]) / static_cast<float>(stars3[2]), 0.0f, 1.0f);
        mark->center.x = bar->center.x - bar->size.x / 2 + bar->size.x * share;
        // The awarded picture lights up on its mark: UI places every element by its own rect.
        for (UIRect* part : stars[i]->getComponentsInChildren<UIRect>(true)) part->center.x = mark->center.x;
    }
}

void ProgressBarScript::update() {
    int full = PlayView::star3();
    // A score past the third threshold leaves the bar at maxWidth.
    if (slider && full > 0)
        slider->fillAmount =
            std::min(maxWidth * static_cast<float>(LevelManager::Score) / static_cast<float>(full), maxWidth);
    CheckStars();
}

void ProgressBarScript::CheckStars() {
    if (!PlayView::hasLevel()) return;
    auto stars3 = thresholds();
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (LevelManager::Score < stars3[i]) continue;
        // The picture's active flag remembers that the star was lit, so its sound plays once
        // although this runs on each update.
        if (stars[i])
            if (GameObject* awarded = stars[i]->child(0); awarded && !awarded->activeSelf()) {
                awarded->setActive(true);
                playSoundAt(Sound::star, i);
            }
        // Recorded even when the scene has no mark for this star.
        starsAwarded[i] = true;
    }
}

bool ProgressBarScript::IsFull() const { return PlayView::hasLevel() && LevelManager::Score >= PlayView::star3(); }

}  // namespace orv
