// The match finder. It scans a board for lines of three or more pieces of one colour, merges lines
// that cross, and asks the BonusItemCombiner which special piece each match makes. The level
// play state owns one (PlayState::combineManager); the cascade scans the whole board after
// every settle, the swap judges its two pieces with the local search (Item::GetMatchesAround).
//
// The scan works on a flat byte view of the board (MatchCells) with storage kept between scans:
// a quick test for any line at all comes first, and a resting board costs only that test.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "board/items_types.h"
#include "match/bonus_item_combiner.h"
#include "match/combine.h"
#include "match/match_cells.h"
#include "platform/handle.h"

namespace orv {

struct BoardCells;

class FieldBoard;
class Item;

// A match as board indices (row * cols + col), the form the scan works in.
struct CellCombine {
    std::vector<int> cells;  // in the order counted; a merged crossing holds its shared square twice
    int hCount = 0;
    int vCount = 0;
    int color = -1;
    ItemsTypes nextType = ItemsTypes::NONE;
};

class CombineManager {
public:
    // Patterns from the current world's content (none without a world: every match plain).
    CombineManager();
    explicit CombineManager(BonusItemCombiner combiner);

    // The controller's match finder (made on first use, kept in PlayState::combineManager), or
    // one of this thread's own when there is no controller.
    [[nodiscard]] static CombineManager& Current();

    BonusItemCombiner bonusItemCombiner;
    ItemsTypes prioritiseItem = ItemsTypes::NONE;
    int maxCols = 0;
    int maxRows = 0;
    bool vChecking = false;

    // ---- Over a cell view ----
    // Whether the view holds any line of three of one colour across or down.
    [[nodiscard]] static bool AnyLine(const MatchCells& cells);
    // The same straight from the board's cell view, 32 cells at a time (16 on a processor without
    // AVX2, chosen at start-up): the quick test that lets a board at rest skip the scan.
    [[nodiscard]] static bool AnyLine(const BoardCells& cells);
    // The 16-cell form, whatever the processor.
    [[nodiscard]] static bool AnyLineNarrow(const BoardCells& cells);
    // The whole-board scan: the matches to destroy, as indices into cellCombine(). The list and
    // the combines stay valid until the next scan.
    const std::vector<int>& ScanCells(const MatchCells& cells);
    // The same scan walking every square, without the line masks; gives the same result.
    const std::vector<int>& ScanCellsFull(const MatchCells& cells);
    [[nodiscard]] const CellCombine& cellCombine(int id) const { return pool_[static_cast<std::size_t>(id)]; }
    [[nodiscard]] CellCombine& cellCombine(int id) { return pool_[static_cast<std::size_t>(id)]; }

    // The merge and classification step over cell combines: `found` are combine ids (lines that
    // reached three, in the order found) and `owner` says, per board index, which combine the
    // piece there currently belongs to (-1: none). Both are changed as crossings merge.
    const std::vector<int>& CheckCellCombines(std::vector<int>& found, std::vector<int>& owner, int boardCols);
    // A fresh combine in the reused storage.
    int newCellCombine();
    // Forgets every combine of the previous scan.
    void resetCellCombines() { used_ = 0; }

    // ---- Over a board ----
    // The whole-board scan; callers pass NONE. The result stays valid until the next scan.
    const std::vector<Combine>& GetCombines(FieldBoard& field, ItemsTypes prioritise = ItemsTypes::NONE);
    // GetCombines reduced to the piece lists; with setNextItemType, one piece of each combine
    // receives the combine's special kind (the dragged or switched piece when it is part of it).
    std::vector<std::vector<Handle<Item>>> GetCombinedItems(FieldBoard& field, bool setNextItemType);
    // Merge and classification of item combines: `d` maps each piece to its combine.
    std::vector<Combine> CheckCombines(std::map<Item*, Combine*>& d, const std::vector<Combine*>& foundCombines);
    [[nodiscard]] static bool IsCombineMatchThree(const Combine& combine) {
        return combine.hCount > 2 || combine.vCount > 2;
    }
    // The special piece for a combine's shape; `found` receives the pieces of the matched cells.
    ItemsTypes SetNextItemType(const Combine& combine, std::vector<Handle<Item>>& found);
    // Fills `cells` from the board: the colour of each piece that may join a match.
    static void ReadCells(const FieldBoard& field, MatchCells& cells);

private:
    static bool lineStarts(const MatchCells& cells, std::uint32_t* across, std::uint32_t* down);
    const std::vector<int>& scanRuns(const MatchCells& cells);
    int mergeCombines(int c, int d, int boardCols);
    bool reduceToLine(CellCombine& c, int boardCols);
    void toItemCombine(const CellCombine& cc, const FieldBoard& field, Combine& out) const;

    std::vector<CellCombine> pool_;
    int used_ = 0;
    std::vector<int> found_;
    std::vector<int> owner_;
    std::vector<int> counted_;
    std::vector<char> merged_;
    std::vector<char> inCounted_;
    std::vector<int> scratch_;
    std::vector<int> lineScratch_;
    MatchCells cells_;
    std::vector<Combine> result_;
};

}  // namespace orv
