#include "match/item_falling.h"

#include <algorithm>

#include "board/field_board.h"
#include "board/game_sounds.h"
#include "board/item.h"
#include "board/square.h"
#include "match/falling_down.h"
#include "match/match_context.h"
#include "match/matches_around.h"
#include "match/target_checks.h"
#include "platform/log.h"
#include "platform/time.h"
#include "play/play_state.h"

namespace orv {

namespace {

Vec3 restingPosition(const Square& sq) {
    Vec3 p = sq.worldPosition();
    return {p.x, p.y, p.z - 0.2f};
}

bool fallingLog() { return PlayState::THIS && PlayState::THIS->DebugSettings.FallingLog; }

}  // namespace

bool ItemFalling::HeldBehind(const Item& self, Vec3 at, Vec3 dir) {
    const Square* mine = self.square.get();
    const FieldBoard* field = mine ? mine->field : nullptr;
    if (!field || field->squaresArray.empty()) return false;
    const Vec3 target = restingPosition(*mine);
    // A resting piece lies on its own square, which is never in the way before this piece
    // reaches its own; only one still moving can be: one of the moving pieces that a square of
    // this board holds.
    for (const Item::MovingMark* mark : Item::Moving()) {
        const Item* other = &mark->piece;
        const Square* s = other->square.get();
        if (other == &self || !s || s->Item() != other || !field->Holds(*s)) continue;
        // Drawn within the look-ahead, in the way.
        const Vec3 d = other->transform().position() - at;
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 0 || along > kLookAhead) continue;
        if (std::fabs(d.x * dir.y - d.y * dir.x) >= 0.3f) continue;
        // Only a piece whose square lies further on than this piece's own holds it up. One whose
        // square comes before (it was overtaken, or rests on a square this piece passes) must be
        // passed: waiting for it would wait for good.
        const Vec3 ahead = restingPosition(*s) - target;
        if (ahead.x * dir.x + ahead.y * dir.y > kTravellingDistance) return true;
    }
    return false;
}

bool ItemFalling::FallPassesThrough(const Square& square) {
    const Vec3 here = restingPosition(square);
    const float len = std::sqrt(square.direction.x * square.direction.x + square.direction.y * square.direction.y);
    if (len <= 0) return false;
    const Vec2 dir{square.direction.x / len, square.direction.y / len};
    const Square* s = &square;
    for (int guard = 0; guard < 512; ++guard) {
        const Square* n = s->nextSquare;
        if (!n) break;
        const int dc = n->col - s->col, dr = n->row - s->row;
        if (dc * dc + dr * dr >= 4) break;  // a teleport: what lies behind it is no longer above
        s = n;
        const Item* it = s->Item();
        if (!it || !(it->falling || it->needFall)) continue;
        // Still above the square, or not yet clear of it by a whole cell.
        const Vec3 d = it->transform().position() - here;
        const Vec3 step = restingPosition(*square.nextSquare) - here;
        const float cell = std::sqrt(step.x * step.x + step.y * step.y);
        if (d.x * dir.x + d.y * dir.y < cell - 0.01f) return true;
    }
    return false;
}

float ItemFalling::FallingSpeed(float t) { return std::min(4.0f + 12.0f * t, 9.0f); }

void ItemFalling::CheckSquareBelow(Item& item) {
    Square* sq = item.square.get();
    if (!sq || item.falling) return;
    // A piece with no square to go to moves only into an open square next to its own: the one
    // its square falls to, or one of the two diagonally ahead. With none, nothing below would act.
    if (!item.needFall && !IsOpen(sq->nextSquare)) {
        const std::array<Square*, 2> diagonals = DiagonalsAhead(*sq);
        if (!IsOpen(diagonals[0]) && !IsOpen(diagonals[1])) return;
    }
    CheckFallOut(*sq);
    // A piece given a square (a new one, or one that slid) falls there.
    if (item.needFall && !item.falling && item.square) {
        StartFallingTo(item, GenerateWaypoints(item.previousSquare.get(), *item.square));
        return;
    }
    if (!item.needFall && !item.falling) CheckNearEmptySquares(item);
}

