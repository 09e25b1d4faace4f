/*
 * Splits a marmalade into several flights, each a game object of its own running the StartFly
 * routine, and joins them again in a routine on the board that makes the marmalade's final
 * removal. A flight rises, then alternates between choosing a target and chasing it until it
 * lands; a target lost on the way sends it back to choosing. Flights share one claim map per
 * thread: a flight enters its token when it takes a target, and the others pass over that target
 * while the token is live.
 */
#include "match/marmalade_flight.h"

#include <algorithm>
#include <map>
#include <optional>

#include "board/field_board.h"
#include "board/item.h"
#include "board/item_pool.h"
#include "board/level_data.h"
#include "board/square.h"
#include "board/square_types.h"
#include "board/target_counter.h"
#include "match/falling_down.h"
#include "match/item_destruction.h"
#include "match/special_effects.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "play/play_state.h"

namespace orv {

namespace {

// Keyed by the address of a piece or square. The pointers are weak, so an entry never keeps a
// claim alive: when the token's last owner goes, the entry is dead.
thread_local std::map<const void*, std::weak_ptr<MarmaladeClaim>> claims;

// Does nothing where jelly is already the top layer, so repeated hits do not stack it.
void makeJelly(Square& sq) {
    if (!sq.IsNone() && sq.GetTopType() != SquareTypes::JellyBlock) sq.AddLayer(SquareTypes::JellyBlock);
}

// Plain pieces always go when hit; special kinds say so themselves.
bool explodable(const Item& p) {
    if (p.currentType == ItemsTypes::NONE) return true;
    const IItemInterface* k = p.GetTopItemInterface();
    return k && k->IsExplodable();
}

bool usable(const Item& p) { return explodable(p) && !p.needFall && !p.falling && !p.destroying && !p.justCreatedItem; }

void finalRemoval(Item& it) { ItemDestruction::DestroyBehaviour(it); }

}  // namespace

void MarmaladeClaims::claim(const void* target, const std::shared_ptr<MarmaladeClaim>& by) { claims[target] = by; }

// Only the token is marked, not the map. Every entry made with it goes dead at once, and each is
// erased when its target is next looked up.
void MarmaladeClaims::release(const std::shared_ptr<MarmaladeClaim>& by) {
    if (by) by->released = true;
}

std::shared_ptr<MarmaladeClaim> MarmaladeClaims::of(const void* target) {
    auto it = claims.find(target);
    if (it == claims.end()) return nullptr;
    auto c = it->second.lock();
    if (!c || c->released) {
        claims.erase(it);
        return nullptr;
    }
    return c;
}

void MarmaladeClaims::clear() { claims.clear(); }

void MarmaladeFly::CreateMarmalade(Item& marmalade, ItemsTypes t) {
    PlayState* lm = PlayState::THIS;
    Square* sq = marmalade.square.get();
    if (!sq || !sq->field) return;
    auto* kind = marmalade.gameObject().getComponent<ItemMarmalade>();
    // One flight for each entry of the kind's list; an empty list or a missing component gives
    // three.
    const int count = kind && !kind->marmalades.empty() ? static_cast<int>(kind->marmalades.size()) : kDefaultFlights;
    const bool partnerOnJelly = lm && lm->lastSwitchedItem && lm->lastSwitchedItem->square &&
                                lm->lastSwitchedItem->square->GetTopType() == SquareTypes::JellyBlock;
    std::vector<Handle<GameObject>> flights;
    for (int i = 0; i < count; ++i) {
        GameObject& obj = GameObject::create("MarmaladeFly", nullptr);
        obj.transform().setPosition(marmalade.transform().position());
        auto& fly = obj.addComponent<MarmaladeFly>();
        fly.thisItem = &marmalade;
        fly.board = sq->field;
        fly.priority = i;
        if (marmalade.hasItemForEditor) fly.targets = marmalade.itemForEditor.TargetMarmaladePositions;
        // With one of these three kinds as partner nextItemType stays NONE, so the flights destroy
        // their targets without converting them first.
        if (t != ItemsTypes::MULTICOLOR && t != ItemsTypes::MARMALADE && t != ItemsTypes::INGREDIENT)
            fly.nextItemType = t;
        // Jelly is carried if it tops the marmalade's own square or the square of the last
        // switched piece.
        fly.setJelly = sq->GetTopType() == SquareTypes::JellyBlock || partnerOnJelly;
        fly.startRoutine(fly.StartFly());
        flights.emplace_back(&obj);
    }
    // The routine belongs to the board, and the flight list is shared with the wait condition so
    // that it outlives this call.
    sq->field->startRoutine(WaitForFlights(Handle<Item>(&marmalade),
                                           std::make_shared<std::vector<Handle<GameObject>>>(std::move(flights))));
}

Routine MarmaladeFly::WaitForFlights(Handle<Item> marmalade, std::shared_ptr<std::vector<Handle<GameObject>>> flights) {
    // Named, not a temporary: GCC 12 destroys a capturing lambda made inside a co_await
    // expression twice.
    auto flying = whileTrue([flights] {
        // A flight counts as landed once its object is gone or inactive.
        return std::any_of(flights->begin(), flights->end(),
                           [](const Handle<GameObject>& f) { return f && f->activeInHierarchy(); });
    });
    co_await flying;
    if (marmalade) finalRemoval(*marmalade);
}

// A flight's own claim does not stand in its way, only another's live one. The marmalade itself
// and pieces already being destroyed are refused; for a square, `piece` is null and the claim
// alone decides.
bool MarmaladeFly::keep(const void* target, const Item* piece) const {
    auto c = MarmaladeClaims::of(target);
    if (c && c != claimToken) return false;
    if (piece && piece == thisItem.get()) return false;
    if (piece && piece->destroying) return false;
    return true;
}

// Each later step runs only while the list is still empty, so a candidate from an earlier step
// wins however far away it is. Finding nothing leaves both targets unset, and StartFly asks again.
void MarmaladeFly::FindTarget() {
    FieldBoard* board = this->board.get();
    if (!board) return;
    struct Candidate {
        Item* piece;
        Square* square;
    };
    auto keepPiece = [&](Item* p) { return p && keep(p, p); };
    std::vector<Candidate> list;
    auto addPiece = [&](Item* p) {
        if (keepPiece(p)) list.push_back({p, nullptr});
    };
    const std::vector<Square*> squares = board->GetSquares();

    // 1. Jelly to spread, or lonely and caged pieces.
    if (setJelly) {
        for (Square* s : squares)
            if (!s->IsNone() && s->GetTopType() != SquareTypes::JellyBlock && s->Item() && explodable(*s->Item()))
                addPiece(s->Item());
    } else {
        // The level's first target other than the score, when it is a kind of square: pieces
        // standing on such squares.
        if (LevelData* level = board->level())
            for (const TargetCounter& counter : level->TargetCounters) {
                if (counter.IsTargetStars()) continue;
                const auto& prefabs = counter.targetLevel.prefabs;
                std::optional<SquareTypes> kind = squareTypeFromName(counter.targetLevel.name);
                if (!kind && !prefabs.empty()) kind = squareTypeFromName(prefabs.front());
                // The kind may come from the counter's name, but the first prefab must name a kind
                // of square as well, or no piece is listed for this target.
                if (kind && !prefabs.empty() && squareTypeFromName(prefabs.front()))
                    for (Square* s : squares)
                        if (Item* p = s->Item(); p && usable(*p) && s->GetTopType() == *kind) addPiece(p);
                // Only the first counter that is not for stars is looked at, whether or not it
                // gave candidates.
                break;
            }
        if (list.empty())
            for (Square* s : squares) {
                Item* p = s->Item();
                if (!p || !usable(*p)) continue;
                // Pieces without cross neighbours, or on a square they cannot leave.
                if (s->GetAllNeghborsCross().empty() || !s->CanGoOut()) addPiece(p);
            }
    }
    // 2. Pieces under pieces that must reach the bottom.
    if (list.empty())
        for (Square* s : squares) {
            Item* p = s->Item();
            if (!p || p->Combinable || p->currentType != ItemsTypes::INGREDIENT) continue;
            if (Square* below = s->nextSquare; below && below->Item() && explodable(*below->Item()))
                addPiece(below->Item());
        }
    // 3. Destroyable obstacles.
    if (list.empty())
        for (Square* s : squares)
            if (s->IsHaveDestroybleObstacle() && s->GetTopType() != SquareTypes::ChocoSpread && keep(s, nullptr))
                list.push_back({nullptr, s});
    // 4. Any piece.
    if (list.empty())
        for (Item* p : board->GetItems(false, nullptr, true))
            if (explodable(*p)) addPiece(p);
    if (list.empty()) return;

    const Vec3 here = transform().position();
    // The lowest score wins: distance in the plane less the kind's numeric value. Kind value 3 at
    // 5 units scores 2 and goes ahead of kind value 1 at 3.5 units, which scores 2.5.
    auto score = [&](const Candidate& c) {
        const Vec3 at = c.piece ? c.piece->transform().position() : c.square->worldPosition();
        const int kindValue = c.piece ? static_cast<int>(c.piece->currentType) : 0;
        return Vec3::distance(here, Vec3(at.x, at.y, here.z)) - static_cast<float>(kindValue);
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](const Candidate& a, const Candidate& b) { return score(a) < score(b); });
    const Candidate& best = list.front();
    if (best.piece) {
        targetItem = best.piece;
        MarmaladeClaims::claim(best.piece, claimToken);
    } else {
        targetSquare = best.square;
        MarmaladeClaims::claim(best.square, claimToken);
    }
}

