/*
 * Gathers squares and pieces from one board into fresh lists of plain pointers. Each public query
 * first passes its board through boardOr, and with neither a given board nor a played one it
 * returns null or an empty list. The list queries test each square for null before using it,
 * except the neighbourhood query, which passes on whatever it gets. The row and column queries
 * that start from a square share twoWalks, and the around queries build on one another.
 */
#include "match/board_queries.h"

#include <algorithm>

#include "board/field_board.h"
#include "board/item.h"
#include "board/square.h"
#include "match/match_context.h"
#include "play/play_state.h"

namespace orv {

namespace {

FieldBoard* boardOr(FieldBoard* field) { return field ? field : match::PlayedField(); }

bool stopAtUndestroyable() { return PlayState::THIS && PlayState::THIS->AdditionalSettings.StripedStopByUndestroyable; }

// Two walks from the square: along (dc, dr), then against it; each stops before an undestroyable
// block when the rule is on. Missing pieces are dropped at the end.
std::vector<Item*> twoWalks(const Square& square, FieldBoard& field, bool alongRow) {
    std::vector<Item*> out;
    const bool stop = stopAtUndestroyable();
    const int limit = alongRow ? field.maxCols() : field.maxRows();
    // Both walks visit the start square: from column 2 of a five-column row the visits are 2, 3,
    // 4, then 2, 1, 0. A stop ends only the walk that met the block; when the start square itself
    // holds such a block, both end at once and nothing is listed.
    for (int step : {1, -1}) {
        int i = alongRow ? square.col : square.row;
        for (; i >= 0 && i < limit; i += step) {
            Square* sq = alongRow ? field.GetSquare(i, square.row, true) : field.GetSquare(square.col, i, true);
            // A missing square is stepped over, so the walk goes on beyond the hole.
            if (!sq) continue;
            if (stop && sq->GetTopType() == SquareTypes::UndestrBlock) break;
            out.push_back(sq->Item());
        }
    }
    std::erase(out, nullptr);
    return out;
}

}  // namespace

Square* BoardQueries::GetSquare(int col, int row, bool safe, FieldBoard* field) {
    FieldBoard* f = boardOr(field);
    return f ? f->GetSquare(col, row, safe) : nullptr;
}

std::vector<Square*> BoardQueries::GetRowSquare(int row, FieldBoard* field) {
    std::vector<Square*> out;
    FieldBoard* f = boardOr(field);
    if (!f) return out;
    for (int col = 0; col < f->maxCols(); ++col)
        if (Square* sq = f->GetSquare(col, row, true); sq && !sq->IsNone()) out.push_back(sq);
    return out;
}

std::vector<Square*> BoardQueries::GetColumnSquare(int col, FieldBoard* field) {
    std::vector<Square*> out;
    FieldBoard* f = boardOr(field);
    if (!f) return out;
    for (int row = 0; row < f->maxRows(); ++row)
        if (Square* sq = f->GetSquare(col, row, true); sq && !sq->IsNone()) out.push_back(sq);
    return out;
}

std::vector<Item*> BoardQueries::GetRow(const Square& square, FieldBoard* field) {
    FieldBoard* f = boardOr(field);
    return f ? twoWalks(square, *f, true) : std::vector<Item*>{};
}

std::vector<Item*> BoardQueries::GetColumn(const Square& square, FieldBoard* field) {
    FieldBoard* f = boardOr(field);
    return f ? twoWalks(square, *f, false) : std::vector<Item*>{};
}

std::vector<Item*> BoardQueries::GetColumn(int col, FieldBoard* field) {
    std::vector<Item*> out;
    FieldBoard* f = boardOr(field);
    if (!f) return out;
    for (int row = 0; row < f->maxRows(); ++row)
        if (Square* sq = f->GetSquare(col, row, true); sq && sq->Item()) out.push_back(sq->Item());
    return out;
}

std::vector<Square*> BoardQueries::GetSquaresAroundSquare(const Square& square, FieldBoard* field) {
    std::vector<Square*> out;
    FieldBoard* f = boardOr(field);
    if (!f) return out;
    // Entries go in unchecked, so an index gives the direction: 0 is the upper left, 4 the centre,
    // 8 the lower right.
    for (int row = square.row - 1; row <= square.row + 1; ++row)
        for (int col = square.col - 1; col <= square.col + 1; ++col) out.push_back(f->GetSquare(col, row, true));
    return out;
}

std::vector<Item*> BoardQueries::GetItemsAround8(const Square& square, FieldBoard* field) {
    std::vector<Item*> out;
    for (Square* sq : GetSquaresAroundSquare(square, field))
        if (sq && sq->Item()) out.push_back(sq->Item());
    return out;
}

std::vector<Item*> BoardQueries::GetItemsAround9(const Square& square, FieldBoard* field) {
    // The grid pass already covers the centre, so a piece there is listed twice; callers must test
    // the last entry for null.
    std::vector<Item*> out = GetItemsAround8(square, field);
    out.push_back(square.Item());
    return out;
}

}  // namespace orv
