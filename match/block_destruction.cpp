#include "match/block_destruction.h"

#include <algorithm>

#include "board/field_board.h"
#include "board/game_sounds.h"
#include "board/item.h"
#include "board/level_access.h"
#include "board/level_data.h"
#include "board/square.h"
#include "board/target_component.h"
#include "match/score_popups.h"
#include "match/target_checks.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "play/play_state.h"

namespace orv {

namespace {

Square* topLayer(Square& square) {
    for (auto it = square.subSquares.rbegin(); it != square.subSquares.rend(); ++it)
        if (Square* l = it->get(); l && !l->destroyed()) return l;
    return nullptr;
}

bool holdsSpiral(const Square& sq) {
    const Item* it = sq.Item();
    return it && it->currentType == ItemsTypes::SPIRAL;
}

// Every blocker kind that a target may count carries the target marker; the layer is this
// level's target only when one of the level's targets counts the picture it shows. Any other
// breaks as a plain blocker: its sound, and it falls off the board.
bool targetOfThisLevel(const Square& layer) {
    if (!layer.getComponent<TargetComponent>()) return false;
    const SpriteRenderer* shown = layer.getComponent<SpriteRenderer>();
    LevelData* level = LevelAccess::levelData();
    if (!shown || !level) return false;
    return std::any_of(level->TargetCounters.begin(), level->TargetCounters.end(), [&](const TargetCounter& c) {
        return std::find(c.extraObjects.begin(), c.extraObjects.end(), shown->sprite) != c.extraObjects.end();
    });
}

}  // namespace

void BlockDestruction::DestroyBlock(Square& square, bool destroyTarget) {
    if (square.destroyIteration != 0) return;
    // The protection holds for 0.2 s; outside a cascade (pass 0) it still holds.
    square.destroyIteration = std::max(PlayState::THIS ? PlayState::THIS->destLoopIterations : 0, 1);
    Handle<Square> self = &square;
    Tweens::current().delayedCall(square, kHitProtection, [self] {
        if (self) self->destroyIteration = 0;
    });
    const Square& top = square.GetSubSquare();
    if (top.undestroyable || square.cannotBeDestroy) return;
    if (PlayState::THIS && PlayState::THIS->DebugSettings.DestroyLog)
        Log::infof("DestroyBlock  {} {}", squareTypeName(top.type), square.name());

    // A hit next to a solid block or a spiral reaches it too.
    if (square.CanGoInto()) {
        for (Square* n : square.GetAllNeghborsCross()) {
            if (!n || n->IsNone()) continue;
            if (!n->CanGoInto() || (holdsSpiral(*n) && !holdsSpiral(square))) DestroyBlock(*n, false);
        }
    }
    if (holdsSpiral(square)) {
        square.Item()->DestroyItem(false, true, nullptr, false);
        return;
    }

    std::erase_if(square.subSquares, [](const Handle<Square>& l) { return !l || l->destroyed(); });
    if (Square* layer = topLayer(square)) {
        if (layer->cannotBeDestroy && !destroyTarget) return;
        if (square.type == SquareTypes::JellyBlock || layer->type == SquareTypes::JellyBlock) return;
        if (!targetOfThisLevel(*layer)) {
            playGameSound(Sound::block_destroy);
            const std::uintptr_t hash = TargetChecks::HashOf(square);
            // Still flying away from an earlier hit: this layer stays for now.
            if (AnimateItems::Running(hash)) return;
            Vec3 at = square.worldPosition();
            AnimateItems::Start(layer->gameObject(), {at.x, -5}, layer->transform().lossyScale(), hash, false, {});
        }
        TargetChecks::CheckSquare({layer});
        ScorePopups::ShowPopupScore(layer->score, square.worldPosition(), 0);
        square.RemoveTopLayer();
        Square* below = topLayer(square);
        square.type = below ? below->type : SquareTypes::EmptySquare;
        if (square.field) square.field->SyncCell(square);
        if (square.CanGoInto() && !square.Item()) square.Item(nullptr);
    }
    CheckBigBlockCleared(square);
    if (!square.IsNone() && !square.IsObstacle() && !square.Item()) square.Item(nullptr);
}

void BlockDestruction::CheckBigBlockCleared(Square& square) {
    Square* layer = topLayer(square);
    if (!layer || !layer->isSquareToClear) return;
    square.startRoutine(CheckClearTarget(&square, layer));
}

void BlockDestruction::CheckBigBlocksCleared(FieldBoard& field) {
    for (Square* sq : field.squaresArray)
        if (sq) CheckBigBlockCleared(*sq);
}

Routine BlockDestruction::CheckClearTarget(Square* squarePtr, Square* layerPtr) {
    // Both objects may be destroyed during the 1.5 s wait, hence handles instead of the raw
    // pointers.
    Handle<Square> square = squarePtr;
    Handle<Square> layer = layerPtr;
    co_await wait(kBigBlockCheckDelay);
    if (!square || !layer) co_return;
    // Cleared: every square that carries the layer has it on top and no spiral on it.
    std::vector<Square*> holders;
    for (Square* sq : World::current().findObjectsOfType<Square>()) {
        bool lists = std::any_of(sq->subSquares.begin(), sq->subSquares.end(),
                                 [&](const Handle<Square>& l) { return l.get() == layer.get(); });
        if (lists) holders.push_back(sq);
    }
    if (holders.empty()) co_return;
    // One square still covered, or holding a spiral, keeps the whole block.
    for (Square* sq : holders)
        if (topLayer(*sq) != layer.get() || holdsSpiral(*sq)) co_return;
    TargetChecks::CheckSquares({layer.get()}, false);
    layer->gameObject().setActive(false);
    for (Square* sq : holders) {
        // The spread from an earlier holder may have marked this one; without the reset
        // DestroyBlock would return at once.
        sq->destroyIteration = 0;
        DestroyBlock(*sq, true);
    }
}

}  // namespace orv