Routine MarmaladeFly::StartFly() {
    canBeStarted = true;
    // A short rise towards the board's middle first.
    if (board) {
        const Vec2 centre = board->GetCenter();
        const Vec3 from = transform().position();
        // Priorities 0, 1 and 2 end 0.4 left of the centre, on it and 0.4 right of it, so the
        // flights spread out.
        const Vec3 to(centre.x + static_cast<float>(priority - 1) * 0.4f, centre.y, from.z);
        const double t0 = Time::timeExact();
        while (Time::timeExact() - t0 < 0.3) {
            const auto t = static_cast<float>((Time::timeExact() - t0) / 0.3);
            transform().setPosition(Vec3::lerp(from, to, t));
            co_await nextFrame();
        }
    }
    // Designer targets come first.
    if (board)
        for (const Vector2Int& t : targets) {
            Square* s = board->GetSquare(t.x, t.y);
            Item* p = s ? s->Item() : nullptr;
            // The first listed square with an unclaimed piece is taken. Flights of one marmalade
            // share the list, so the claims send them to different entries.
            if (p && !MarmaladeClaims::of(p) && !targetItem) {
                targetItem = p;
                MarmaladeClaims::claim(p, claimToken);
            }
        }
    while (true) {
        while (!targetItem && !targetSquare) {
            FindTarget();
            if (!targetItem && !targetSquare) co_await wait(0.01);
        }
        const Vec3 from = transform().position();
        const double t0 = Time::timeExact();
        // Fixed for the whole leg: if the piece vanishes, its empty handle reads as a lost target,
        // and the null square is never used for a position.
        const bool aimingAtPiece = static_cast<bool>(targetItem);
        bool lost = false;
        while (true) {
            Item* p = targetItem.get();
            // A target piece that starts being destroyed or leaves: choose again.
            if (aimingAtPiece ? (!p || p->destroying || !p->gameObject().activeInHierarchy()) : !targetSquare) {
                lost = true;
                break;
            }
            // Read anew every frame, so the flight follows a piece that moves. After 0.1 of the
            // 0.4 seconds t is 0.25; the easing overshoots a little at both ends.
            const Vec3 to = p ? p->transform().position() : targetSquare->worldPosition();
            const auto t = static_cast<float>(std::min(1.0, (Time::timeExact() - t0) / kFlightSeconds));
            transform().setPosition(Vec3::lerp(from, Vec3(to.x, to.y, from.z), evaluateEase(Ease::InOutBack, t)));
            if (t >= 1) break;
            co_await nextFrame();
        }
        if (!lost) break;
        // The next leg starts from the present position and takes the full flight time again.
        targetItem.reset();
        targetSquare.reset();
    }
    ReachItem();
    DestroyMarmalade();
}

