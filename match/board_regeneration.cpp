/*
 * Redraws a board without moves through a chain of coroutines that share the play state's status,
 * drag lock and onlyFalling flag. NoMatches starts the announcement, which takes the status from
 * Playing to RegenLevel and, after a second, calls ReGenLevel. That starts RegenMatches, which
 * hides the pieces, recolours matches until a pass finds none, then shows the pieces again and
 * gives back status and dragging. Board and play state may be gone after a wait, so they are
 * checked again.
 */
#include "match/board_regeneration.h"

#include <vector>

#include "board/board_cycle.h"
#include "board/field_board.h"
#include "board/game_sounds.h"
#include "board/item.h"
#include "match/ai.h"
#include "platform/tween.h"
#include "play/play_state.h"

namespace orv {

thread_local BoardRegeneration* BoardRegeneration::THIS = nullptr;

BoardRegeneration::BoardRegeneration() { THIS = this; }

BoardRegeneration::~BoardRegeneration() {
    // A newer instance may have taken THIS over already; an older one must not clear it.
    if (THIS == this) THIS = nullptr;
}

void BoardRegeneration::NoMatches() {
    PlayState* lm = PlayState::THIS;
    FieldBoard* board = lm ? lm->field() : nullptr;
    if (!board || board->fieldData.noRegenLevel) return;
    startRoutine(NoMatchesCor());
}

Routine BoardRegeneration::NoMatchesCor() {
    PlayState* lm = PlayState::THIS;
    if (!lm || lm->gameStatus() != GameState::Playing) co_return;
    lm->DragBlocked(true);
    playGameSound(Sound::noMatch);
    if (lm->NoMoreMatches) lm->NoMoreMatches->setActive(true);
    ++wordsShown;
    // With the status off Playing, a second NoMatchesCor ends at its first check, and RegenMatches
    // knows to wait half a second more and to restore Playing at the end.
    lm->gameStatus(GameState::RegenLevel);
    co_await wait(1.0);
    ReGenLevel();
}

void BoardRegeneration::ReGenLevel() {
    PlayState* lm = PlayState::THIS;
    if (!lm) return;
    lm->DragBlocked(true);
    startRoutine(RegenMatches(false));
    PlayState::OnLevelLoaded.raise();
}

Routine BoardRegeneration::RegenMatches(bool onlyFalling) {
    PlayState* lm = PlayState::THIS;
    if (!lm || !lm->field()) co_return;
    if (lm->gameStatus() == GameState::RegenLevel) co_await wait(0.5);
    lm = PlayState::THIS;
    FieldBoard* board = lm ? lm->field() : nullptr;
    if (!board) co_return;
    Handle<FieldBoard> boardHandle(board);

    if (onlyFalling) lm->onlyFalling = true;
    else board->RegenItems(false);
    for (Item* it : board->GetItems(false, nullptr, true)) it->Hide(true);
    co_await nextFixedUpdate();

    auto anyFalling = [boardHandle] {
        if (!boardHandle) return false;
        for (Item* it : boardHandle->GetItems(false, nullptr, true))
            if (it->falling) return true;
        return false;
    };
    while (true) {
        co_await whileTrue(anyFalling);
        if (!boardHandle) co_return;
        // Ready matches and 2 x 2 blocks, as piece lists.
        std::vector<std::vector<Handle<Item>>> found;
        auto lines = cycleOf(boardHandle.get()).CleanupMatches(*boardHandle);
        for (auto& list : lines)
            if (!list.empty()) found.emplace_back(list.begin(), list.end());
        if (AI::THIS) {
            auto block = AI::THIS->GetMarmaladeCombines();
            if (!block.empty()) found.emplace_back(block.begin(), block.end());
        }
        co_await endOfFrame();
        // New colours can form new lines, so the loop runs again after any recolouring and breaks
        // only on a pass that found nothing. Handles are tested because a frame has passed since
        // the search.
        for (auto& list : found)
            for (auto& it : list)
                if (it) it->GenColor();
        if (found.empty()) break;
    }

    lm = PlayState::THIS;
    if (!lm || !boardHandle) co_return;
    if (lm->hooks.setPreBoosts) lm->hooks.setPreBoosts();
    if (!onlyFalling) lm->DragBlocked(false);
    lm->onlyFalling = false;
    if (lm->NoMoreMatches) lm->NoMoreMatches->setActive(false);
    if (lm->gameStatus() == GameState::RegenLevel) lm->gameStatus(GameState::Playing);
    co_await endOfFrame();

    if (!boardHandle) co_return;
    for (Item* it : boardHandle->GetItems(false, nullptr, true)) {
        Transform& t = it->transform();
        const Vec3 rest = t.localScale();
        // The scale goes to zero before the piece is shown, so it grows from nothing instead of
        // appearing at full size first; rest keeps the size to return to.
        t.setLocalScale(Vec3{});
        Tweens::current().scale(*this, t, rest, 0.3f);
        it->Hide(false);
    }
    ++regenerations;
}

}  // namespace orv
