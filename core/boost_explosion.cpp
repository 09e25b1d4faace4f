/*
 * Plays the blast of a used boost and clears what it hits. UseBoostOnPiece builds an explosion
 * object over the piece and gives it the boost kind and the square; the object's routine shows the
 * effects, waits, then calls OnFinished, which destroys pieces, schedules a match search and
 * removes the object. What is hit is read from the board at the end of the wait, not at the touch.
 * Without a controller, UseBoostOnPiece does nothing.
 */
#include "core/boost_explosion.h"

#include <vector>

#include "board/field_board.h"
#include "board/game_sounds.h"
#include "board/item.h"
#include "board/item_kinds.h"
#include "board/level_data.h"
#include "board/square.h"
#include "core/level_flow.h"
#include "core/level_manager.h"
#include "match/falling_down.h"
#include "match/special_effects.h"
#include "match/target_checks.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/world.h"

namespace orv {

namespace {

void effectAt(const char* name, Vec3 at, float seconds) {
    GameObject& effect = GameObject::create(name);
    effect.transform().setPosition(at);
    destroy(&effect, seconds);
}

// A plain piece always goes; a special kind only when explosions may set it off.
bool explodable(Item& piece) {
    auto* special = dynamic_cast<ItemSpecialBase*>(piece.GetTopItemInterface());
    return !special || special->IsExplodable();
}

bool hasJelly(const Square& square) {
    for (const auto& layer : square.subSquares)
        if (layer && layer->type == SquareTypes::JellyBlock) return true;
    return false;
}

bool caged(const Square& square) {
    return square.type == SquareTypes::WireBlock || square.GetTopType() == SquareTypes::WireBlock;
}

void explode(Item& piece) { piece.DestroyItem(true, true, nullptr, false); }

}  // namespace

void BoostAnimation::start() { startRoutine(play()); }

Routine BoostAnimation::play() {
    ShowEffect();
    // The wait is 0.6 s and the effects last 1.0 s. They are objects of their own, so they play on
    // for about 0.4 s after this one is destroyed.
    co_await wait(kPlaySeconds);
    OnFinished(boostType);
}

void BoostAnimation::ShowEffect() {
    Vec3 at = transform().position();
    effectAt("Firework", at, kEffectSeconds);
    if (boostType == BoostType::ExplodeArea) effectAt("CircleExpl", at, kEffectSeconds);
}

void BoostAnimation::OnFinished(BoostType type) {
    playGameSound(Sound::destroyPackage);
    LevelManager* controller = LevelManager::THIS;
    LevelData* level = controller ? controller->levelData.get() : nullptr;
    bool spread = level && level->IsTargetByActionExist(CollectingTypes::Spread);
    Square* touched = square.get();
    // The Bomb explodes any kind of piece, while the area blast leaves out MULTICOLOR and specials
    // that are not explodable.
    if (type == BoostType::Bomb && touched) {
        // A wire cage keeps what lies under it: the blast breaks the cage, no jelly goes under it.
        if (spread && !hasJelly(*touched) && !caged(*touched)) touched->AddLayer(SquareTypes::JellyBlock);
        if (Item* piece = touched->Item()) explode(*piece);
    }
    FieldBoard* board = controller ? controller->field() : nullptr;
    if (type == BoostType::ExplodeArea && touched && board) {
        // Handles instead of raw pointers, because one explosion may destroy other pieces in the
        // list; each is tested again before its turn.
        std::vector<Handle<Item>> pieces;
        std::vector<Square*> squares;
        for (Item* piece : SpecialEffects::GetItemsAround9(*board, *touched)) {
            // A piece skipped here adds no square either, so its square is not passed to
            // CheckSquares.
            if (!piece || piece->currentType == ItemsTypes::MULTICOLOR) continue;
            pieces.emplace_back(piece);
            if (piece->square) squares.push_back(piece->square.get());
        }
        if (spread) TargetChecks::CheckSquares(squares);
        for (const Handle<Item>& piece : pieces)
            if (piece && explodable(*piece)) explode(*piece);
    }
    // The delayed call is given the controller, not this component, whose object is destroyed on
    // the next line.
    if (controller) Tweens::current().delayedCall(*controller, kFindMatchDelay, [] { FallingDown::FindMatches(); });
    destroy(&gameObject());
}

void UseBoostOnPiece(Item& piece, bool areaExplosion) {
    LevelManager* controller = LevelManager::THIS;
    if (!controller) return;
    playGameSound(areaExplosion ? Sound::boostBomb : Sound::boostColorReplace);
    controller->DragBlocked(true);
    GameObject& explosion = GameObject::create(areaExplosion ? "area_explosion" : "simple_explosion");
    explosion.transform().setPosition(piece.transform().position());
    explosion.transform().setLocalRotation(piece.transform().rotation());
    auto& sprite = explosion.addComponent<SpriteRenderer>();
    sprite.sprite = areaExplosion ? "effect/area_explosion" : "effect/simple_explosion";
    sprite.sortingOrder = 4;
    // The blast covers what it takes: the one piece, or the 3 x 3 block around it; it grows out
    // from the touched piece while it plays.
    sprite.size = areaExplosion ? Vec2{3.2f, 3.2f} : Vec2{1.4f, 1.4f};
    auto& animation = explosion.addComponent<BoostAnimation>();
    explosion.transform().setLocalScale({0.35f, 0.35f, 1});
    // Grows from 0.35 to full size in 0.6 * 0.5 = 0.3 s, half the wait, so the blast is at full
    // size before the pieces go.
    Tweens::current().scale(animation, explosion.transform(), {1, 1, 1}, BoostAnimation::kPlaySeconds * 0.5f);
    animation.boostType = areaExplosion ? BoostType::ExplodeArea : BoostType::Bomb;
    animation.square = piece.square;
    // Comes last: null while a boost is armed means that it was used, so it is spent.
    controller->ActivatedBoost(nullptr);
}

}  // namespace orv