void MarmaladeFly::ReachItem() {
    if (Item* p = targetItem.get(); p && p->gameObject().activeInHierarchy()) {
        if (setJelly && p->square) makeJelly(*p->square);
        // Set before the callback, so IsAnimationFinished already holds while it runs.
        reachedTarget = true;
        if (callback) callback();
        // Only plain and MULTICOLOR pieces are converted; other special kinds are hit as they are.
        if (nextItemType != ItemsTypes::NONE &&
            (p->currentType == ItemsTypes::NONE || p->currentType == ItemsTypes::MULTICOLOR)) {
            p->NextType(nextItemType);
            p->ChangeType(
                [](Item* made) {
                    // The new special piece is destroyed in its turn, which sets off its own
                    // effect at the target.
                    if (made) made->DestroyItem(false, true, nullptr, false);
                },
                false, true);
            p->DestroyItem(false, true, nullptr, false);
        } else {
            p->DestroyItem(true, true, thisItem.get(), false);
        }
    } else if (Square* s = targetSquare.get()) {
        s->DestroyBlock();
        if (setJelly) makeJelly(*s);
        reachedTarget = true;
        if (callback) callback();
    }
    // Also covers a target that is gone by now: the flight still reports itself finished, though
    // the callback is not called.
    reachedTarget = true;
}

// Must stay the last step of StartFly, since it destroys the object that runs the routine.
// Deactivating first lets WaitForFlights count this flight as landed, whenever the object itself
// goes.
void MarmaladeFly::DestroyMarmalade() {
    MarmaladeClaims::release(claimToken);
    FallingDown::FindMatches();
    gameObject().setActive(false);
    destroy(&gameObject());
}

}  // namespace orv
