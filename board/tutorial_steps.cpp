/*
 * Reads a level's guided swaps and checks them against the first board as designed. MatchOf is the
 * core: it rejects swaps that cannot be made, accepts pairs of specials directly, and otherwise
 * looks for lines and 2x2 blocks on the board as it would be after the swap, without changing it.
 * Check runs MatchOf on each step and, when the result is empty, repeats its tests to name the
 * cause.
 */
#include "board/tutorial_steps.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "board/level_data.h"
#include "board/level_format.h"
#include "platform/resources.h"

namespace orv {

namespace {

// Relies on fail not returning, since both elements are read right after it.
Vector2Int coordinate(const ContentReader& r, const std::string& key) {
    std::vector<int> v = r.ints(key);
    if (v.size() != 2) r.fail(key, "expected [column, row]");
    return {v[0], v[1]};
}

// Kinds that cannot take part in colour lines.
bool colourless(ItemsTypes t) {
    return t == ItemsTypes::MULTICOLOR || t == ItemsTypes::INGREDIENT || t == ItemsTypes::SPIRAL;
}

// Specials that act on each other when swapped together.
bool pairing(ItemsTypes t) {
    return t == ItemsTypes::MULTICOLOR || t == ItemsTypes::MARMALADE || t == ItemsTypes::PACKAGE ||
           t == ItemsTypes::VERTICAL_STRIPED || t == ItemsTypes::HORIZONTAL_STRIPED;
}

bool takesNoPiece(SquareTypes t) {
    return t == SquareTypes::SolidBlock || t == SquareTypes::UndestrBlock || t == SquareTypes::ThrivingBlock ||
           t == SquareTypes::ChocoSpread || t == SquareTypes::SpiralBlock || t == SquareTypes::Marshmello ||
           t == SquareTypes::SugarSquare;
}

// Tells whether the square can hold a piece, not whether the designer placed one; callers test
// placed() themselves. A single blocking layer or obstacle is enough to refuse.
bool holdsPiece(const FieldData& board, Vector2Int at) {
    const SquareBlocks* cell = board.GetBlock(at.x, at.y);
    if (!cell || cell->isHole()) return false;
    for (const SquareBlockLayer& l : cell->blocks)
        if (takesNoPiece(l.squareType)) return false;
    return !takesNoPiece(cell->obstacle);
}

// The square holds a designer piece that a finger can move out of it (a wire cage keeps its piece).
bool movable(const FieldData& board, Vector2Int at) {
    // holdsPiece must come first: it rules out the null cell that the second test would
    // dereference.
    if (!holdsPiece(board, at) || !board.GetBlock(at.x, at.y)->item.placed()) return false;
    const SquareBlocks& cell = *board.GetBlock(at.x, at.y);
    for (const SquareBlockLayer& l : cell.blocks)
        if (l.squareType == SquareTypes::WireBlock) return false;
    return cell.obstacle != SquareTypes::WireBlock;
}

// Separators in RotationType order: top, bottom, left, right.
bool wallBetween(const FieldData& board, Vector2Int a, Vector2Int b) {
    // Both cells must exist and be neighbours, which MatchOf has tested before it calls. A wall
    // may be stored on either side: from (2, 3) to (3, 3) it is the right separator of the first
    // or the left one of the second.
    const SquareBlocks& ca = *board.GetBlock(a.x, a.y);
    const SquareBlocks& cb = *board.GetBlock(b.x, b.y);
    if (b.x == a.x + 1) return ca.separatorIndexes[3] || cb.separatorIndexes[2];
    if (b.x == a.x - 1) return ca.separatorIndexes[2] || cb.separatorIndexes[3];
    if (b.y == a.y + 1) return ca.separatorIndexes[1] || cb.separatorIndexes[0];
    return ca.separatorIndexes[0] || cb.separatorIndexes[1];
}

// Keeps the order of insertion, so the two swapped squares stay at the front of the result.
void addOnce(std::vector<Vector2Int>& cells, Vector2Int v) {
    if (std::find(cells.begin(), cells.end(), v) == cells.end()) cells.push_back(v);
}

}  // namespace

std::vector<TutorialStep> TutorialSteps::Read(const ContentReader& level) {
    std::vector<TutorialStep> steps;
    if (!level.has("tutorialSteps")) return steps;
    for (const ContentReader& r : level.array("tutorialSteps")) {
        TutorialStep step;
        step.from = coordinate(r, "from");
        step.to = coordinate(r, "to");
        step.text = r.getString("text");
        steps.push_back(std::move(step));
    }
    return steps;
}

std::vector<Vector2Int> TutorialSteps::MatchOf(const FieldData& board, const TutorialStep& step) {
    const Vector2Int a = step.from, b = step.to;
    // The distance must be exactly 1: a diagonal such as (2, 3) to (3, 4) gives 2, and a square
    // paired with itself gives 0.
    if (std::abs(a.x - b.x) + std::abs(a.y - b.y) != 1) return {};
    if (!movable(board, a) || !movable(board, b) || wallBetween(board, a, b)) return {};
    const SquareBlockItem& pa = board.GetBlock(a.x, a.y)->item;
    const SquareBlockItem& pb = board.GetBlock(b.x, b.y)->item;
    const ItemsTypes ka = pa.ItemType, kb = pb.ItemType;
    // A multicolour piece needs no line: it acts on whatever it is swapped with, another
    // multicolour included, except an ingredient or a spiral.
    if (ka == ItemsTypes::MULTICOLOR || kb == ItemsTypes::MULTICOLOR) {
        const ItemsTypes other = ka == ItemsTypes::MULTICOLOR ? kb : ka;
        if (other == ItemsTypes::INGREDIENT || other == ItemsTypes::SPIRAL) return {};
        return {a, b};
    }
    if (pairing(ka) && pairing(kb)) return {a, b};

    // The colours after the swap, of designer pieces only: the rest of the start board is drawn.
    auto colourAt = [&](Vector2Int v) {
        if (!holdsPiece(board, v)) return -1;
        // Looks through the swap: a shows the piece now on b and b the one on a, while other
        // squares show their own. The result -1 stands for no usable colour.
        const Vector2Int from = v == a ? b : v == b ? a : v;
        const SquareBlockItem& piece = board.GetBlock(from.x, from.y)->item;
        if (!piece.placed() || colourless(piece.ItemType)) return -1;
        return piece.Color;
    };
    std::vector<Vector2Int> lit{a, b};
    // lit already holds the two swapped squares, so it cannot show by itself whether anything was
    // made.
    bool made = false;
    for (Vector2Int at : {a, b}) {
        const int k = colourAt(at);
        // Without this skip, squares that have no colour would match each other as -1.
        if (k < 0) continue;
        for (Vector2Int dir : {Vector2Int{1, 0}, Vector2Int{0, 1}}) {
            // Grows both ways from the swapped square along one axis: at (3, 2), with the same
            // colour on (1, 2) and (2, 2), it collects (2, 2) then (1, 2) and reaches the needed
            // three.
            std::vector<Vector2Int> line{at};
            for (int sign : {-1, 1})
                for (Vector2Int v{at.x + sign * dir.x, at.y + sign * dir.y}; colourAt(v) == k;
                     v = {v.x + sign * dir.x, v.y + sign * dir.y})
                    line.push_back(v);
            if (line.size() < 3) continue;
            made = true;
            for (Vector2Int v : line) addOnce(lit, v);
        }
        // Tries the four 2x2 blocks that contain the square: for (3, 2) the corners are (2, 1),
        // (2, 2), (3, 1) and (3, 2).
        for (int dx = -1; dx <= 0; ++dx)
            for (int dy = -1; dy <= 0; ++dy) {
                const Vector2Int corner{at.x + dx, at.y + dy};
                const Vector2Int block[] = {
                    corner, {corner.x + 1, corner.y}, {corner.x, corner.y + 1}, {corner.x + 1, corner.y + 1}};
                if (!std::all_of(std::begin(block), std::end(block), [&](Vector2Int v) { return colourAt(v) == k; }))
                    continue;
                made = true;
                for (Vector2Int v : block) addOnce(lit, v);
            }
    }
    if (!made) return {};
    return lit;
}

// Appends to problems and goes on, so one step can report several faults of its text as well as
// one of its move. Levels without steps or without boards are passed over.
void TutorialSteps::Check(const LevelData& level, const std::string& file, std::vector<LevelProblem>& problems) {
    if (level.tutorialSteps.empty() || level.fields.empty()) return;
    const FieldData& board = level.fields.front();
    for (std::size_t i = 0; i < level.tutorialSteps.size(); ++i) {
        const TutorialStep& step = level.tutorialSteps[i];
        auto problem = [&](int row, int col, std::string what) {
            problems.push_back({file, 0, row, col, fmt::format("tutorialSteps[{}]: {}", i, what)});
        };
        // A row and column of -1 mark a problem that belongs to no single square.
        if (step.text.empty()) problem(-1, -1, "text: a step says what its move does");
        if (step.text.find('\n') != std::string::npos) problem(-1, -1, "text: no line break; the panel wraps it");
        if (step.text.size() > textLimit)
            problem(-1, -1,
                    fmt::format("text: at most {} characters fit the panel, not {}", textLimit, step.text.size()));
        // Tested before MatchOf so that the later messages speak only of squares on the board; the
        // remaining move checks are skipped for this step.
        if (!board.inside(step.from.x, step.from.y) || !board.inside(step.to.x, step.to.y)) {
            problem(-1, -1,
                    fmt::format("the move ({}, {}) to ({}, {}) leaves the first board ({} x {})", step.from.x,
                                step.from.y, step.to.x, step.to.y, board.maxCols, board.maxRows));
            continue;
        }
        if (!MatchOf(board, step).empty()) continue;
        // The tests follow the order in MatchOf, so the reason given is the first one that failed.
        // If both squares lack a movable piece, the starting square is named.
        std::string why;
        if (std::abs(step.from.x - step.to.x) + std::abs(step.from.y - step.to.y) != 1)
            why = "the two squares are not neighbours";
        else if (!movable(board, step.from) || !movable(board, step.to))
            why = fmt::format("square ({}, {}) holds no designer piece that can be moved",
                              movable(board, step.from) ? step.to.x : step.from.x,
                              movable(board, step.from) ? step.to.y : step.from.y);
        else if (wallBetween(board, step.from, step.to)) why = "a wall stands between the two squares";
        else why = "the swap makes no match of the designer pieces, so the game would undo it";
        // Row comes before column here, hence y before x, while the message text gives column
        // first.
        problem(step.from.y, step.from.x,
                fmt::format("the hand's move to ({}, {}) is not a swap the game takes: {}", step.to.x, step.to.y, why));
    }
}

}  // namespace orv
