// The local match search from one square, used to judge a swap and a landed piece: the region of
// one colour reached from the square through its neighbours, turned into combines by the match
// finder. On the board model these are Item::GetMatchesAround and Square::FindMatchesAround.
#pragma once

#include <unordered_set>
#include <vector>

#include "match/combine.h"

namespace orv {

class Item;
class Square;

// Every piece of the start piece's colour reached from `square` through neighbours (top, bottom,
// left, right; separators respected) that may join a match; empty when fewer than `matches`.
// While the controller's onlyFalling is set only pieces made in this cascade count. The squares
// reached are recorded in the board's countedSquares (and in `countedSquaresGlobal` when given).
std::vector<Item*> FindMatchesAround(Square& square, bool separating = false, int matches = 3,
                                     std::unordered_set<const Square*>* countedSquaresGlobal = nullptr);

// The combines around the piece's square, each with its special kind; their number is added to
// the controller's combo counter.
std::vector<Combine> GetMatchesAround(Item& item);
// The same combines, counted nowhere: what GetMatchesAround would find now.
std::vector<Combine> CombinesAround(Item& item);

}  // namespace orv
