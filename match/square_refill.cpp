/*
 * Keeps empty entry squares supplied with pieces. A routine per square looks once a frame whether
 * the way is open and then makes one attempt, which chooses between a plain piece, an ingredient
 * and a special piece from the square's spawner settings. The alternation and no-repeat state is
 * kept on the square itself, so it carries over from one loop to the next.
 */
#include "match/square_refill.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "board/field_board.h"
#include "board/item.h"
#include "board/item_pool.h"
#include "board/level_access.h"
#include "board/level_data.h"
#include "board/square.h"
#include "board/target_counter.h"
#include "platform/random.h"

namespace orv {

namespace {

// One refill loop per square at a time.
std::unordered_map<const Square*, RoutineRef>& loops() {
    // Keyed by address only, the pointer is never followed. A finished entry stays until the
    // square starts a new loop or the table is swept.
    thread_local std::unordered_map<const Square*, RoutineRef> running;
    return running;
}

// The kind is read from the last character of the picture name: '1' gives 1, anything else, an
// empty name included, gives 0.
int ingredientKindOf(const TargetCounter& counter) {
    const std::string& picture =
        counter.extraObject.empty() && !counter.extraObjects.empty() ? counter.extraObjects[0] : counter.extraObject;
    return !picture.empty() && picture.back() == '1' ? 1 : 0;
}

// A blocker pieces cannot pass lies above the square: on its way back to the entry, or on the
// square just behind it against the falling direction (a block is not linked into the way).
bool solidAbove(const Square& sq) {
    if (sq.IsSolidAbove()) return true;
    if (!sq.field) return false;
    // Rows count downwards while y points up, hence the minus: falling along (0, -1) gives dc 0
    // and dr 1, so the square behind is at row - 1.
    const int dc = static_cast<int>(std::lround(sq.direction.x)), dr = static_cast<int>(std::lround(-sq.direction.y));
    const Square* behind = sq.field->GetSquare(sq.col - dc, sq.row - dr);
    return behind && !behind->IsNone() && behind->IsObstacle();
}

}  // namespace

void SquareRefill::CheckNullItem(Square& square) {
    auto& running = loops();
    if (auto it = running.find(&square); it != running.end() && it->second.running()) return;
    if (!square.gameObject().activeInHierarchy()) return;
    // Squares of boards that are gone leave finished entries behind; drop them now and then.
    if (running.size() > 1024) std::erase_if(running, [](const auto& e) { return !e.second.running(); });
    running[&square] = square.startRoutine(RefillLoop(&square));
}

Routine SquareRefill::RefillLoop(Square* squarePtr) {
    // The handle lets the loop notice, after a wait, that its square is gone.
    Handle<Square> square = squarePtr;
    for (;;) {
        if (!square || square->Item()) co_return;
        // The result of the attempt is not needed: the next pass ends if a piece is there and
        // tries again if not.
        if (!solidAbove(*square) && !square->IsItemAbove() && square->isEnterPoint && !square->Item()) {
            Refill(*square);
        } else if (square->IsHaveDestroybleObstacle()) {
            co_return;
        }
        co_await endOfFrame();
    }
}

bool SquareRefill::Refill(Square& square) {
    LevelData* level = square.field ? square.field->level() : LevelAccess::levelData();
    const SpawnerDescription& spawner = square.SpawnerType;
    // Once all targets are reached, spawners give plain pieces only.
    const bool plain = !square.isSpawnerPoint || (level && level->IsTotalTargetReached());
    if (plain) return square.GenItem(true, ItemsTypes::NONE, -1) != nullptr;

    auto ingredientSlot = [&](const IngredientSpawner& slot) -> bool {
        // Every second attempt makes an ingredient; the others a plain piece.
        square.SpawnOneByOne = !square.SpawnOneByOne;
        if (!square.SpawnOneByOne) return square.GenItem(true, ItemsTypes::NONE, -1) != nullptr;
        int kind = 0;
        if (slot.Ingredient_01 && slot.Ingredient_02) {
            // With both kinds set they take turns, 0, 1, 0, and the turn passes even if no piece
            // gets made.
            kind = square.CurrentIngredientType;
            square.CurrentIngredientType = 1 - square.CurrentIngredientType;
        } else {
            kind = slot.Ingredient_02 ? 1 : 0;
        }
        return square.GenItem(true, ItemsTypes::INGREDIENT, kind) != nullptr;
    };
    // Ingredient spawners skip the chance draw; if both are set to ingredients, only the first
    // slot is used.
    if (spawner.SpawnersType == Spawners::Ingredient) return ingredientSlot(spawner.IngredentSpawner_01);
    if (spawner.SpawnersType_2 == Spawners::Ingredient) return ingredientSlot(spawner.IngredentSpawner_02);

    Spawners k = getSpawnersProbability(square, false);
    if (k == Spawners::None) return square.GenItem(true, ItemsTypes::NONE, -1) != nullptr;
    return square.GenItem(true, itemsTypeForSpawner(k), -1) != nullptr;
}

Spawners SquareRefill::getSpawnersProbability(Square& square, bool /*singleSpawn*/) {
    return getSpawnersProbability(square, Random::value());
}

Spawners SquareRefill::getSpawnersProbability(Square& square, float r) {
    // With shares 0.3 and 0.2, a draw of 0.1 gives the second kind, 0.4 the first (below 0.4999)
    // and 0.6 none.
    const float p1 = square.SpawnPersentage == 0 ? 0.0001f : square.SpawnPersentage - 0.0001f;
    const float p2 = square.SpawnPersentage_2;
    Spawners result = Spawners::None;
    if (r < p2) result = square.SpawnerType.SpawnersType_2;
    else if (r < p1 + p2) result = square.SpawnerType.SpawnersType;
    if (square.SpawnerType.SpawnersType != Spawners::None && square.SpawnerType.SpawnersType_2 != Spawners::None) {
        // Prev survives a None, so a kind stays barred until the other one has been drawn.
        if (result == square.Prev) result = Spawners::None;
        else if (result != Spawners::None) square.Prev = result;
    }
    return result;
}

Item* SquareRefill::GetIngredientItem(Square& square) {
    FieldBoard* field = square.field;
    LevelData* level = field ? field->level() : LevelAccess::levelData();
    if (!level || !field || field->IngredientsByEditor) return nullptr;
    std::vector<TargetCounter*> open;
    for (TargetCounter& c : level->TargetCounters)
        if (c.collectingAction == CollectingTypes::ReachBottom && c.count > 0) open.push_back(&c);
    if (open.empty()) return nullptr;
    TargetCounter& counter = *open[static_cast<std::size_t>(Random::range(0, static_cast<int>(open.size())))];
    const int kind = ingredientKindOf(counter);
    int onBoard = 0;
    for (Item* it : field->GetItems())
        if (it->currentType == ItemsTypes::INGREDIENT && it->color() == kind) ++onBoard;
    // Never more of this kind on the board than the counter still asks for.
    if (onBoard >= counter.count || square.orderInSequence == 0) return nullptr;
    // The chance rises as the limit runs down: at 20 it is one in 6, and below 6 the draw is
    // skipped.
    const int odds = level->limit / 3;
    if (odds > 1 && Random::range(0, odds) != 0) return nullptr;
    Item* piece = ItemPool::Instance().GetItem(ItemPool::EntryName(ItemsTypes::INGREDIENT));
    if (piece) piece->color(kind);
    return piece;
}

}  // namespace orv
