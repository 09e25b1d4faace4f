/*
 * Searches for matches around one square instead of over the whole board. FindMatchesAround
 * collects the connected region of one colour, CombinesAround wraps that region in a single
 * combine and lets CombineManager split it, and GetMatchesAround adds the result to the combo. The
 * controller is optional: without one, pieces of every age count and no combo is kept.
 */
#include "match/matches_around.h"

#include <algorithm>
#include <map>

#include "board/field_board.h"
#include "board/item.h"
#include "board/square.h"
#include "match/combine_manager.h"
#include "play/play_state.h"

namespace orv {

namespace {

bool mayJoin(const Item* it, int color, bool onlyFalling) {
    return it && it->Combinable && !it->falling && !it->destroying && it->currentType != ItemsTypes::MULTICOLOR &&
           it->currentType != ItemsTypes::INGREDIENT && it->color() == color && (!onlyFalling || it->justCreatedItem);
}

// Depth-first walk in which `out` is both the result and the record of visited pieces. The caller
// must put the start piece in first, otherwise a neighbour would lead back to it and add it late.
void findMoreMatches(Square& from, int color, bool onlyFalling, std::vector<Item*>& out) {
    Square* next[4] = {from.GetNeighborTop(true), from.GetNeighborBottom(true), from.GetNeighborLeft(true),
                       from.GetNeighborRight(true)};
    for (Square* sq : next) {
        if (!sq) continue;
        Item* it = sq->Item();
        if (!mayJoin(it, color, onlyFalling) || std::find(out.begin(), out.end(), it) != out.end()) continue;
        out.push_back(it);
        findMoreMatches(*sq, color, onlyFalling, out);
    }
}

}  // namespace

std::vector<Item*> FindMatchesAround(Square& square, bool /*separating*/, int matches,
                                     std::unordered_set<const Square*>* countedSquaresGlobal) {
    std::vector<Item*> region;
    Item* start = square.Item();
    const bool onlyFalling = PlayState::THIS && PlayState::THIS->onlyFalling;
    if (!mayJoin(start, start ? start->color() : -1, onlyFalling)) return region;
    region.push_back(start);
    findMoreMatches(square, start->color(), onlyFalling, region);
    // Recorded before the size check below: a region of two pieces with `matches` 3 returns empty,
    // yet both its squares are already in countedSquares.
    for (Item* it : region) {
        if (Square* sq = it->square.get()) {
            if (square.field) square.field->countedSquares.insert(sq);
            if (countedSquaresGlobal) countedSquaresGlobal->insert(sq);
        }
    }
    if (static_cast<int>(region.size()) < matches) region.clear();
    return region;
}

std::vector<Combine> CombinesAround(Item& item) {
    Square* sq = item.square.get();
    if (!sq) return {};
    std::vector<Item*> region = FindMatchesAround(*sq, false, 3, nullptr);
    if (region.empty()) return {};
    Combine combine;
    combine.ConvertToCombine(&region);
    // Each piece maps to the same local combine, which therefore has to live until CheckCombines
    // returns. The region may be bent, such as an L of three, so its size alone does not make it a
    // line.
    std::map<Item*, Combine*> d;
    for (Item* it : region) d[it] = &combine;
    return CombineManager::Current().CheckCombines(d, {&combine});
}

std::vector<Combine> GetMatchesAround(Item& item) {
    std::vector<Combine> found = CombinesAround(item);
    // Each call adds again, so asking twice about the same pieces raises the combo twice;
    // CombinesAround leaves it alone.
    if (PlayState* lm = PlayState::THIS) lm->combo += static_cast<int>(found.size());
    return found;
}

}  // namespace orv
