/*
 * Looks for boards that could not start or could not come to an end, judged from which squares
 * hold a piece at the start. Check runs three independent scans over each board that has rows and
 * columns; a scan appends to the shared problem list and changes nothing else. All three rest on
 * holdsPiece, so the list in takesNoPiece decides their results. The first scan seeks one spot
 * where a swap can match, the second follows the falls to find closed circles, and the third tries
 * the level's colours beside designer pieces.
 */
#include "board/level_playability.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

namespace orv {
namespace {

bool takesNoPiece(SquareTypes t) {
    return t == SquareTypes::SolidBlock || t == SquareTypes::UndestrBlock || t == SquareTypes::ThrivingBlock ||
           t == SquareTypes::ChocoSpread || t == SquareTypes::SpiralBlock || t == SquareTypes::Marshmello ||
           t == SquareTypes::SugarSquare;
}

// Whether the square holds a piece when the board starts.
bool holdsPiece(const FieldData& board, int c, int r) {
    // Callers ask about squares past the edges, since shapes and neighbours are built without
    // bounds checks; a null cell answers no. One blocking layer anywhere in the stack is enough to
    // refuse, and so is a blocking obstacle.
    const SquareBlocks* cell = board.GetBlock(c, r);
    if (!cell || cell->isHole()) return false;
    for (const SquareBlockLayer& l : cell->blocks)
        if (takesNoPiece(l.squareType)) return false;
    return !takesNoPiece(cell->obstacle);
}

// The squares of every shape that makes a match: three in a row or a column, and 2x2 blocks.
std::vector<std::vector<Vector2Int>> matchShapesAt(int c, int r) {
    // Each shape is anchored at its lowest column and row, (c, r), so a scan over all anchors
    // meets each placement once. A shape may run off the board; the callers find that out square
    // by square.
    return {{{c, r}, {c + 1, r}, {c + 2, r}},
            {{c, r}, {c, r + 1}, {c, r + 2}},
            {{c, r}, {c + 1, r}, {c, r + 1}, {c + 1, r + 1}}};
}

constexpr Vector2Int kSides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

bool contains(const std::vector<Vector2Int>& cells, Vector2Int v) {
    for (const Vector2Int& c : cells)
        if (c.x == v.x && c.y == v.y) return true;
    return false;
}

}  // namespace

void LevelPlayability::Check(const LevelData& level, const std::string& file, std::vector<LevelProblem>& problems) {
    for (std::size_t b = 0; b < level.fields.size(); ++b) {
        const FieldData& board = level.fields[b];
        // A board without rows or columns has no squares to judge, and the first scan would report
        // it as unable to match.
        if (board.maxRows == 0 || board.maxCols == 0) continue;
        const int index = static_cast<int>(b);
        CheckSomeSwapCanMatch(board, index, file, problems);
        CheckFallsComeToRest(board, index, file, problems);
        CheckEverySquareHasAColour(board, index, level.colorLimit, file, problems);
    }
}

// Returns at the first whole shape with a piece beside it, so a report means the entire board was
// scanned and `pieces` is the full count. A 3 x 1 board is reported, as its one line has nothing
// beside it; a full 4 x 1 board passes, because the piece at column 3 can swap into the line at
// columns 0 to 2.
void LevelPlayability::CheckSomeSwapCanMatch(const FieldData& board, int index, const std::string& file,
                                             std::vector<LevelProblem>& problems) {
    int pieces = 0;
    for (int r = 0; r < board.maxRows; ++r)
        for (int c = 0; c < board.maxCols; ++c) {
            pieces += holdsPiece(board, c, r);
            for (const std::vector<Vector2Int>& shape : matchShapesAt(c, r)) {
                bool whole = true;
                for (const Vector2Int& v : shape) whole = whole && holdsPiece(board, v.x, v.y);
                if (!whole) continue;
                for (const Vector2Int& v : shape)
                    for (const Vector2Int& side : kSides) {
                        const Vector2Int from{v.x + side.x, v.y + side.y};
                        // A square of the shape itself cannot be the source: swapping two of its
                        // own squares brings no new piece in.
                        if (!contains(shape, from) && holdsPiece(board, from.x, from.y)) return;
                    }
            }
        }
    problems.push_back({file, index, -1, -1,
                        fmt::format("no swap can ever make a match: {} of its {} x {} squares hold a piece, and a "
                                    "line of three or a 2x2 block with a piece beside it to swap in is needed; the "
                                    "level could never end",
                                    pieces, board.maxCols, board.maxRows)});
}

// Treats the falls as a graph with at most one way out of each square and walks it from the
// squares holding a piece. A walk ends at rest, at a square settled by an earlier walk, or on its
// own path, which is a circle. Settled squares are not walked again, so the walks together visit
// each square at most once.
void LevelPlayability::CheckFallsComeToRest(const FieldData& board, int index, const std::string& file,
                                            std::vector<LevelProblem>& problems) {
    // Where a piece on the square falls next, or nothing where it comes to rest.
    auto next = [&](Vector2Int at) -> std::optional<Vector2Int> {
        const SquareBlocks* cell = board.GetBlock(at.x, at.y);
        if (!cell) return std::nullopt;
        // Directions have y pointing up while rows count downwards, hence the minus: direction (0,
        // -1) on (2, 3) leads to (2, 4). A direction that rounds to (0, 0) leads back to the same
        // square and counts as a circle of one.
        Vector2Int to{at.x + static_cast<int>(std::lround(cell->direction.x)),
                      at.y + static_cast<int>(std::lround(-cell->direction.y))};
        // The teleport is followed only where the direction leaves the board; otherwise the plain
        // neighbour is taken.
        if (!board.inside(to.x, to.y) && cell->isEnterTeleport) to = cell->teleportCoordinatesLinked;
        if (!holdsPiece(board, to.x, to.y)) return std::nullopt;
        return to;
    };
    const std::size_t n = board.levelSquares.size();
    std::vector<int> state(n, 0);  // 0 not seen, 1 on the path being followed, 2 comes to rest or reported
    // Row-major, so levelSquares must hold maxRows * maxCols squares for `state` to cover every
    // index.
    auto indexOf = [&](Vector2Int v) { return static_cast<std::size_t>(v.y * board.maxCols + v.x); };
    for (int r = 0; r < board.maxRows; ++r)
        for (int c = 0; c < board.maxCols; ++c) {
            if (!holdsPiece(board, c, r) || state[indexOf({c, r})] != 0) continue;
            std::vector<Vector2Int> path;
            std::optional<Vector2Int> at = Vector2Int{c, r};
            while (at && state[indexOf(*at)] == 0) {
                state[indexOf(*at)] = 1;
                path.push_back(*at);
                at = next(*at);
            }
            // State 1 can only come from this walk, since earlier walks leave their squares at 2,
            // so meeting it means the path has closed on itself.
            if (at && state[indexOf(*at)] == 1) {
                std::string text;
                std::vector<Vector2Int> circle;
                for (const Vector2Int& v : path) {
                    // Drops the tail that led into the circle: for a path A, B, C that returns to
                    // B, the circle is B, C. Such a tail falls into the circle, so the search
                    // below then finds it fed.
                    if (circle.empty() && !(v.x == at->x && v.y == at->y)) continue;
                    circle.push_back(v);
                    text += fmt::format("({}, {}) → ", v.x, v.y);
                }
                // A circle that squares outside it fall into fills up and rests; one that nothing
                // outside feeds keeps its pieces going round once a match has opened a gap in it.
                bool fed = false;
                for (int fr = 0; fr < board.maxRows && !fed; ++fr)
                    for (int fc = 0; fc < board.maxCols && !fed; ++fc) {
                        if (!holdsPiece(board, fc, fr) || contains(circle, {fc, fr})) continue;
                        const std::optional<Vector2Int> to = next({fc, fr});
                        fed = to && contains(circle, *to);
                    }
                if (fed) {
                    // The `continue` skips the marking at the end of the loop body, so the path
                    // has to be settled here.
                    for (const Vector2Int& v : path) state[indexOf(v)] = 2;
                    continue;
                }
                // The problem's fields take the row before the column, while the text gives
                // squares as (column, row).
                problems.push_back(
                    {file, index, at->y, at->x,
                     fmt::format("the falls lead round in a circle that no other square falls into, "
                                 "{}({}, {}): its pieces never come to rest and the level could never end",
                                 text, at->x, at->y)});
            }
            for (const Vector2Int& v : path) state[indexOf(v)] = 2;
        }
}

// Tries the level's colours on each square that holds a piece but no coloured designer piece. With
// four colours and designer pairs of colours 0, 1, 2 and 3 to the left, right, above and below,
// the square is reported; with five, colour 4 stays free. A colorLimit of 0 or less leaves
// `completes` empty, so such a square is reported at once.
void LevelPlayability::CheckEverySquareHasAColour(const FieldData& board, int index, int colorLimit,
                                                  const std::string& file, std::vector<LevelProblem>& problems) {
    // The colour of a designer piece that takes part in colour matches, or -1.
    auto designerColour = [&](int c, int r) {
        const SquareBlocks* cell = board.GetBlock(c, r);
        if (!cell || cell->isHole() || !cell->item.placed()) return -1;
        const ItemsTypes t = cell->item.ItemType;
        if (t == ItemsTypes::MULTICOLOR || t == ItemsTypes::INGREDIENT || t == ItemsTypes::SPIRAL) return -1;
        return cell->item.Color;
    };
    for (int r = 0; r < board.maxRows; ++r)
        for (int c = 0; c < board.maxCols; ++c) {
            if (!holdsPiece(board, c, r) || designerColour(c, r) >= 0) continue;
            std::vector<bool> completes(static_cast<std::size_t>(std::max(colorLimit, 0)), false);
            // Every shape through (c, r) whose other squares are designer pieces of one colour.
            for (int dr = -2; dr <= 0; ++dr)
                for (int dc = -2; dc <= 0; ++dc)
                    for (const std::vector<Vector2Int>& shape : matchShapesAt(c + dc, r + dr)) {
                        // Shapes span at most three squares, so the anchors tried reach two
                        // columns left and two rows up; many of the shapes from there still miss
                        // (c, r).
                        if (!contains(shape, {c, r})) continue;
                        int colour = -2;
                        for (const Vector2Int& v : shape) {
                            if (v.x == c && v.y == r) continue;
                            const int k = designerColour(v.x, v.y);
                            // Here -2 means nothing seen yet and -1 means no single colour. The -1
                            // sticks, because a later colour differs from it: neighbours 2, 2, 1
                            // in a 2x2 block take the value through 2, 2, -1.
                            colour = colour == -2 || colour == k ? k : -1;
                        }
                        if (colour >= 0 && colour < colorLimit) completes[static_cast<std::size_t>(colour)] = true;
                    }
            bool anyLeft = false;
            for (bool taken : completes) anyLeft = anyLeft || !taken;
            if (!anyLeft)
                problems.push_back({file, index, r, c,
                                    fmt::format("each of the level's {} colours would make a match with the designer "
                                                "pieces beside this square, so the start board can never be made; the "
                                                "level could never start",
                                                colorLimit)});
        }
}

}  // namespace orv
