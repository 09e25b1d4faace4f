/*
 * Keeps a label's text in step with the game by polling, without being told of changes. Enabling
 * writes the text at once and starts a routine that writes it again and again; a label named
 * "Limit" also starts the clock, which takes seconds off a timed level and has the level
 * controller check for the end. The two routines meet only in PlayView's limit: the clock writes
 * it, the refresh reads it. The label and its normal scale are fetched in awake, before any
 * refresh needs them.
 */
#include "gui/counter.h"

#include <fmt/format.h>

#include "core/level_manager.h"
#include "gui/init_script.h"
#include "gui/play_view.h"
#include "gui/sound_base.h"
#include "platform/prefs.h"
#include "platform/texts.h"
#include "platform/time.h"
#include "play/preference_keys.h"

namespace orv {

namespace {

constexpr double refreshSeconds = 0.5;
constexpr double clockSeconds = 1;
// At or below this many moves or seconds left the label warns the player.
constexpr int alertLimit = 5;
// The low-time sound is not repeated sooner than this.
constexpr float alertSoundInterval = 5;

}  // namespace

// A negative count shows as 00:00. Minutes are not turned into hours: 3725 seconds gives 62:05.
std::string minutesSecondsText(int seconds) {
    if (seconds < 0) seconds = 0;
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

void Counter_::awake() {
    if (!txt) txt = getComponent<UIText>();
    // Taken once, before the clock shrinks the label. Scaling from the current size instead would
    // shrink it at each refresh: 0.68, then 0.46 and so on.
    normalScale_ = transform().localScale();
}

void Counter_::onEnable() {
    // Cleared before the first refresh, so that the low-time sound of that refresh counts.
    alert = false;
    UpdateText();
    startRoutine(refreshEvery());
    if (gameObject().name == "Limit") startRoutine(clock());
}

Routine Counter_::refreshEvery() {
    for (;;) {
        co_await wait(refreshSeconds);
        UpdateText();
    }
}

// Ends by itself once the game is back on the map. A second counts only if the game is in play at
// its end, so waits in other states take nothing off.
Routine Counter_::clock() {
    while (LevelManager::GetGameStatus() != GameState::Map) {
        co_await wait(clockSeconds);
        // Fetched anew after each wait, since the controller may have gone meanwhile.
        LevelManager* controller = LevelManager::THIS;
        if (!controller || controller->gameStatus() != GameState::Playing || !PlayView::timeLevel()) continue;
        PlayView::setLimit(PlayView::limit() - 1);
        // While drags are blocked the limit still falls, but the check is left to a later tick.
        if (!controller->DragBlocked()) controller->CheckWinLose();
    }
}

// The object's name must match exactly; with any other name the text stays as it was.
void Counter_::UpdateText() {
    if (!txt) return;
    UIText& label = *txt;
    const std::string& name = gameObject().name;
    LevelManager* controller = LevelManager::THIS;
    if (name == "Score") {
        label.text = std::to_string(LevelManager::Score);
    } else if (name == "BestScore") {
        label.text = trf("Best score:{}", pref::LevelScore(pref::OpenLevel.get()).get());
    } else if (name == "Limit") {
        limitText(label);
    } else if (name == "LimitCaption") {
        if (PlayView::hasLevel()) label.text = PlayView::timeLevel() ? tr("Time") : tr("Moves");
    } else if (name == "TargetScore") {
        label.text = std::to_string(PlayView::star1());
    } else if (name == "Level") {
        label.text = std::to_string(pref::OpenLevel.get());
    } else if (name == "Gems") {
        label.text = std::to_string(InitScript::Gems());
    } else if (name == "Lifes") {
        label.text = InitScript::Instance ? std::to_string(InitScript::Instance->GetLife()) : std::string();
    } else if (name == "FailedPrice") {
        if (controller) label.text = std::to_string(controller->FailedCost);
    } else if (name == "FailedCount") {
        if (controller)
            label.text = "+" + std::to_string(PlayView::timeLevel() ? controller->ExtraFailedSecs
                                                                    : controller->ExtraFailedMoves);
    } else if (name == "FailedDescription") {
        label.text = PlayView::failedDescription();
    } else if (name == "TargetDescription") {
        label.text = PlayView::targetDescription();
    } else if (name == "TutorialText") {
        label.text = PlayView::tutorialText();
    }
}

void Counter_::limitText(UIText& label) {
    if (!PlayView::hasLevel()) return;
    int left = PlayView::limit();
    if (!PlayView::timeLevel()) {
        label.text = std::to_string(left);
        if (left > alertLimit) {
            label.color = Color::white();
            alert = false;
        } else {
            label.color = alertColor;
        }
        return;
    }
    transform().setLocalScale(normalScale_ * timeScale);
    label.fontSize = timeFontSize;
    label.text = minutesSecondsText(left);
    if (left <= alertLimit && LevelManager::GetGameStatus() == GameState::Playing) {
        float now = Time::time();
        // The first low refresh sounds at once, whatever lastTime holds. After that alert stays
        // set and the interval decides: a sound at 100 s keeps the refreshes silent until 105 s.
        if (!alert || now - lastTime >= alertSoundInterval) {
            alert = true;
            lastTime = now;
            playSound(Sound::timeOut);
        }
    } else {
        label.color = Color::white();
    }
}

}  // namespace orv