void ItemFalling::CheckFallOut(Square& square) {
    if (match::StopFall()) return;
    Item* item = square.Item();
    if (!item || !square.CanGoOut()) return;
    Square* destination = nullptr;
    if (Vec3::distance(item->transform().position(), restingPosition(square)) > kTravellingDistance)
        destination = &square;
    else destination = GetNextSquareRecursively(square);
    if (destination && destination != &square && !destination->IsNone() && destination->CanGoInto() &&
        !destination->Item())
        ReplaceCurrentSquareToFalling(*item, *destination);
}

Square* ItemFalling::GetNextSquareRecursively(Square& origin) {
    Square* current = &origin;
    for (int guard = 0; guard < 512; ++guard) {
        Square* n = current->nextSquare;
        if (!n || n->IsNone() || n->Item() || !n->CanGoInto()) break;
        int dc = n->col - current->col, dr = n->row - current->row;
        bool neighbour = dc * dc + dr * dr < 4;
        if (!neighbour && !(origin.orderInSequence - n->orderInSequence < 2)) break;
        current = n;
    }
    return current;
}

std::vector<Vec3> ItemFalling::GenerateWaypoints(const Square* from, const Square& target) {
    std::vector<Vec3> points;
    if (from && from != &target) {
        const Square* s = from;
        for (int guard = 0; s && s != &target && guard < 64; ++guard) {
            s = s->nextSquare;
            if (s && s != &target) points.push_back(restingPosition(*s));
        }
        if (s != &target) points.clear();
    }
    points.push_back(restingPosition(target));
    return points;
}

void ItemFalling::ReplaceCurrentSquareToFalling(Item& item, Square& target) {
    Square* old = item.square.get();
    target.Item(&item);
    item.needFall = true;
    item.previousSquare = old;
    item.square = &target;
    if (old && old->Item() == &item) old->Item(nullptr);
    if (fallingLog()) Log::infof("{} start fall, target - {}", item.name(), target.name());
    if (!(item.justCreatedItem && item.currentType == ItemsTypes::NONE))
        StartFallingTo(item, GenerateWaypoints(old, target));
}

void ItemFalling::StartFallingTo(Item& item, std::vector<Vec3> waypoints) {
    if (item.falling || !item.needFall || item.fallingID > 0) return;
    if (!item.gameObject().activeInHierarchy()) return;
    item.falling = true;
    item.fallRoutine = item.startRoutine(FallingCor(&item, std::move(waypoints)));
}

Routine ItemFalling::FallingCor(Item* itemPtr, std::vector<Vec3> waypoints) {
    Handle<Item> item = itemPtr;
    co_await whileTrue([] { return match::StopFall(); });
    if (!item) co_return;
    ++item->fallingID;
    FallingDown::FindMatches();
    item->needFall = false;
    item->falling = true;
    const bool winRun = match::State() == GameState::PreWinAnimations;
    float moving = 0;  // seconds of the fall, pauses left out
    for (const Vec3& to : waypoints) {
        Vec3 from = item->transform().position();
        float length = Vec3::distance(from, to);
        float covered = 0;
        while (covered < length) {
            co_await nextFrame();
            if (!item) co_return;
            if (match::StopFall()) continue;
            const float dt = Time::deltaTime();
            moving += dt;
            const float speed = winRun ? std::max(10.0f, FallingSpeed(moving) * 2) : FallingSpeed(moving) * 2;
            Vec3 dir = (to - from) / std::max(length, 1e-6f);
            if (HeldBehind(*item, item->transform().position(), dir)) {
                // Hold here; the segment goes on from this point.
                from = item->transform().position();
                length = Vec3::distance(from, to);
                covered = 0;
                continue;
            }
            covered = std::min(covered + dt * speed, length);
            item->transform().setPosition(Vec3::lerp(from, to, length > 0 ? covered / length : 1));
        }
    }
    --item->fallingID;
    item->falling = false;
    const float after = PlayState::THIS ? PlayState::THIS->waitAfterFall : 0.02f;
    co_await wait(after);
    if (!item) co_return;
    item->CheckSquareBelow();
    if (item->falling || item->needFall) co_return;  // it goes on from here
    if (Square* sq = item->square.get()) item->transform().setPosition(restingPosition(*sq));
    playGameSound(Sound::drop);
    co_await wait(kLandingWait);
    if (!item || item->falling || item->needFall) co_return;
    LandingMatch(*item);
}

