#include "match/item_destruction.h"

#include "board/game_sounds.h"
#include "board/item.h"
#include "board/item_kinds.h"
#include "board/item_pool.h"
#include "board/level_data.h"
#include "board/square.h"
#include "match/block_destruction.h"
#include "match/falling_down.h"
#include "match/item_falling.h"
#include "match/match_context.h"
#include "match/score_popups.h"
#include "match/special_effects.h"
#include "match/target_checks.h"
#include "platform/log.h"
#include "platform/world.h"
#include "play/play_state.h"

namespace orv {

thread_local int ItemDestruction::finishBonusCounter = 0;

namespace {

bool destroyLog() { return PlayState::THIS && PlayState::THIS->DebugSettings.DestroyLog; }

// A plain piece (no kind component saying otherwise) always goes; a special kind only when its
// template lets explosions set it off.
bool explodable(const Item& item) {
    IItemInterface* kind = item.GetTopItemInterface();
    auto* special = dynamic_cast<ItemSpecialBase*>(kind);
    return !special || special->IsExplodable();
}

// Whether the piece holds its square, taking it back when it stands empty and no fall passes
// through it.
bool reclaimSquare(Item& item) {
    Square* home = item.square.get();
    if (!home) return false;
    if (!home->Item() && !ItemFalling::FallPassesThrough(*home)) home->Item(&item);
    return home->Item() == &item;
}

void effect(const char* name, Vec3 at, float seconds) {
    GameObject& fx = GameObject::create(name);
    fx.transform().setPosition(at);
    orv::destroy(&fx, seconds);
}

}  // namespace

void ItemDestruction::StopDestroy(Item& item) {
    item.SetDestroying(false);
    item.destroyNext = false;
    item.destroycoroutineStarted = false;
    // A marmalade that stays on the board launches again when it next goes off; one still
    // marked as launched would wait for flights that never come.
    if (auto* marmalade = item.gameObject().getComponent<ItemMarmalade>()) marmalade->destroyStarted = false;
    if (destroyLog()) Log::infof("Stop destroy {}", item.instanceID);
}

void ItemDestruction::DestroyItem(Item& item, bool showScore, bool particles, Item* explodedItem, bool explEffect) {
    if (!item.gameObject().activeInHierarchy()) return;
    Square* sq = item.square.get();
    // A caged piece stays: the hit breaks one wire layer instead.
    if (sq && (sq->type == SquareTypes::WireBlock || sq->GetTopType() == SquareTypes::WireBlock)) {
        BlockDestruction::DestroyBlock(*sq, false);
        StopDestroy(item);
        return;
    }
    item.explodedItem = explodedItem;
    if (!explodedItem && (item.dontDestroyForThisCombine || item.dontDestroyOnThisMove || item.needFall)) {
        StopDestroy(item);
        return;
    }
    // An ingredient only leaves from the last square of its falling sequence, and there it always
    // does: that is how it is collected, though no explosion sets it off on its way down.
    if (item.currentType == ItemsTypes::INGREDIENT) {
        if (sq && sq->nextSquare) return;
    } else if (!explodable(item)) {
        StopDestroy(item);
        return;
    }
    if (item.destroying) return;
    item.SetDestroying(true);
    if (item.currentType == ItemsTypes::INGREDIENT) playGameSound(Sound::getStarIngr);  // collected
    FallingDown::FindMatches();
    if (destroyLog())
        Log::infof("start destroy  type {} nextType {} {}", itemsTypeName(item.currentType),
                   itemsTypeName(item.nextType), item.instanceID);
    if (!item.destroycoroutineStarted) {
        item.destroycoroutineStarted = true;
        item.startRoutine(DestroyingSequence(&item, showScore, particles, explEffect));
    }
}

Routine ItemDestruction::DestroyingSequence(Item* itemPtr, bool showScore, bool particles, bool explEffect) {
    Handle<Item> item = itemPtr;
    item->destroycoroutineStarted = true;
    item->switchItem = item->explodedItem;
    playGameSound(Sound::destroy);
    const Vec3 at = item->transform().position();
    if (explEffect || item->globalExplEffect) effect("Replace", at, 1);
    if (particles && (item->IsSimple() || item->currentType == ItemsTypes::SPIRAL)) effect("FireworkSplash", at, 1);

    LevelData* level = LevelAccess::levelData();
    if (item->plusTimeObj && level && level->limitType == LIMIT::TIME) {
        GameObject* bonus = item->plusTimeObj.get();
        bonus->setParent(nullptr, true);
        orv::destroy(bonus, 1);
        item->plusTimeObj.reset();
        if (match::State() == GameState::Playing) level->limit += 5;
    }
    if (showScore) ScorePopups::ShowPopupScore(item->scoreForItem, at, item->color());
    PlayState::Score += item->scoreForItem;
    if (PlayState::THIS) PlayState::THIS->CheckStars();
    TargetChecks::CheckItems({item.get()});

    co_await nextFixedUpdate();
    if (!item) co_return;

    // The kind's own effect; a special kind's effect ends with DestroyBehaviour itself.
    const ItemsTypes kind = item->currentType;
    const bool ownsEnd = kind == ItemsTypes::NONE || kind == ItemsTypes::INGREDIENT || kind == ItemsTypes::SPIRAL;
    if (!ownsEnd && item->GetTopItemInterface()) {
        SpecialEffects::Destroy(*item, item.get(), nullptr);
        co_return;
    }
    if (kind == ItemsTypes::NONE || !ownsEnd)
        if (Square* sq = item->square.get()) BlockDestruction::DestroyBlock(*sq, false);
    if (item) DestroyBehaviour(*item);
}

void ItemDestruction::DestroyBehaviour(Item& item) {
    if (!item.gameObject().activeInHierarchy()) return;
    item.startRoutine(DestroyDelay(&item));
}

bool ItemDestruction::PendingKindMade() {
    return !(match::State() == GameState::PreWinAnimations && ++finishBonusCounter >= 5);
}

Routine ItemDestruction::DestroyDelay(Item* itemPtr) {
    Handle<Item> item = itemPtr;
    // A piece that gave up its square before its end (a package does while it explodes, and falls
    // wait meanwhile) takes it back for the special it carries, unless another piece holds it by
    // now or a fall is passing through it: a special made there would stop that piece above it.
    if (item->nextType != ItemsTypes::NONE && !reclaimSquare(*item)) item->NextType(ItemsTypes::NONE);
    if (item->nextType != ItemsTypes::NONE) {
        bool convert = true;
        if (!PendingKindMade()) {
            item->nextType = ItemsTypes::NONE;
            convert = false;
        }
        if (convert) {
            auto reported = std::make_shared<bool>(false);
            item->ChangeType([reported](Item*) { *reported = true; }, true, true);
            // Awaited as a named object: GCC 12 destroys a capturing temporary inside co_await twice.
            WaitAwaiter converted = until([reported, item] { return *reported || !item; });
            co_await converted;
            if (!item) co_return;
        }
    }
    if (destroyLog())
        Log::infof("{} destroyed {} {} {}", item->name(), item->instanceID, item->dontDestroyOnThisMove,
                   item->dontDestroyForThisCombine);
    // A protected piece stays, but only on a square of its own: one whose square now holds another
    // piece (its own special, made there just now, or a piece that came in) leaves the board, or it
    // would be a piece that no square holds.
    if ((item->dontDestroyOnThisMove || item->dontDestroyForThisCombine) && reclaimSquare(*item)) {
        // The match that made a special piece spares it once. A piece that went off and stayed
        // has had that: the next hit removes it, or protected specials that set each other off
        // (and a marmalade that launches again each time it stays) would keep the board going for
        // good without the cascade ever reaching a pass that lifts the protection.
        item->dontDestroyForThisCombine = false;
        StopDestroy(*item);
        co_return;
    }
    // Back to the pool, fresh: the square forgets it first (which may start its refill).
    item->SetTutorialItem(false);
    item->NextType(ItemsTypes::NONE);
    for (GameObject* child : [&] {
             std::vector<GameObject*> c;
             for (const auto& ch : item->gameObject().children()) c.push_back(ch.get());
             return c;
         }()) {
        child->transform().setLocalScale(Vec3::one());
        child->transform().setLocalPosition({});
    }
    if (Square* sq = item->square.get(); sq && sq->Item() == item.get()) sq->Item(nullptr);
    ItemPool::Instance().Release(*item);
}

void ItemDestruction::SmoothDestroy(Item& item) {
    if (!item.gameObject().activeInHierarchy()) return;
    item.startRoutine(SmoothDestroyCor(&item));
}

Routine ItemDestruction::SmoothDestroyCor(Item* itemPtr) {
    Handle<Item> item = itemPtr;
    effect("FireworkSplashMulticolor", item->transform().position(), 1);
    co_await wait(0.5);
    if (!item) co_return;
    if (Square* sq = item->square.get(); sq && sq->Item() == item.get()) sq->Item(nullptr);
    DestroyBehaviour(*item);
}

}  // namespace orv
