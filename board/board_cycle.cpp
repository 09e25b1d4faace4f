/*
 * Supplies the default match-cycle behaviour: destroying a piece empties its square and hands it
 * to the pool, destroying a block strips one layer, and the other hooks do little or nothing.
 * cycleOf picks a board's own cycle and falls back to the shared plain one, also for a null board.
 */
#include "board/board_cycle.h"

#include "board/field_board.h"
#include "board/item.h"
#include "board/item_pool.h"
#include "board/square.h"

namespace orv {

void BoardCycle::DestroyItem(Item& item, bool, bool, Item* explodedItem, bool) {
    item.SetDestroying(true);
    item.explodedItem = explodedItem;
    Square* sq = item.square.get();
    // Emptied only while it still holds this piece, so another occupant is left in place.
    if (sq && sq->Item() == &item) sq->Item(nullptr);
    ItemPool::Instance().Release(item);
}

void BoardCycle::CheckSquareBelow(Item&) {}

void BoardCycle::DestroyBlock(Square& square) {
    const Square& top = square.GetSubSquare();
    if (&top == &square || top.undestroyable || top.cannotBeDestroy) return;
    square.RemoveTopLayer();
}

void BoardCycle::CheckNullItem(Square&) {}
void BoardCycle::KindDestroy(Item&, Item*, Item*) {}
void BoardCycle::Check(Item&, Item*, Item*) {}
Item* BoardCycle::IngredientForPlain(Square&) { return nullptr; }

std::vector<std::vector<Item*>> BoardCycle::CleanupMatches(FieldBoard& board) {
    return InitialCleanupSearch::LocalLines(board);
}

BoardCycle& BoardCycle::Plain() {
    // No state: one object serves every thread's boards.
    static BoardCycle plain;
    return plain;
}

BoardCycle& cycleOf(const FieldBoard* board) {
    if (board && board->cycle) return *board->cycle;
    return BoardCycle::Plain();
}

}  // namespace orv
