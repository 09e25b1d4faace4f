/*
 * Works out how much of a level target is left by comparing the pictures of marked layers and
 * pieces, or of the boards' squares, with extraObjects. GetCountForSquares chooses the method from
 * setCount and collectingAction, and the reached checks build on it. Asking is not free of
 * effects: it can rewrite count or countALlsquares, which GetCount reads later.
 */
#include "board/target_counter.h"

#include <algorithm>
#include <set>

#include "board/field_board.h"
#include "board/item.h"
#include "board/level_access.h"
#include "board/square.h"
#include "board/target_component.h"
#include "platform/render.h"
#include "platform/world.h"

namespace orv {

namespace {
int picturesShown(const std::vector<std::string>& pictures, const SpriteRenderer* r) {
    if (!r) return 0;
    // A sprite listed twice in pictures counts twice.
    return static_cast<int>(std::count(pictures.begin(), pictures.end(), r->sprite));
}

std::vector<FieldBoard*> allBoards() {
    std::vector<FieldBoard*> boards = LevelAccess::boards();
    if (boards.empty())
        if (FieldBoard* f = LevelAccess::currentField()) boards.push_back(f);
    return boards;
}
}  // namespace

void TargetCounter::changeCount(int i) {
    // Taken from the raw sum before clamping: count 2 with i -3 gives -1, so the target is reached
    // and 0 is stored.
    const bool reached = count + i <= 0;
    count = std::max(count + i, 0);
    preCount = count;
    if (reached && !LevelAccess::dragBlocked()) LevelAccess::checkWinLose();
}

int TargetCounter::GetCount(bool game) {
    if (IsTargetStars()) return count;
    if (!game) return std::max(GetCountForSquares(false), 0);
    // Needs countALlsquares filled by an earlier GetSquareSpreadCount: 60 squares and a count of
    // 45 give 15.
    if (collectingAction == CollectingTypes::Spread) return countALlsquares - count;
    return count;
}

int TargetCounter::GetCountForSquares(bool subLevel) {
    if (targetLevel.setCount == SetCount::FromLevel) {
        if (collectingAction == CollectingTypes::Clear || collectingAction == CollectingTypes::Destroy) {
            // The field takes the total over all boards even when the caller asks about the
            // current one, so a sub-level check does not shrink the level's remaining count.
            count = GetSquareTargetCount(false);
            return GetSquareTargetCount(subLevel);
        }
        if (collectingAction == CollectingTypes::Spread) return GetSquareSpreadCount(subLevel);
    }
    return count;
}

int TargetCounter::GetSquareTargetCount(bool subLevel) const {
    World* world = World::currentOrNull();
    if (!world) return 0;
    FieldBoard* current = LevelAccess::currentField();
    int total = 0;
    for (TargetComponent* marker : TargetComponent::All()) {
        if (subLevel && marker->field.get() != current) continue;
        if (!world->searchFinds(*marker)) continue;
        if (auto* square = marker->getComponent<Square>()) {
            for (SpriteRenderer* r : square->GetSpriteRenderers()) total += picturesShown(extraObjects, r);
        } else if (auto* item = marker->getComponent<Item>()) {
            item->ForEachSpriteRenderer([&](const SpriteRenderer* r) { total += picturesShown(extraObjects, r); });
        }
    }
    return total;
}

int TargetCounter::GetSquareSpreadCount(bool subLevel) {
    std::vector<FieldBoard*> boards = allBoards();
    // Recounted over all boards for a sub-level question too, because GetCount subtracts from the
    // whole.
    countALlsquares = 0;
    for (FieldBoard* b : boards)
        for (Square* s : b->GetSquares())
            if (s->IsAvailable()) ++countALlsquares;
    if (subLevel) {
        FieldBoard* current = LevelAccess::currentField();
        if (!current) return 0;
        int available = 0, covered = 0;
        for (Square* s : current->GetSquares()) {
            if (s->IsAvailable()) ++available;
            for (SpriteRenderer* r : s->GetSpriteRenderers()) covered += picturesShown(extraObjects, r);
        }
        return available - covered;
    }
    // A layer added through AddSharedLayer can lie on several squares, so its renderer can turn up
    // repeatedly; the set lets it count once.
    std::set<const SpriteRenderer*> seen;
    int covered = 0;
    for (FieldBoard* b : boards)
        for (Square* s : b->GetSquares())
            for (SpriteRenderer* r : s->GetSpriteRenderers())
                if (seen.insert(r).second) covered += picturesShown(extraObjects, r);
    return countALlsquares - covered;
}

bool TargetCounter::IsTotalTargetReached() { return GetCountForSquares(false) <= 0; }

bool TargetCounter::IsTargetReachedSublevel() {
    if (targetLevel.CanSwithSublevel) return true;
    if (collectingAction == CollectingTypes::ReachBottom)
        if (FieldBoard* f = LevelAccess::currentField(); f && f->IngredientsByEditor) {
            // A single ingredient left on the current board keeps the sub-level open, whatever
            // count says.
            for (Item* i : f->GetItems())
                if (i->currentType == ItemsTypes::INGREDIENT) return false;
            return true;
        }
    return GetCountForSquares(true) <= 0;
}

}  // namespace orv
