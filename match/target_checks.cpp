/*
 * Turns destroyed pieces and squares into progress on the level's targets. CheckItems and
 * CheckSquares go through the level's counters, first refreshing score targets, then handing the
 * pictures of each object that qualifies to onCheckTarget, which starts an AnimateItems flight.
 * For a collected picture the count drops in the flight's arrival callback, so until then the
 * progress exists only as a running flight. HashOf gives a grid cell and its layers one identity,
 * and Running uses it to refuse a second flight for a cell that already has one. Without level
 * data the checks do nothing.
 */
#include "match/target_checks.h"

#include <algorithm>

#include "board/field_board.h"
#include "board/item.h"
#include "board/level_access.h"
#include "board/level_data.h"
#include "board/square.h"
#include "board/target_counter.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "play/play_state.h"

namespace orv {

// ---- Flights ----

void AnimateItems::InitAnimation(GameObject& obj, Vec2 pos, Vec3 scale, std::function<void()> callBack,
                                 std::string sprite) {
    callBack_ = std::move(callBack);
    auto& picture = gameObject().addComponent<SpriteRenderer>();
    // The picture's name is copied from obj now, so the flight keeps its picture even if obj is
    // destroyed on the way.
    if (sprite.empty())
        if (auto* r = obj.getComponent<SpriteRenderer>()) sprite = r->sprite;
    picture.sprite = sprite;
    picture.sortingOrder = 10;
    transform().setPosition(obj.transform().position());
    transform().setLocalScale(scale);
    Tweens::current()
        .move(*this, transform(), Vec3(pos.x, pos.y, 0), kDuration)
        .setEase(Ease::InOutQuad)
        .onComplete([this] {
            // Handles whose flight is already gone are dropped in the same pass.
            if (PlayState* lm = PlayState::THIS)
                std::erase_if(lm->animateItems, [this](const Handle<Component>& h) { return !h || h.get() == this; });
            // The callback is moved to a local first because destroying the object ends this
            // component, which owns callBack_. It runs last, when this flight is no longer in
            // animateItems, so a new flight with the same hash can start from inside it.
            auto done = std::move(callBack_);
            orv::destroy(&gameObject());
            if (done) done();
        });
}

AnimateItems& AnimateItems::Start(GameObject& obj, Vec2 pos, Vec3 scale, std::uintptr_t hash, bool toTarget,
                                  std::function<void()> callBack, std::string sprite) {
    auto& flight = GameObject::create("AnimateItems").addComponent<AnimateItems>();
    flight.gameObject().layer = 5;  // "UI"
    flight.linkObject = &obj;
    flight.linkObjectHash = hash;
    flight.target = toTarget;
    // Listed before the animation begins, so a Running check later in the same pass over destroyed
    // objects already finds this flight.
    if (PlayState* lm = PlayState::THIS) lm->animateItems.emplace_back(&flight);
    flight.InitAnimation(obj, pos, scale, std::move(callBack), std::move(sprite));
    return flight;
}

std::vector<AnimateItems*> AnimateItems::All() {
    std::vector<AnimateItems*> out;
    if (PlayState* lm = PlayState::THIS) {
        // With a controller its list alone decides, even when it is empty. Flights already marked
        // destroyed are left out.
        for (const auto& h : lm->animateItems)
            if (auto* a = dynamic_cast<AnimateItems*>(h.get()); a && !a->destroyed()) out.push_back(a);
        return out;
    }
    if (World* w = World::currentOrNull()) out = w->findObjectsOfType<AnimateItems>();
    return out;
}

bool AnimateItems::Running(std::uintptr_t hash) {
    auto all = All();
    return std::any_of(all.begin(), all.end(), [hash](AnimateItems* a) { return a->linkObjectHash == hash; });
}

// ---- Targets ----

Vec2 TargetChecks::FlightEnd(const TargetCounter& counter) {
    if (PlayState::THIS)
        if (const auto& slot = PlayState::THIS->hooks.targetPosition) return slot(counter);
    // No target display (tests of a single board): a point above the board.
    FieldBoard* f = LevelAccess::currentField();
    // Without a board the point is (0, 8), eight units above the origin.
    Vec2 at = f ? f->GetPosition() : Vec2{};
    return Vec2{at.x, at.y + 8};
}

std::uintptr_t TargetChecks::HashOf(const Square& square) {
    // A layer resolves to its main square, and a main square stands for itself, so two layers of
    // one cell give the same value.
    const Square* main = square.mainSquare ? square.mainSquare.get() : &square;
    return reinterpret_cast<std::uintptr_t>(main);
}

namespace {

// The last square of a way has no nextSquare. A null square, as for a piece that has left the
// board, is not at the bottom.
bool atBottom(const Square* sq) { return sq && !sq->nextSquare; }

// One destroyed object's pictures against a counter: the topmost picture that counts flies to the
// display and takes one off the count when it arrives.
void onCheckTarget(TargetCounter& counter, const std::vector<SpriteRenderer*>& renderers, std::uintptr_t hash) {
    SpriteRenderer* best = nullptr;
    for (SpriteRenderer* r : renderers) {
        if (!r) continue;
        if (std::find(counter.extraObjects.begin(), counter.extraObjects.end(), r->sprite) ==
            counter.extraObjects.end())
            continue;
        // Only a strictly higher order replaces the choice: with matching pictures of orders 2, 5
        // and 5, the first 5 is taken.
        if (!best || r->sortingOrder > best->sortingOrder) best = r;
    }
    // A finished counter starts no flight. The hash test does not look at which counter a flight
    // serves, so while one runs for a cell, another counter wanting the same cell is refused too.
    if (!best || counter.count < 1 || AnimateItems::Running(hash)) return;
    // The callback holds a plain pointer into the level's counter list, so that counter must keep
    // its address during the flight. The level comparison comes before the pointer is used.
    TargetCounter* c = &counter;
    LevelData* level = LevelAccess::levelData();
    AnimateItems::Start(best->gameObject(), TargetChecks::FlightEnd(counter),
                        best->gameObject().transform().lossyScale(), hash, true, [c, level] {
                            // The level may have been left while the picture flew.
                            if (LevelAccess::levelData() == level && level) c->changeCount(-1);
                        });
}

void scoreTarget(TargetCounter& counter) {
    if (!counter.IsTargetStars()) return;
    int shown = counter.showScores ? PlayState::Score : (PlayState::THIS ? PlayState::THIS->stars : 0);
    // The remainder is worked out afresh from Savecount each time, so repeated calls do not
    // subtract twice. With Savecount 3, one star leaves 2, and four stars leave 0 rather than -1.
    counter.count = std::max(counter.Savecount - shown, 0);
}

}  // namespace

void TargetChecks::CheckItems(const std::vector<Item*>& items) {
    LevelData* level = LevelAccess::levelData();
    if (!level) return;
    for (TargetCounter& counter : level->TargetCounters) {
        scoreTarget(counter);
        // Pieces never advance these two kinds; CheckSquares handles them.
        if (counter.collectingAction == CollectingTypes::Spread || counter.collectingAction == CollectingTypes::Clear)
            continue;
        for (Item* it : items) {
            if (!it) continue;
            if (counter.collectingAction == CollectingTypes::ReachBottom && !atBottom(it->square.get())) continue;
            // A piece on a square flies under its cell's identity, shared with the cell's layers;
            // a piece without a square uses its own address.
            onCheckTarget(counter, it->GetSpriteRenderers(),
                          it->square ? HashOf(*it->square) : reinterpret_cast<std::uintptr_t>(it));
        }
    }
}

void TargetChecks::CheckBottom(FieldBoard& field) {
    LevelData* level = LevelAccess::levelData();
    if (!level) return;
    const bool collects =
        std::any_of(level->TargetCounters.begin(), level->TargetCounters.end(),
                    [](const TargetCounter& c) { return c.collectingAction == CollectingTypes::ReachBottom; });
    if (!collects) return;
    // Pieces still falling or due to fall are passed over, since the square they are on now is not
    // where they come to rest.
    for (Item* it : field.GetItems(false, nullptr, true))
        if (it->currentType == ItemsTypes::INGREDIENT && !it->falling && !it->needFall && atBottom(it->square.get()))
            it->DestroyItem(false, true, nullptr, false);
}

void TargetChecks::CheckSquares(const std::vector<Square*>& squares, bool afterDestroy) {
    LevelData* level = LevelAccess::levelData();
    if (!level) return;
    for (TargetCounter& counter : level->TargetCounters) {
        scoreTarget(counter);
        switch (counter.collectingAction) {
            case CollectingTypes::Spread: {
                // The whole list is searched before anything is added, so one square showing a
                // target picture spreads jelly to the others wherever it stands in the list.
                bool touches = false;
                for (Square* sq : squares)
                    for (SpriteRenderer* r : sq ? sq->GetSpriteRenderers() : std::vector<SpriteRenderer*>{})
                        if (r && std::find(counter.extraObjects.begin(), counter.extraObjects.end(), r->sprite) !=
                                     counter.extraObjects.end())
                            touches = true;
                if (!touches) break;
                for (Square* sq : squares) {
                    Square* main = sq && sq->mainSquare ? sq->mainSquare.get() : sq;
                    if (!main || main->IsNone()) continue;
                    // A cell gets at most one jelly layer here, and only when its top type is
                    // EmptySquare, so a cell topped by another type is left as it is.
                    bool hasJelly =
                        std::any_of(main->subSquares.begin(), main->subSquares.end(),
                                    [](const Handle<Square>& l) { return l && l->type == SquareTypes::JellyBlock; });
                    if (!hasJelly && main->GetTopType() == SquareTypes::EmptySquare)
                        main->AddLayer(SquareTypes::JellyBlock);
                }
                break;
            }
            case CollectingTypes::Clear:
                // Clear counters take part only in calls made with afterDestroy false; they then
                // share the default path below.
                if (afterDestroy) break;
                [[fallthrough]];
            default:
                for (Square* sq : squares) {
                    if (!sq) continue;
                    if (counter.collectingAction == CollectingTypes::ReachBottom && !atBottom(sq)) continue;
                    onCheckTarget(counter, sq->GetSpriteRenderers(), HashOf(*sq));
                }
        }
    }
}

}  // namespace orv
