/*
 * Gives the package its two-part destruction and the time bomb its countdown. The bomb follows the
 * turn-end event while it is enabled and leaves it when disabled. Arming, a turn's end and added
 * turns all change the same timer, and showTimer then copies it to the label and the text child.
 */
#include "board/item_kinds.h"

#include <algorithm>
#include <utility>

#include "board/field_board.h"
#include "board/level_access.h"
#include "platform/render.h"

namespace orv {

void ItemPackage::SecondPartDestroyAnimation(std::function<void()> callback) {
    destroyCallback = std::move(callback);
    Destroy(GetParentItem(), nullptr);
}

// While canBeStarted is set, the piece's own finished animation does not count, because the second
// part can still start.
bool ItemPackage::IsAnimationFinished() const {
    Item* item = GetParentItem();
    return secondPartFinished || (item && item->animationFinished && !canBeStarted);
}

itemTimeBomb::itemTimeBomb() = default;
itemTimeBomb::~itemTimeBomb() = default;

void itemTimeBomb::onEnable() {
    Arm();
    // A second enable must not subscribe again, or one turn would take two off the timer.
    if (!unsubscribe_) unsubscribe_ = LevelAccess::subscribeTurnEnd([this] { OnTurnEnd(); });
}

void itemTimeBomb::onDisable() {
    if (auto off = std::exchange(unsubscribe_, {})) off();
}

void itemTimeBomb::Arm() {
    int bombTimer = 0;
    if (Item* item = GetParentItem(); item && item->field) bombTimer = item->field->fieldData.bombTimer;
    // A board timer of 5 gives 10 and one of 15 gives 15; without a board, 0 becomes 10.
    timer = startTimer = std::max(bombTimer, 10);
    showTimer();
}

void itemTimeBomb::OnTurnEnd() {
    timer = std::max(timer - 1, 0);
    showTimer();
}

void itemTimeBomb::AddTurns(int turns) {
    timer += turns;
    showTimer();
}

void itemTimeBomb::showTimer() {
    label = std::to_string(timer);
    // The count is drawn on the bomb, over its picture, so the player sees the turns left.
    GameObject* shown = gameObject().find("Timer");
    if (!shown) {
        shown = &GameObject::create("Timer", &gameObject());
        auto& text = shown->addComponent<TextMesh>();
        text.fontSize = 0.42f;
        text.sortingOrder = 3;  // over the piece's own picture
    }
    if (auto* text = shown->getComponent<TextMesh>()) text->text = label;
}

}  // namespace orv
