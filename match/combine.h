// One match: the pieces that belong together, how far they reach across and down, their colour and
// the special piece the match makes. The match finder (CombineManager) builds them; the swap, the
// cascade and board regeneration read them.
#pragma once

#include <vector>

#include "board/items_types.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace orv {

class Item;

class Combine {
public:
    Handle<Item> addingItem;
    std::vector<Handle<Item>> items;  // in the order added
    int vCount = 0;                   // length of the vertical run being counted
    int hCount = 0;                   // length of the horizontal run being counted
    Vec2 latestItemPositionH{-1, -1};
    Vec2 latestItemPositionV{-1, -1};
    int color = 0;
    ItemsTypes nextType = ItemsTypes::NONE;
    Handle<Item> triggerItem;
    Vec2 dir{};
    Handle<Item> mainSearchItem;

    [[nodiscard]] Item* AddingItem() const { return addingItem.get(); }
    // Counts a piece in: it extends the horizontal run when it is in another column than the last
    // piece, the vertical run when it is in another row, and is appended.
    void AddingItem(Item* item);
    void AddingItem(Item* item, int col, int row);

    // Adds every piece of the list, then recounts the extents; nothing without a list.
    Combine& ConvertToCombine(const std::vector<Item*>* list);
    // hCount := distinct columns, vCount := distinct rows; when equal, the largest same-row and
    // same-column groups instead.
    void CorrectCombine();

    [[nodiscard]] bool empty() const { return items.empty(); }
};

}  // namespace orv
