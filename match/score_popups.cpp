/*
 * Spawns the short-lived score number and the combo word. Both calls go through the current
 * PlayState, which supplies the templates and colours, and do nothing without one. The combo call
 * also changes play state, since it resets the chain counter.
 */
#include "match/score_popups.h"

#include <string>

#include "platform/random.h"
#include "platform/render.h"
#include "platform/world.h"
#include "play/play_state.h"

namespace orv {

void ScorePopups::ShowPopupScore(int value, Vec3 pos, int color) {
    PlayState* lm = PlayState::THIS;
    if (!lm || !lm->showPopupScores) return;
    GameObject* canvas = World::current().findActive("CanvasScore");
    GameObject& popup = lm->popupScore ? lm->popupScore(canvas) : GameObject::create("PopupScore", canvas);
    if (popup.parent() != canvas) popup.setParent(canvas, true);
    popup.transform().setPosition(pos);
    popup.transform().setLocalScale(Vec3(1 / 1.5f, 1 / 1.5f, 1 / 1.5f));
    auto* text = popup.getComponent<TextMesh>();
    if (!text) text = &popup.addComponent<TextMesh>();
    text->text = std::to_string(value);
    // A colour outside the array leaves the template's own text colour, and the number still
    // shows.
    if (color >= 0 && color < static_cast<int>(lm->scoresColors.size())) {
        text->color = lm->scoresColors[static_cast<std::size_t>(color)];
        // The outline colour lives on a second text behind the first when the template has one.
        if (auto* outline = popup.find("Outline"))
            if (auto* o = outline->getComponent<TextMesh>();
                o && color < static_cast<int>(lm->scoresColorsOutline.size()))
                o->color = lm->scoresColorsOutline[static_cast<std::size_t>(color)];
    }
    orv::destroy(&popup, kPopupSeconds);
}

bool ScorePopups::ShowComboWord() {
    PlayState* lm = PlayState::THIS;
    // The chain must be at least three: a combo of 2 is refused, 3 passes.
    if (!lm || lm->combo <= 2 || lm->gameStatus() != GameState::Playing) return false;
    if (!lm->gratzWords.empty()) {
        const auto& make = lm->gratzWords[static_cast<std::size_t>(
            Random::presentationRange(0, static_cast<int>(lm->gratzWords.size())))];
        if (make) make(nullptr).setActive(true);
    }
    // Cleared before the event, so OnCombo listeners read 0 and the same chain cannot earn a
    // second word.
    lm->combo = 0;
    PlayState::OnCombo.raise();
    return true;
}

}  // namespace orv