bool ItemFalling::LandingStillActs(const FieldBoard& field) {
    for (Item* it : field.GetItems()) {
        if (!it->fallRoutine || it->falling || it->needFall || !it->square) continue;
        if (it->currentType == ItemsTypes::INGREDIENT && !it->square->nextSquare) return true;
        if (!CombinesAround(*it).empty()) return true;
    }
    return false;
}

void ItemFalling::LandingMatch(Item& item) {
    Square* sq = item.square.get();
    if (!sq) return;
    for (Square* n : sq->GetAllNeghborsCross()) {
        Item* other = n ? n->Item() : nullptr;
        if (other && other->falling && other->color() == item.color()) return;
    }
    std::vector<Square*> squares;
    for (const Combine& c : GetMatchesAround(item)) {
        bool landedIn =
            std::any_of(c.items.begin(), c.items.end(), [&](const Handle<Item>& h) { return h.get() == &item; });
        if (landedIn) item.NextType(c.nextType);
        for (const auto& h : c.items)
            if (Item* it = h.get()) {
                it->DestroyItem(false, true, nullptr, false);
                if (it->square) squares.push_back(it->square.get());
            }
    }
    if (!squares.empty()) TargetChecks::CheckSquares(squares);
    // An ingredient that reached the last square of its way is collected.
    if (item.currentType == ItemsTypes::INGREDIENT && item.square && !item.square->nextSquare)
        item.DestroyItem(false, true, nullptr, false);
}

bool ItemFalling::GetBarrierBefore(const Square& square) {
    if (square.isEnterPoint) return false;
    const Square* s = square.GetPreviousSquare();
    for (int guard = 0; guard < 512; ++guard) {
        if (!s) return true;  // nothing feeds it from above
        if (!s->IsFree()) return true;
        if (s->isEnterPoint) return false;
        s = s->GetPreviousSquare();
    }
    return true;
}

bool ItemFalling::IsOpen(const Square* square) {
    return square && !square->Item() && !square->IsNone() && square->CanGoInto();
}

std::array<Square*, 2> ItemFalling::DiagonalsAhead(const Square& sq) {
    const FieldBoard* field = sq.field;
    if (!field) return {nullptr, nullptr};
    const int dc = static_cast<int>(mathf::roundHalfAway(sq.direction.x));
    const int dr = static_cast<int>(mathf::roundHalfAway(-sq.direction.y));
    // One step along the falling direction, one to each side.
    const int sideC = dr != 0 ? 1 : 0, sideR = dc != 0 ? 1 : 0;
    return {field->GetSquare(sq.col + dc - sideC, sq.row + dr - sideR),
            field->GetSquare(sq.col + dc + sideC, sq.row + dr + sideR)};
}

void ItemFalling::CheckNearEmptySquares(Item& item) {
    Square* sq = item.square.get();
    if (!sq || !sq->CanGoOut() || match::StopFall() || item.falling) return;
    for (Square* d : DiagonalsAhead(*sq)) {
        // The checks of the square itself first: they are cheap, and on a full board one fails.
        if (!d || d->Item() || d->IsNone() || !d->CanGoInto()) continue;
        if (d->IsItemAbove() || !GetBarrierBefore(*d)) continue;
        // A piece falling to a square further down has still to pass this one; one slid in now
        // would stop it above its square for good.
        if (FallPassesThrough(*d)) continue;
        d->Item(&item);
        sq->Item(nullptr);
        item.previousSquare = sq;
        item.square = d;
        item.needFall = true;
        StartFallingTo(item, {restingPosition(*d)});
        return;
    }
}

}  // namespace orv
