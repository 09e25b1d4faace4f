/*
 * Puts up one of two panels, objects[0] for a spent limit or objects[1] for a bomb, and carries
 * out the player's choice. SetFailed or SetBombFailed picks the panel; Continue and Close act on
 * it later, and Continue reads which panel is active, so one of the Set calls has to come first.
 * The new game state is not set at once: both answers hand it to resumeAnimation as a follow-up
 * for the end of the banner.
 */
#include "gui/pre_failed.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/level_manager.h"
#include "gui/play_view.h"
#include "platform/animation.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/texts.h"
#include "platform/tween.h"

namespace orv {

namespace {

// Turns a continue gives every time bomb.
constexpr int bombTurnsOnContinue = 5;

// The controller is looked up when the call runs, not when a follow-up is queued, because the
// level may have lost it by then.
void setState(GameState state) {
    if (LevelManager::THIS) LevelManager::THIS->gameStatus(state);
}

}  // namespace

void PreFailed::SetFailed() {
    answered = false;
    if (objects[0]) {
        objects[0]->setActive(true);
        const bool time = PlayView::timeLevel();
        if (time)
            if (auto* image = objects[0]->getComponent<UIImage>()) image->sprite = spriteTime;
        // Picks the same field that Continue adds to the limit, so the words and the gift agree.
        // The number goes in twice below, to choose the plural form and to fill the braces.
        const int extra = !LevelManager::THIS ? 0
                          : time              ? LevelManager::THIS->ExtraFailedSecs
                                              : LevelManager::THIS->ExtraFailedMoves;
        setWords(*objects[0], time ? tr("Out of time!") : tr("Out of moves!"),
                 time ? trnf("Continue with {} more second?", "Continue with {} more seconds?", extra, extra)
                      : trnf("Continue with {} more move?", "Continue with {} more moves?", extra, extra));
    }
    if (objects[1]) objects[1]->setActive(false);
}

void PreFailed::SetBombFailed() {
    answered = false;
    if (objects[1]) {
        objects[1]->setActive(true);
        setWords(*objects[1], tr("A bomb went off!"),
                 trnf("Continue: every bomb gets {} more move?", "Continue: every bomb gets {} more moves?",
                      bombTurnsOnContinue, bombTurnsOnContinue));
    }
    if (objects[0]) objects[0]->setActive(false);
}

void PreFailed::setWords(GameObject& panel, const std::string& title, const std::string& offer) {
    for (auto [path, words] : {std::pair{"Title", &title}, std::pair{"Offer", &offer}})
        if (GameObject* obj = panel.find(path))
            if (auto* text = obj->getComponent<UIText>()) text->text = *words;
}

void PreFailed::Continue() {
    answered = true;
    // The limit grows just for the limit panel. After a bomb objects[0] is inactive, so the moves
    // or seconds stay as they were, while the bombs get their turns in both cases.
    if (objects[0] && objects[0]->activeSelf() && LevelManager::THIS) {
        LevelManager& controller = *LevelManager::THIS;
        int extra = PlayView::timeLevel() ? controller.ExtraFailedSecs : controller.ExtraFailedMoves;
        PlayView::setLimit(PlayView::limit() + extra);
    }
    for (auto& bomb : PlayView::timeBombs())
        if (bomb) PlayView::addBombTurns(*bomb, bombTurnsOnContinue);
    resumeAnimation([] { setState(GameState::Playing); });
}

void PreFailed::Close() {
    answered = true;
    std::vector<Handle<Component>> expired;
    // A timer below 1 counts as expired: timers of 0, 3 and 0 give two entries. With none, the
    // limit alone ended the level and no explosion has to be waited for.
    for (auto& bomb : PlayView::timeBombs())
        if (bomb && PlayView::bombTimer(*bomb) < 1) expired.push_back(bomb);
    if (expired.empty()) {
        resumeAnimation([] { setState(GameState::GameOver); });
        return;
    }
    // One of them, drawn now, ends the level when its explosion is over.
    std::size_t chosen = static_cast<std::size_t>(Random::range(0, static_cast<int>(expired.size())));
    // The list is captured by value since the local one is gone when the banner ends. Its handles
    // are tested again there, as a bomb may have disappeared meanwhile.
    resumeAnimation([expired, chosen] {
        for (std::size_t i = 0; i < expired.size(); ++i) {
            if (!expired[i]) {
                // The chosen bomb is gone already: the level still ends.
                if (i == chosen) setState(GameState::GameOver);
                continue;
            }
            // Stays empty for the other bombs, so one explosion sets GameOver and not each of
            // them.
            std::function<void()> finished;
            if (i == chosen) finished = [] { setState(GameState::GameOver); };
            PlayView::explodeBomb(*expired[i], i != 0, finished);
        }
    });
}

void PreFailed::resumeAnimation(std::function<void()> after) {
    // Without the animation or its clip the rest stays 0, and the follow-up is queued with no
    // delay instead of being lost.
    float rest = 0;
    if (auto* animation = getComponent<Animation>())
        if (AnimationState* banner = animation->state(bannerClip)) {
            banner->speed = 1;
            animation->Play(bannerClip);
            rest = banner->remaining();
        }
    // Owned by the level controller: the popup hides itself when the banner ends, and the
    // follow-up must still come.
    Component& owner = LevelManager::THIS ? static_cast<Component&>(*LevelManager::THIS) : *this;
    Tweens::current().delayedCall(owner, rest, std::move(after));
}

}  // namespace orv
