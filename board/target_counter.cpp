/*
 * Works out how much of a level target is left, from the stored count or by counting target
 * pictures on the boards. Targets counted from the level go through GetCountForSquares, which
 * recounts marked squares and items for Clear and Destroy, and available squares minus covering
 * layers for Spread. The recounts also write to the object: count takes the Clear or Destroy
 * total, countALlsquares the Spread one. GetCount(true) reads these stored values without a
 * recount.
 */
#include "board/target_counter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/field_board.h"
#include "board/item.h"
#include "board/level_access.h"
#include "board/square.h"
#include "board/target_component.h"
#include "platform/render.h"
#include "platform/world.h"

namespace orv {

namespace {
// A picture listed twice counts twice, since each matching entry adds one; a null renderer adds
// nothing.
int picturesShown(const std::vector<std::string>& pictures, const SpriteRenderer* r) {
    if (!r) return 0;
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
    // Tested before the clamp, so overshooting counts as reaching too: count 2 with i = -3 gives
    // -1, stored as 0.
    const bool reached = count + i <= 0;
    count = std::max(count + i, 0);
    preCount = count;
    if (reached && !LevelAccess::dragBlocked()) LevelAccess::checkWinLose();
}

int TargetCounter::GetCount(bool game) {
    if (IsTargetStars()) return count;
    if (!game) return std::max(GetCountForSquares(false), 0);
    // Subtracts from the total left by the last GetSquareSpreadCount: 40 squares and a count of 12
    // give 28.
    if (collectingAction == CollectingTypes::Spread) return countALlsquares - count;
    return count;
}

int TargetCounter::GetCountForSquares(bool subLevel) {
    if (targetLevel.setCount == SetCount::FromLevel) {
        if (collectingAction == CollectingTypes::Clear || collectingAction == CollectingTypes::Destroy) {
            // count takes the total over all boards even when only the current board is asked for,
            // so a sublevel query leaves the whole-level amount behind.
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

namespace {

// The renderers already counted by one count, by address: an open-addressed table, cleared per
// count. A layer that covers several squares (a big block) is counted once.
class SeenRenderers {
public:
    explicit SeenRenderers(std::size_t expected) {
        // The size stays a power of two so that size - 1 works as a mask, and is at least twice
        // the expected entries: 100 expected gives 256 slots.
        std::size_t size = 64;
        while (size < 2 * expected) size *= 2;
        slots_.assign(size, nullptr);
    }
    // Whether `r` is seen for the first time.
    bool insert(const SpriteRenderer* r) {
        // At most half the slots are filled, which guarantees place an empty slot to stop at; with
        // 64 slots the 33rd entry doubles the table first. A null r matches an empty slot and is
        // reported as seen.
        if (2 * (count_ + 1) > slots_.size()) grow();
        const bool added = place(slots_, r);
        count_ += added ? 1 : 0;
        return added;
    }

private:
    static bool place(std::vector<const SpriteRenderer*>& slots, const SpriteRenderer* r) {
        const std::size_t mask = slots.size() - 1;
        std::size_t i = ((reinterpret_cast<std::uintptr_t>(r) >> 4) * 0x9E3779B97F4A7C15ull >> 40) & mask;
        for (;; i = (i + 1) & mask) {
            if (slots[i] == r) return false;
            if (!slots[i]) {
                slots[i] = r;
                return true;
            }
        }
    }
    void grow() {
        std::vector<const SpriteRenderer*> bigger(2 * slots_.size(), nullptr);
        for (const SpriteRenderer* r : slots_)
            if (r) place(bigger, r);
        slots_.swap(bigger);
    }

    std::size_t count_ = 0;
    // Shared per thread so that the memory is reused from one count to the next; two tables alive
    // on one thread would overwrite each other.
    static thread_local std::vector<const SpriteRenderer*> slots_;
};
thread_local std::vector<const SpriteRenderer*> SeenRenderers::slots_;

}  // namespace

// Read every frame while a covering target is shown: it builds no list.
int TargetCounter::GetSquareSpreadCount(bool subLevel) {
    const std::vector<FieldBoard*> boards = allBoards();
    // Refreshed over all boards even for a sublevel query, because GetCount(true) reads it later.
    countALlsquares = 0;
    std::size_t squares = 0;
    for (FieldBoard* b : boards)
        for (Square* s : b->squaresArray)
            if (s) {
                ++squares;
                if (s->IsAvailable()) ++countALlsquares;
            }
    if (subLevel) {
        FieldBoard* current = LevelAccess::currentField();
        if (!current) return 0;
        int available = 0, covered = 0;
        for (Square* s : current->squaresArray) {
            if (!s) continue;
            if (s->IsAvailable()) ++available;
            s->ForEachSpriteRenderer([&](const SpriteRenderer* r) { covered += picturesShown(extraObjects, r); });
        }
        return available - covered;
    }
    // Each square has its own picture or its layers' (about two a square).
    SeenRenderers seen(2 * squares + 8);
    int covered = 0;
    for (FieldBoard* b : boards)
        for (Square* s : b->squaresArray)
            if (s)
                s->ForEachSpriteRenderer([&](const SpriteRenderer* r) {
                    if (seen.insert(r)) covered += picturesShown(extraObjects, r);
                });
    // Falls below 0 when counted pictures outnumber available squares; GetCount clamps it and the
    // reached tests use <= 0.
    return countALlsquares - covered;
}

bool TargetCounter::IsTotalTargetReached() { return GetCountForSquares(false) <= 0; }

bool TargetCounter::IsTargetReachedSublevel() {
    if (targetLevel.CanSwithSublevel) return true;
    // With IngredientsByEditor set, the board's own items decide and the count is not consulted;
    // other ReachBottom boards fall through to the count.
    if (collectingAction == CollectingTypes::ReachBottom)
        if (FieldBoard* f = LevelAccess::currentField(); f && f->IngredientsByEditor) {
            for (Item* i : f->GetItems())
                if (i->currentType == ItemsTypes::INGREDIENT) return false;
            return true;
        }
    return GetCountForSquares(true) <= 0;
}

}  // namespace orv
