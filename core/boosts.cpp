/*
 * Arms and spends boosts, and turns the chosen pre-game boosts into special pieces. Tap handles a
 * button: a pre-game boost is only noted as a piece count on the controller, which SetPreBoosts
 * later applies and spends. An in-game boost is armed, which locks the other buttons until it is
 * used through SetActivated with null or dropped by Disarm. Owned counts live in the preference
 * store, the rest of the state on the controller.
 */
#include "core/boosts.h"

#include <string>

#include "board/field_board.h"
#include "board/item.h"
#include "board/level_data.h"
#include "core/level_flow.h"
#include "core/level_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render.h"
#include "play/boost_icon.h"
#include "play/preference_keys.h"

namespace orv {

int Boosts::Owned(BoostType type) { return pref::BoostCount(type).get(); }

void Boosts::Spend(BoostType type) {
    // An economy hook that comes back here (it has no holder to spend through) gets the store's
    // spend instead of calling itself again.
    static thread_local bool inHook = false;
    if (LevelManager::THIS && LevelManager::THIS->hooks.spendBoost && !inHook) {
        // A copy, so the callable stays alive even if the hook is replaced while it runs.
        auto spend = LevelManager::THIS->hooks.spendBoost;
        inHook = true;
        try {
            spend(type);
        } catch (...) {
            // Without this reset a throwing hook would leave the flag set, and later spends on
            // this thread would bypass the hook.
            inHook = false;
            throw;
        }
        inHook = false;
        return;
    }
    SpendFromStore(type);
}

void Boosts::SpendFromStore(BoostType type) {
    const PrefKey<int> key = pref::BoostCount(type);
    key.set(key.get() - 1);
    // A failed save is logged and not passed on, so play continues with the lower count already
    // set.
    try {
        Prefs::save();
    } catch (const std::exception& e) {
        Log::errorf("preferences not saved after spending a {} boost: {}", key.name(), e.what());
    }
}

bool Boosts::IsPreGame(BoostType type) {
    return type == BoostType::Packages || type == BoostType::Stripes || type == BoostType::MulticolorCandy ||
           type == BoostType::Marmalade;
}

void Boosts::SetActivated(LevelManager& controller, BoostIcon* value) {
    if (value && value == controller.emptyBoostIcon.get()) value = nullptr;
    // Null during play means the armed boost was used. It is spent before UnLockBoosts, which
    // reads the owned counts again for the labels. Outside play, null drops the boost with nothing
    // spent.
    if (!value && controller.activatedBoost && controller.gameStatus() == GameState::Playing) {
        Spend(controller.activatedBoost->type);
        controller.activatedBoost = nullptr;
        controller.UnLockBoosts();
    }
    controller.activatedBoost = value;
    if (!value) return;
    // The new boost is set before this call, as LockBoosts leaves the armed type unlocked.
    controller.LockBoosts();
    if (IsInstant(value->type)) {
        if (controller.levelData)
            controller.levelData->limit +=
                controller.levelData->limitType == LIMIT::MOVES ? kExtraMoves : kExtraSeconds;
        // An instant boost needs no touch on the board, so null follows at once to spend it and
        // unlock the rest. The inner call returns before this branch, so it goes one level deep.
        SetActivated(controller, nullptr);
    }
}

// Nothing is spent here, unlike SetActivated with null during play.
void Boosts::Disarm(LevelManager& controller) {
    controller.activatedBoost = nullptr;
    controller.UnLockBoosts();
}

// The numbers are pieces to convert, not boosts: 2 packages still cost one boost. Other types are
// ignored, so Tap can call this for any button.
void Boosts::SetPreGameCount(LevelManager& controller, BoostType type, bool checked) {
    switch (type) {
        case BoostType::Packages: controller.BoostPackage = checked ? 2 : 0; break;
        case BoostType::Stripes: controller.BoostStriped = checked ? 2 : 0; break;
        case BoostType::MulticolorCandy: controller.BoostColorfullBomb = checked ? 1 : 0; break;
        case BoostType::Marmalade: controller.BoostMarmalade = checked ? 1 : 0; break;
        default: break;
    }
}

bool Boosts::PreGameChosen(const LevelManager& controller, BoostType type) {
    switch (type) {
        case BoostType::Packages: return controller.BoostPackage > 0;
        case BoostType::Stripes: return controller.BoostStriped > 0;
        case BoostType::MulticolorCandy: return controller.BoostColorfullBomb > 0;
        case BoostType::Marmalade: return controller.BoostMarmalade > 0;
        default: return false;
    }
}

void Boosts::Tap(LevelManager& controller, BoostIcon& button) {
    if (controller.tutorialTime) return;
    bool armed = controller.activatedBoost.get() == &button;
    // Undoing comes before the lock, state and ownership checks, so those cannot stop a choice
    // being taken back. A button marked while the board was busy also lands here: the next tap
    // clears the mark, and a further one can arm it.
    if (button.checkOn || armed) {
        button.checkOn = false;
        if (button.check) button.check->setActive(false);
        SetPreGameCount(controller, button.type, false);
        if (armed && controller.gameStatus() != GameState::Map) Disarm(controller);
        return;
    }
    if (button.lockObject && button.lockObject->activeSelf()) return;
    GameState state = controller.gameStatus();
    if (state != GameState::Playing && state != GameState::Map) return;
    if (Owned(button.type) <= 0) {
        if (auto& shop = controller.hooks.openBoostShop) shop(button);
        return;
    }
    if (IsPreGame(button.type)) {
        button.checkOn = true;
        if (button.check) button.check->setActive(true);
        SetPreGameCount(controller, button.type, true);
        return;
    }
    if (controller.dragBlocked) {
        // The board is busy: the button is only marked, and armed by nothing until tapped again.
        button.checkOn = true;
        if (button.check) button.check->setActive(true);
        return;
    }
    controller.ActivatedBoost(&button);
}

// ---- The controller's boost operations ----

void LevelManager::LockBoosts() {
    BoostType armed = ActivatedBoost() ? ActivatedBoost()->type : BoostType::None;
    // Compares types, not buttons, so a second button of the armed type stays unlocked too.
    for (const auto& button : InGameBoosts)
        if (button && button->type != armed && button->lockObject) button->lockObject->setActive(true);
}

void LevelManager::UnLockBoosts() {
    for (const auto& button : InGameBoosts) {
        if (!button) continue;
        if (button->lockObject) button->lockObject->setActive(false);
        int owned = Boosts::Owned(button->type);
        if (button->countLabel) {
            button->countLabel->setActive(true);
            if (auto* label = button->countLabel->getComponent<UIText>()) label->text = std::to_string(owned);
        }
        if (button->plus) button->plus->setActive(owned <= 0);
    }
}

namespace {

// One boost is spent however many pieces change. kind() is asked for each piece, so striped pieces
// can differ from each other.
void convertRandomPieces(FieldBoard& board, int count, BoostType spent, const std::function<ItemsTypes()>& kind) {
    Boosts::Spend(spent);
    for (Item* piece : board.GetRandomItems(count)) {
        if (!piece) continue;
        piece->NextType(kind());
        piece->ChangeType({}, true, false);
    }
}

}  // namespace

void LevelManager::SetPreBoosts() {
    FieldBoard* board = field();
    // Without a board the counts stay as they are, so the choice is kept and not spent.
    if (!board) return;
    // Each count goes back to 0 once applied, so a later regeneration of the board applies none.
    if (BoostPackage > 0) {
        convertRandomPieces(*board, BoostPackage, BoostType::Packages, [] { return ItemsTypes::PACKAGE; });
        BoostPackage = 0;
    }
    if (BoostColorfullBomb > 0) {
        convertRandomPieces(*board, BoostColorfullBomb, BoostType::MulticolorCandy,
                            [] { return ItemsTypes::MULTICOLOR; });
        BoostColorfullBomb = 0;
    }
    if (BoostStriped > 0) {
        convertRandomPieces(*board, BoostStriped, BoostType::Stripes,
                            [] { return static_cast<ItemsTypes>(Random::range(4, 6)); });
        BoostStriped = 0;
    }
    if (BoostMarmalade > 0) {
        convertRandomPieces(*board, BoostMarmalade, BoostType::Marmalade, [] { return ItemsTypes::MARMALADE; });
        BoostMarmalade = 0;
    }
}

}  // namespace orv
