/*
 * Builds one match piece by piece and measures how far it reaches across and down. Each added
 * piece is compared with the last one held, so the running counts depend on the order of adding.
 * Converting a list adds its pieces and then recounts from their squares, which replaces those
 * running counts.
 */
#include "match/combine.h"

#include <algorithm>

#include "board/item.h"
#include "board/square.h"

namespace orv {

void Combine::AddingItem(Item* item) {
    if (!item) return;
    // A piece without a square is counted as if it lay at column 0, row 0.
    Square* sq = item->square.get();
    AddingItem(item, sq ? sq->col : 0, sq ? sq->row : 0);
}

void Combine::AddingItem(Item* item, int col, int row) {
    addingItem = item;
    color = item->color();
    auto lastPos = [&]() -> std::pair<int, int> {
        Item* last = items.back().get();
        Square* sq = last ? last->square.get() : nullptr;
        return sq ? std::pair{sq->col, sq->row} : std::pair{-1, -1};
    };
    const float fcol = static_cast<float>(col), frow = static_cast<float>(row);
    // The empty test must come first, because lastPos reads items.back(). Pieces at (0,0), (1,0),
    // (2,0) give hCount 1, 2, 3 with vCount 1.
    if (items.empty() || lastPos().first != col) {
        if (latestItemPositionH.y > -1 && static_cast<int>(latestItemPositionH.y) != row) hCount = 1;
        else ++hCount;
        latestItemPositionH = {fcol, frow};
    } else if (lastPos().second != row) {
        if (latestItemPositionV.x > -1 && static_cast<int>(latestItemPositionV.x) != col) vCount = 1;
        else ++vCount;
        latestItemPositionV = {fcol, frow};
    }
    if (hCount >= 1 && vCount == 0) vCount = 1;
    items.emplace_back(item);
}

Combine& Combine::ConvertToCombine(const std::vector<Item*>* list) {
    if (!list) return *this;
    for (Item* item : *list) AddingItem(item);
    CorrectCombine();
    return *this;
}

void Combine::CorrectCombine() {
    std::vector<int> cols, rows;
    for (const auto& h : items) {
        Item* it = h.get();
        Square* sq = it ? it->square.get() : nullptr;
        if (!sq) continue;
        cols.push_back(sq->col);
        rows.push_back(sq->row);
    }
    auto distinct = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return static_cast<int>(std::unique(v.begin(), v.end()) - v.begin());
    };
    auto largestGroup = [](const std::vector<int>& v) {
        int best = 0;
        for (int x : v) best = std::max(best, static_cast<int>(std::count(v.begin(), v.end(), x)));
        return best;
    };
    hCount = distinct(cols);
    vCount = distinct(rows);
    // Equal spans do not prove full lines: a diagonal of three counts 3 by 3 and becomes 1 by 1
    // here.
    if (hCount == vCount && hCount >= 1) {
        hCount = largestGroup(rows);
        vCount = largestGroup(cols);
    }
}

}  // namespace orv
