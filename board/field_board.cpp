/*
 * Builds a board from its level data and answers questions about it afterwards. CreateField makes
 * the squares, stacks blocker layers, links teleports, separators and falling directions, derives
 * entry squares and sequences, fills in pieces and may start the routine that recolours starting
 * matches. The order matters, because later steps read what earlier ones stored. squaresArray,
 * kept row by row, is the shared state behind the lookups; cells_ is a flat copy that SyncCell and
 * SyncCells refresh after a change.
 */
#include "board/field_board.h"

#include <fmt/format.h>
#include <algorithm>
#include <cfenv>
#include <cmath>

#include "board/board_cycle.h"
#include "board/item.h"
#include "board/item_kinds.h"
#include "board/level_access.h"
#include "board/level_data.h"
#include "board/square.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/world.h"

namespace orv {

namespace {
// Rows grow downward while y grows upward, so y is negated: direction (0, -1) becomes step (0, 1),
// one row further down. Rounding absorbs small float errors.
Vector2Int gridStep(Vec2 d) { return {static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(-d.y))}; }

// Decides whether two pieces may share a match. Null, uncombinable and destroying pieces never do,
// nor do MULTICOLOR and INGREDIENT, whatever colour value they carry.
bool sameMatchColour(const Item* a, const Item* b) {
    return a && b && a->Combinable && b->Combinable && !a->destroying && !b->destroying &&
           a->currentType != ItemsTypes::MULTICOLOR && a->currentType != ItemsTypes::INGREDIENT &&
           b->currentType != ItemsTypes::MULTICOLOR && b->currentType != ItemsTypes::INGREDIENT &&
           a->color() == b->color();
}
}  // namespace

// ---- The clean-up search ----

std::vector<std::vector<Item*>> InitialCleanupSearch::LocalLines(FieldBoard& board) {
    std::vector<std::vector<Item*>> out;
    auto at = [&](int c, int r) -> Item* {
        Square* s = board.GetSquare(c, r);
        return s ? s->Item() : nullptr;
    };
    // Rows are scanned first, then columns, so a piece where two lines cross is reported in both.
    for (int pass = 0; pass < 2; ++pass) {
        bool horizontal = pass == 0;
        int outer = horizontal ? board.maxRows() : board.maxCols();
        int inner = horizontal ? board.maxCols() : board.maxRows();
        for (int o = 0; o < outer; ++o) {
            int i = 0;
            while (i < inner) {
                Item* first = horizontal ? at(i, o) : at(o, i);
                // Extends the run while pieces match its first one. With colours 2 2 2 1 and i =
                // 0, j stops at 3, the run is kept and the scan resumes at 3. A null first piece
                // gives a run of one, so the scan still advances.
                int j = i + 1;
                while (j < inner && sameMatchColour(first, horizontal ? at(j, o) : at(o, j))) ++j;
                if (j - i >= 3) {
                    std::vector<Item*> line;
                    for (int k = i; k < j; ++k) line.push_back(horizontal ? at(k, o) : at(o, k));
                    out.push_back(std::move(line));
                }
                i = j;
            }
        }
    }
    return out;
}

// Tests each cell as the top-left corner of a 2 x 2 block. Blocks may overlap: a 2 x 3 area of one
// colour gives two groups that share two pieces. Every cell must already have its square.
std::vector<std::vector<Item*>> InitialCleanupSearch::LocalSquares(FieldBoard& board) {
    std::vector<std::vector<Item*>> out;
    for (int r = 0; r + 1 < board.maxRows(); ++r)
        for (int c = 0; c + 1 < board.maxCols(); ++c) {
            Square* s[4] = {board.GetSquare(c, r), board.GetSquare(c + 1, r), board.GetSquare(c, r + 1),
                            board.GetSquare(c + 1, r + 1)};
            Item* i[4] = {s[0]->Item(), s[1]->Item(), s[2]->Item(), s[3]->Item()};
            if (sameMatchColour(i[0], i[1]) && sameMatchColour(i[0], i[2]) && sameMatchColour(i[0], i[3]))
                out.push_back({i[0], i[1], i[2], i[3]});
        }
    return out;
}

// ---- Board ----

FieldBoard::FieldBoard() = default;
FieldBoard::~FieldBoard() = default;

void FieldBoard::onDestroy() {
    // Pieces on the board go down with it; the pool's handles to them read as empty.
    squaresArray.clear();
}

LevelData* FieldBoard::level() const { return levelData ? levelData : LevelAccess::levelData(); }

int FieldBoard::colorLimit() const {
    LevelData* l = level();
    return l ? l->colorLimit : 5;
}

// Y falls as the row rises: with the first square at (0, 0) and squares of size 1, column 2 of row
// 3 lies at (2, -3).
Vec3 FieldBoard::SquareLocalPosition(int col, int row) const {
    return {firstSquarePosition.x + static_cast<float>(col) * squareWidth,
            firstSquarePosition.y - static_cast<float>(row) * squareHeight, 0};
}

Square& FieldBoard::CreateSquare(int col, int row, bool chessColor) {
    const SquareBlocks& block = *fieldData.GetBlock(col, row);
    GameObject* obj = nullptr;
    if (squarePrefab) obj = &squarePrefab(squaresParent.get());
    else {
        obj = &GameObject::create("Square", squaresParent.get());
        obj->addComponent<SpriteRenderer>().sortingOrder = -2;
    }
    obj->name = fmt::format("Square {},{}", col, row);
    obj->transform().setLocalPosition(SquareLocalPosition(col, row));
    Square* sq = obj->getComponent<Square>();
    if (!sq) sq = &obj->addComponent<Square>();
    // Stored row by row: with 9 columns, column 2 of row 1 goes to index 11. The array must have
    // been sized before this call.
    squaresArray[static_cast<std::size_t>(row * maxCols() + col)] = sq;
    sq->field = this;
    sq->col = col;
    sq->row = row;
    sq->type = SquareTypes::EmptySquare;
    sq->chessColor = chessColor;
    sq->direction = block.direction;
    // A square fed by a teleport takes its pieces from the teleport, never from an entry or spawner.
    if (block.teleportCoordinatesLinkedBack.isNone()) {
        sq->isEnterPoint = block.enterSquare;
        if (!block.spawners.empty()) {
            // Only the first spawner in the list is used, and it makes this a spawner point if
            // either of its two types is set.
            sq->SpawnerType = block.spawners.front();
            sq->isSpawnerPoint = block.spawners.front().SpawnersType != Spawners::None ||
                                 block.spawners.front().SpawnersType_2 != Spawners::None;
            sq->SpawnPersentage = block.spawners.front().SpawnPersentage;
            sq->SpawnPersentage_2 = block.spawners.front().SpawnPersentage_2;
        }
    }
    sq->teleportDestinationCoord = block.teleportCoordinatesLinked;
    if (auto* sprite = obj->getComponent<SpriteRenderer>()) {
        sprite->sprite = chessColor ? squareSprite1 : squareSprite0;
        sprite->size = {squareWidth, squareHeight};
    }
    // A hole keeps its object and array slot, so indexing stays regular, but no piece can enter or
    // leave it. This has to follow the assignments above, which would otherwise restore its type
    // and entry flag.
    if (block.isHole()) {
        sq->type = SquareTypes::NONE;
        sq->canMoveIn = false;
        sq->canMoveOut = false;
        sq->isEnterPoint = false;
        if (auto* sprite = obj->getComponent<SpriteRenderer>()) sprite->visible = false;
    }
    return *sq;
}

// Labels connected groups by flood fill: bigBlockGroup_ holds a group number per cell, or -1, and
// bigBlockLayers_ one slot per group, empty until AddBigBlockLayer fills it. It must run before
// SetType, which relies on both.
void FieldBoard::FindBigBlocks() {
    // Side-by-side squares with a big-block layer form one big block, which they share.
    const int n = maxRows() * maxCols();
    bigBlockGroup_.assign(static_cast<std::size_t>(n), -1);
    bigBlockLayers_.clear();
    auto isBig = [&](int c, int r) {
        const SquareBlocks* b = fieldData.GetBlock(c, r);
        if (!b || b->isHole()) return false;
        for (const auto& l : b->blocks)
            if (l.squareType == SquareTypes::BigBlock) return true;
        return b->blocks.empty() && b->block == SquareTypes::BigBlock;
    };
    int groups = 0;
    for (int i = 0; i < n; ++i) {
        int c0 = i % maxCols(), r0 = i / maxCols();
        if (bigBlockGroup_[static_cast<std::size_t>(i)] >= 0 || !isBig(c0, r0)) continue;
        std::vector<int> stack{i};
        bigBlockGroup_[static_cast<std::size_t>(i)] = groups;
        while (!stack.empty()) {
            int j = stack.back();
            stack.pop_back();
            int c = j % maxCols(), r = j / maxCols();
            for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int cc = c + dc, rr = r + dr;
                // The bounds test comes before the index: with 5 columns, column 5 of row 0 would
                // otherwise pass for index 5, the first cell of row 1.
                if (!fieldData.inside(cc, rr) || !isBig(cc, rr)) continue;
                int k = rr * maxCols() + cc;
                if (bigBlockGroup_[static_cast<std::size_t>(k)] >= 0) continue;
                bigBlockGroup_[static_cast<std::size_t>(k)] = groups;
                stack.push_back(k);
            }
        }
        ++groups;
    }
    bigBlockLayers_.resize(static_cast<std::size_t>(groups));
}

// The first square of a group makes the layer and stores it; later ones attach that same layer. A
// square without a group gets a layer of its own.
void FieldBoard::AddBigBlockLayer(Square& square) {
    int group =
        bigBlockGroup_.empty() ? -1 : bigBlockGroup_[static_cast<std::size_t>(square.row * maxCols() + square.col)];
    if (group >= 0)
        if (Square* shared = bigBlockLayers_[static_cast<std::size_t>(group)].get()) {
            square.AddSharedLayer(*shared);
            return;
        }
    Square* layer = square.AddLayer(SquareTypes::BigBlock);
    layer->isSquareToClear = true;
    if (group < 0) return;
    bigBlockLayers_[static_cast<std::size_t>(group)] = layer;
    // One picture over the whole block: its extent, centred on the squares it covers.
    int minC = maxCols(), minR = maxRows(), maxC = -1, maxR = -1;
    // The limits start inverted so that the first cell found sets them all. Columns 2 to 3 and
    // rows 1 to 2 give a size of 2 x 2; an L-shaped group gets its bounding rectangle.
    for (int i = 0; i < static_cast<int>(bigBlockGroup_.size()); ++i)
        if (bigBlockGroup_[static_cast<std::size_t>(i)] == group) {
            minC = std::min(minC, i % maxCols());
            maxC = std::max(maxC, i % maxCols());
            minR = std::min(minR, i / maxCols());
            maxR = std::max(maxR, i / maxCols());
        }
    layer->sizeInSquares = {maxC - minC + 1, maxR - minR + 1};
    Vec3 anchor = SquareLocalPosition(square.col, square.row);
    Vec3 centre = (SquareLocalPosition(minC, minR) + SquareLocalPosition(maxC, maxR)) / 2;
    // The position is relative to the square that made the layer. With unit squares and that
    // square at the top left of a 2 x 2 block, the offset is (0.5, -0.5).
    layer->transform().setLocalPosition(
        {centre.x - anchor.x, centre.y - anchor.y, layer->transform().localPosition().z});
    if (auto* sprite = layer->spriteRenderer())
        sprite->size = {squareWidth * static_cast<float>(layer->sizeInSquares.x),
                        squareHeight * static_cast<float>(layer->sizeInSquares.y)};
}

// A non-empty layer list replaces the single block field, while the obstacle is added last in
// either case. BigBlock takes its own path so that a group shares one layer.
void FieldBoard::SetType(Square& square, const SquareBlocks& block) {
    if (!block.blocks.empty()) {
        for (const SquareBlockLayer& layer : block.blocks) {
            if (layer.squareType == SquareTypes::NONE || layer.squareType == SquareTypes::EmptySquare) continue;
            if (layer.squareType == SquareTypes::BigBlock) {
                AddBigBlockLayer(square);
                continue;
            }
            Square* l = square.AddLayer(layer.squareType);
            l->sizeInSquares = layer.size;
        }
    } else if (block.block == SquareTypes::BigBlock) {
        AddBigBlockLayer(square);
    } else if (static_cast<int>(block.block) > static_cast<int>(SquareTypes::EmptySquare)) {
        // A count of 0 or less still gives one layer, so a named block never vanishes; 3 gives
        // three.
        for (int i = 0; i < std::max(block.blockLayer, 1); ++i) square.AddLayer(block.block);
    }
    if (block.obstacle != SquareTypes::NONE && block.obstacle != SquareTypes::EmptySquare)
        for (int i = 0; i < std::max(block.obstacleLayer, 1); ++i) square.AddLayer(block.obstacle);
}

void FieldBoard::SetSeparators(Square& square, const SquareBlocks& block) {
    // In RotationType order: top, bottom, left, right. A separator closes both sides of the edge.
    static const Vec2 sides[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        if (!block.separatorIndexes[static_cast<std::size_t>(i)]) continue;
        Vec2 d = sides[i];
        // Two neighbours may both declare the separator on their common edge; the test keeps it
        // from being stored twice.
        if (!square.IsRestricted(d)) square.directionRestriction.push_back(d);
        Vector2Int step = gridStep(d);
        if (Square* other = GetSquare(square.col + step.x, square.row + step.y))
            if (!other->IsRestricted(-d)) other->directionRestriction.push_back(-d);
    }
}

// Sets where a piece goes next from each square. A teleport takes precedence over the falling
// direction and its separators. Otherwise the link is the neighbour in that direction, and it
// stays null at a hole, a closed edge or the rim. Teleports and separators must be set first.
void FieldBoard::LinkSquares() {
    for (Square* sq : squaresArray) {
        sq->nextSquare = nullptr;
        if (sq->IsNone()) continue;
        if (sq->teleportDestination) {
            sq->nextSquare = sq->teleportDestination;
            continue;
        }
        if (sq->IsRestricted(sq->direction)) continue;
        Vector2Int step = gridStep(sq->direction);
        Square* n = GetSquare(sq->col + step.x, sq->row + step.y);
        if (n && !n->IsNone()) sq->nextSquare = n;
    }
}

void FieldBoard::FindEnterPoints() {
    enterPoints = 0;
    for (Square* sq : squaresArray)
        if (sq->isEnterPoint) ++enterPoints;
    for (Square* sq : squaresArray) {
        sq->enterSquare = nullptr;
        sq->linkedEnterSquare = false;
        if (sq->IsNone()) continue;
        // Back along the falling direction until an entry square; a loop has none.
        Square* s = sq;
        // The step limit ends the walk in a loop, since a chain without repeats cannot be longer
        // than the number of squares.
        for (int guard = 0; s && guard <= static_cast<int>(squaresArray.size()); ++guard) {
            if (s->isEnterPoint) {
                sq->enterSquare = s;
                sq->linkedEnterSquare = true;
                break;
            }
            s = s->GetPreviousSquare();
        }
    }
}

// Splits the board into falling chains, each listed from its head along nextSquare. Chains from
// entry squares come first, then those whose head is found by walking back. A square lands in one
// sequence only, because a chain stops where it merges into one already listed.
std::vector<std::vector<Square*>> FieldBoard::GetSquareSequence() const {
    std::vector<std::vector<Square*>> sequences;
    std::unordered_set<const Square*> seen;
    auto follow = [&](Square* head) {
        std::vector<Square*> seq;
        for (Square* s = head; s && !s->IsNone() && !seen.count(s); s = s->nextSquare) {
            seen.insert(s);
            seq.push_back(s);
        }
        if (!seq.empty()) sequences.push_back(std::move(seq));
    };
    for (Square* sq : squaresArray)
        if (sq->isEnterPoint && !sq->IsNone()) follow(sq);
    for (Square* sq : squaresArray) {
        if (sq->IsNone() || seen.count(sq)) continue;
        // The head of the chain that leads here: back until nothing leads further or a loop closes.
        Square* head = sq;
        // In a loop of squares 1, 2, 3 and back to 1, a walk from 1 goes back to 3, then 2, and
        // stops at 1. Square 2 becomes the head and the sequence is 2, 3, 1.
        std::unordered_set<const Square*> walked{sq};
        for (Square* p = head->GetPreviousSquare(); p && !p->IsNone() && !seen.count(p) && !walked.count(p);
             p = p->GetPreviousSquare()) {
            walked.insert(p);
            head = p;
        }
        follow(head);
    }
    return sequences;
}

// Gives each square its index, its whole sequence and the part before it: the square at index 2
// gets those at 0 and 1. These are copies, so changed links need another call.
void FieldBoard::SetOrderInSequence() {
    for (auto& seq : GetSquareSequence()) {
        for (std::size_t i = 0; i < seq.size(); ++i) {
            Square* s = seq[i];
            s->orderInSequence = static_cast<int>(i);
            s->sequence = seq;
            s->sequenceBeforeThisSquare.assign(seq.begin(), seq.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void FieldBoard::CreatePivot() {
    GameObject& p = GameObject::create("Pivot", &gameObject());
    Vec2 centre = GetCenter();
    p.transform().setPosition({centre.x, centre.y, transform().position().z});
    pivot = &p;
}

void FieldBoard::CreateField() {
    const int rows = maxRows(), cols = maxCols();
    // Sizing the data first gives GetBlock a cell for every column and row used below; cells the
    // level did not supply take default values.
    fieldData.levelSquares.resize(static_cast<std::size_t>(rows * cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) fieldData.GetBlock(c, r)->position = {c, r};
    // An oversized board still gets its squares and pieces; only the cell view is left out, and
    // SyncCells makes the same test.
    const bool viewFits = rows <= BoardCells::kMaxSide && cols <= BoardCells::kMaxSide;
    if (!viewFits) Log::errorf("board of {} x {} is larger than the cell view holds; the view stays empty", cols, rows);
    if (!squaresParent) squaresParent = &GameObject::create("Squares", &gameObject());
    if (!itemsParent) itemsParent = &GameObject::create("Items", &gameObject());
    // Puts the middle of the board at its own origin: with 9 columns of width 1, the first square
    // is at x = -4 and the last at 4.
    if (centreOnObject)
        firstSquarePosition = {-static_cast<float>(cols - 1) * squareWidth / 2,
                               static_cast<float>(rows - 1) * squareHeight / 2};
    squaresArray.assign(static_cast<std::size_t>(rows * cols), nullptr);
    // The board's pieces and effects are drawn inside its frame only: a piece that drops in from
    // above, or a striped line's beam, is cut at the frame's edge.
    auto* frame = getComponent<WorldClip>();
    if (!frame) frame = &gameObject().addComponent<WorldClip>();
    frame->size = {static_cast<float>(cols) * squareWidth, static_cast<float>(rows) * squareHeight};
    // firstSquarePosition is the middle of a square, hence cols - 1 here but cols in the size.
    // Four columns of width 1 from x = 0 give centre 1.5 and width 4, covering -0.5 to 3.5.
    frame->center = {firstSquarePosition.x + static_cast<float>(cols - 1) * squareWidth / 2,
                     firstSquarePosition.y - static_cast<float>(rows - 1) * squareHeight / 2};
    if (viewFits) cells_.clear(rows, cols);
    else cells_.clear(0, 0);

    // 1-2. Squares, alternating pictures so that neighbours always differ.
    bool chess = false;
    for (int r = 0; r < rows; ++r) {
        // With an even width a row ends on the flag it began with, so one extra flip is needed; an
        // odd width shifts the pattern by itself.
        if (cols % 2 == 0) chess = !chess;
        for (int c = 0; c < cols; ++c) {
            CreateSquare(c, r, chess);
            chess = !chess;
        }
    }
    // 3. Blocker layers and obstacles.
    FindBigBlocks();
    for (Square* sq : squaresArray) {
        const SquareBlocks& block = *fieldData.GetBlock(sq->col, sq->row);
        if (!sq->IsNone() && block.hasRealBlock()) SetType(*sq, block);
    }
    // 4. Teleports and separators.
    for (Square* sq : squaresArray) {
        // A destination that is missing, a hole or the square itself is dropped, and the square
        // then falls in its own direction.
        if (!sq->teleportDestinationCoord.isNone())
            if (Square* dest = GetSquare(sq->teleportDestinationCoord.x, sq->teleportDestinationCoord.y);
                dest && dest != sq && !dest->IsNone()) {
                sq->teleportDestination = dest;
                dest->teleportOrigin = sq;
            }
        SetSeparators(*sq, *fieldData.GetBlock(sq->col, sq->row));
    }
    // 5. Falling links, entry squares, sequences and the groups of the idle hint.
    LinkSquares();
    FindEnterPoints();
    SetOrderInSequence();
    for (Square* sq : squaresArray) sq->squaresGroup.clear();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            Square* sq = GetSquare(c, r);
            if (sq->IsNone() || !sq->squaresGroup.empty()) continue;
            // Side by side across the falling direction: along the row for vertical falls.
            bool vertical = std::fabs(sq->direction.y) >= std::fabs(sq->direction.x);
            std::vector<Square*> group;
            for (int k = vertical ? c : r; k < (vertical ? cols : rows); ++k) {
                Square* s = vertical ? GetSquare(k, r) : GetSquare(c, k);
                if (!s || s->IsNone() || !(s->direction == sq->direction)) break;
                group.push_back(s);
            }
            // Every member keeps the whole run. In a row of 5 with a hole in the middle, the two
            // squares on either side form separate groups.
            for (Square* s : group) s->squaresGroup = group;
        }
    // 6. The pivot.
    CreatePivot();
    // 7. Pieces.
    GenerateNewItems(false);
    SyncCells();
    // 8. The clean-up.
    if (runInitialCleanup) startRoutine(DeleteMatches());
}

// ---- Lookups ----

Square* FieldBoard::GetSquare(Vec2 position) const {
    // Rounds halves to the even neighbour, whatever rounding mode the caller left set.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // Halves go to the even side here: 0.5 gives 0, while 1.5 and 2.5 both give 2.
    int c = static_cast<int>(std::nearbyint(position.x));
    int r = static_cast<int>(std::nearbyint(position.y));
    std::fesetround(saved);
    return GetSquare(c, r, false);
}

std::vector<Square*> FieldBoard::GetSquares(bool) const {
    std::vector<Square*> out;
    for (Square* s : squaresArray)
        if (s) out.push_back(s);
    return out;
}

std::vector<Item*> FieldBoard::GetItems(bool onlySimple, const std::vector<Item*>* exceptItems,
                                        bool nonDestroying) const {
    std::vector<Item*> out;
    for (Square* s : squaresArray) {
        Item* i = s ? s->Item() : nullptr;
        if (!i) continue;
        if (exceptItems && std::find(exceptItems->begin(), exceptItems->end(), i) != exceptItems->end()) continue;
        if (onlySimple && !i->IsSimple()) continue;
        if (nonDestroying && i->destroying) continue;
        out.push_back(i);
    }
    return out;
}

// Draws from simple pieces that are not being destroyed. A negative count gives an empty list, and
// one above the number of candidates gives them all in random order.
std::vector<Item*> FieldBoard::GetRandomItems(int count) const {
    std::vector<Item*> candidates = GetItems(true, nullptr, true);
    int n = std::clamp(count, 0, static_cast<int>(candidates.size()));
    // A partial shuffle: the first n entries are a uniform draw without repetition.
    for (int i = 0; i < n; ++i) {
        int j = Random::range(i, static_cast<int>(candidates.size()));
        std::swap(candidates[static_cast<std::size_t>(i)], candidates[static_cast<std::size_t>(j)]);
    }
    candidates.resize(static_cast<std::size_t>(n));
    return candidates;
}

std::vector<Item*> FieldBoard::GetAllExtaItems() const {
    std::vector<Item*> out;
    for (Item* i : GetItems())
        if (i->currentType != ItemsTypes::NONE && i->IsCombinable()) out.push_back(i);
    return out;
}

// The colour value alone decides among pieces not being destroyed, so a MULTICOLOR or INGREDIENT
// piece carrying that value is returned too.
std::vector<Item*> FieldBoard::GetItemsByColor(int color) const {
    std::vector<Item*> out;
    for (Item* i : GetItems(false, nullptr, true))
        if (i->color() == color) out.push_back(i);
    return out;
}

// A square counts only if it is free, holds no piece, has nothing solid above and leads back to an
// entry square. The flag is read again at the end, so an entry switched off after FindEnterPoints
// no longer counts.
std::vector<Square*> FieldBoard::GetEmptySquares() const {
    std::vector<Square*> out;
    for (Square* s : squaresArray)
        if (s && s->IsFree() && !s->Item() && !s->IsSolidAbove() && s->linkedEnterSquare && s->enterSquare &&
            s->enterSquare->isEnterPoint)
            out.push_back(s);
    return out;
}

bool FieldBoard::Holds(const Square& square) const {
    // A square is kept at the place of its column and row; one that is not there (a board built
    // again while its old squares are still going) is looked for.
    const std::size_t at = static_cast<std::size_t>(square.row) * static_cast<std::size_t>(maxCols()) +
                           static_cast<std::size_t>(square.col);
    // The signs are tested because a negative coordinate would wrap in the unsigned index.
    // Comparing addresses rejects a different square standing at that place.
    if (square.col >= 0 && square.row >= 0 && at < squaresArray.size() && squaresArray[at] == &square) return true;
    return square.field == this && std::find(squaresArray.begin(), squaresArray.end(), &square) != squaresArray.end();
}

// Searches the whole scene, not just this board, for unfinished destructions that can start, and
// puts the lowest priority value first. The stable sort keeps the scene's order between equals.
std::vector<ILongDestroyable*> FieldBoard::GetDestroyingItems() const {
    std::vector<ILongDestroyable*> out;
    World* world = World::currentOrNull();
    if (!world) return out;
    for (Component* c : world->findObjectsOfType<Component>())
        if (auto* d = dynamic_cast<ILongDestroyable*>(c); d && !d->IsAnimationFinished() && d->CanBeStarted())
            out.push_back(d);
    std::stable_sort(out.begin(), out.end(), [](const ILongDestroyable* a, const ILongDestroyable* b) {
        return a->GetPriority() < b->GetPriority();
    });
    return out;
}

// Asked on every pass of a move's cascade: answered from the two-part destructions' own list,
// with the same members the scene search of GetDestroyingItems takes.
bool FieldBoard::DestroyingItemsExist() const {
    World* world = World::currentOrNull();
    if (!world) return false;
    for (const ILongDestroyable* d : ILongDestroyable::All()) {
        const auto* component = dynamic_cast<const Component*>(d);
        if (component && world->searchFinds(*component) && !d->IsAnimationFinished() && d->CanBeStarted()) return true;
    }
    return false;
}

// Counts layers, not squares: two layers of the type on one square add 2. The square's own type
// counts only when it has no layers.
int FieldBoard::CountSquaresByType(SquareTypes type) const {
    int n = 0;
    for (Square* s : squaresArray) {
        if (!s) continue;
        for (const auto& l : s->subSquares)
            if (l && !l->destroyed() && l->type == type) ++n;
        if (s->LayersCount() == 0 && s->type == type) ++n;
    }
    return n;
}

int FieldBoard::CountSquaresByType(const std::string& typeName) const {
    auto t = squareTypeFromName(typeName);
    return t ? CountSquaresByType(*t) : 0;
}

// Skips squares that are not free, where GetTopRow accepts whatever is not a hole; null means the
// column has none.
Square* FieldBoard::GetTopSquareInCol(int col) const {
    for (int r = 0; r < maxRows(); ++r)
        if (Square* s = GetSquare(col, r); s && s->IsFree()) return s;
    return nullptr;
}

std::vector<Square*> FieldBoard::GetBottomRow() const {
    std::vector<Square*> out;
    for (auto& seq : GetSquareSequence())
        for (Square* s : seq)
            if (!s->IsNone()) {
                out.push_back(s);
                break;
            }
    return out;
}

std::vector<Square*> FieldBoard::GetTopRow() const {
    std::vector<Square*> out;
    for (int c = 0; c < maxCols(); ++c)
        for (int r = 0; r < maxRows(); ++r)
            if (Square* s = GetSquare(c, r); s && !s->IsNone()) {
                out.push_back(s);
                break;
            }
    return out;
}

// Without a pivot, as before CreateField has run, the answer is the origin.
Vec2 FieldBoard::GetPosition() const {
    if (GameObject* p = pivot.get()) return p->transform().position().xy();
    return {0, 0};
}

// Takes the middle of the box around the square positions. Holes count, since they keep a square,
// and a board without squares gives (0, 0).
Vec2 FieldBoard::GetCenter() const {
    bool any = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (Square* s : squaresArray) {
        if (!s) continue;
        Vec3 p = s->worldPosition();
        if (!any) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            any = true;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {(minX + maxX) / 2, (minY + maxY) / 2};
}

// Measures between the positions of two opposite corner squares, so 9 columns of width 1 on an
// unscaled board give a width of 8.
FieldRect FieldBoard::GetFieldRect() const {
    Square* a = GetSquare(0, 0);
    Square* b = GetSquare(maxCols() - 1, maxRows() - 1);
    if (!a || !b) return {};
    Vec3 p = a->worldPosition(), q = b->worldPosition();
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(q.x - p.x), std::fabs(q.y - p.y)};
}

// ---- Pieces ----

void FieldBoard::GenerateNewItems(bool falling) {
    for (Square* sq : squaresArray) {
        if (!sq || sq->IsNone() || !sq->CanGoInto() || sq->Item()) continue;
        if (falling && sq->IsSolidAbove()) continue;
        const SquareBlocks* block = fieldData.GetBlock(sq->col, sq->row);
        // Designer pieces belong to the first fill alone; when pieces fall in later, the same
        // square gets an ordinary one.
        if (!falling && block && block->item.placed()) {
            const SquareBlockItem& placed = block->item;
            Item* piece = sq->GenItem(false, placed.ItemType, placed.Color, &placed);
            if (!piece) continue;
            // The mark keeps CleanupStep from recolouring the piece.
            piece->tutorialItem = true;
            if (placed.ItemType == ItemsTypes::INGREDIENT) IngredientsByEditor = true;
            SyncCell(*sq);
        } else {
            GenSimpleItem(falling, *sq);
        }
    }
}

void FieldBoard::RegenItems(bool) {
    for (Square* sq : squaresArray) {
        Item* i = sq ? sq->Item() : nullptr;
        if (!i || sq->IsNone()) continue;
        // Colourless pieces have nothing to redraw; an ingredient's colour is its kind.
        if (i->currentType == ItemsTypes::MULTICOLOR || i->currentType == ItemsTypes::SPIRAL ||
            i->currentType == ItemsTypes::INGREDIENT)
            continue;
        i->GenColor();
    }
}

Item* FieldBoard::GenSimpleItem(bool falling, Square& square) { return square.GenItem(falling, ItemsTypes::NONE, -1); }

// ---- The initial clean-up ----

bool FieldBoard::CleanupStep() {
    // Lines come from the cycle and may be overridden, while 2 x 2 squares are added in any case.
    // A piece can therefore sit in two groups and be redrawn twice.
    auto findAll = [&] {
        std::vector<std::vector<Item*>> found = cycleOf(this).CleanupMatches(*this);
        for (auto& g : InitialCleanupSearch::LocalSquares(*this)) found.push_back(std::move(g));
        return found;
    };
    // A new colour can form a new match, so each round searches afresh. After two rounds, true
    // tells DeleteMatches that matches remain and another frame is needed.
    for (int round = 0; round < 2; ++round) {
        auto found = findAll();
        if (found.empty()) return false;
        bool recoloured = false;
        for (auto& group : found)
            for (Item* i : group)
                if (i && !i->tutorialItem) {
                    i->GenColor();
                    recoloured = true;
                }
        // Returning false here ends the loop in DeleteMatches, which would otherwise repeat over
        // pieces that never change.
        if (!recoloured) {
            // Only designer pieces are left in the matches: no draw can ever clear them.
            std::string cells;
            for (auto& group : found)
                for (Item* i : group)
                    if (i && i->square) cells += fmt::format(" ({}, {})", i->square->col, i->square->row);
            Log::error("the board's designer pieces form a match that the clean-up cannot recolour:" + cells);
            return false;
        }
    }
    return !findAll().empty();
}

Routine FieldBoard::DeleteMatches() {
    cleanupRunning = true;
    while (CleanupStep()) co_await endOfFrame();
    for (Item* i : GetItems(false, nullptr, true)) i->Hide(false);
    // Named outside the co_await: GCC 12 destroys temporaries of a co_await expression twice.
    std::function<bool()> settled = [this] {
        // Pieces are listed anew at each test, so one that starts to fall during the wait is
        // waited for as well.
        for (Item* i : GetItems())
            if (i->falling) return false;
        return true;
    };
    co_await until(settled);
    SyncCells();
    // Lowered before boardCleaned is called, so whoever handles it finds the clean-up finished and
    // the view synced.
    cleanupRunning = false;
    LevelAccess::boardCleaned(*this);
}

// ---- Flat view ----

void FieldBoard::SyncCell(const Square& square) {
    if (!cells_.inside(square.col, square.row)) return;
    // A blocker layer is a Square too, but not the one stored for its cell, so the call is passed
    // on to its main square.
    if (&square != GetSquare(square.col, square.row)) {
        if (Square* main = square.mainSquare.get()) SyncCell(*main);
        return;
    }
    std::uint8_t sf = 0;
    if (square.IsNone()) sf |= SquareHole;
    if (square.CanGoInto()) sf |= SquareCanGoInto;
    if (square.CanGoOut()) sf |= SquareCanGoOut;
    if (square.IsRestricted({-1, 0})) sf |= RestrictLeft;
    if (square.IsRestricted({1, 0})) sf |= RestrictRight;
    if (square.IsRestricted({0, 1})) sf |= RestrictUp;
    if (square.IsRestricted({0, -1})) sf |= RestrictDown;
    const Item* item = square.Item();
    std::uint8_t pf = 0;
    if (item) {
        pf |= PiecePresent;
        if (item->Combinable) pf |= PieceCombinable;
        // A colour bomb and an ingredient carry a colour but never join a line of it.
        if (item->Combinable && item->currentType != ItemsTypes::MULTICOLOR &&
            item->currentType != ItemsTypes::INGREDIENT)
            pf |= PieceMatchable;
        if (item->CombinableWithBonus) pf |= PieceWithBonus;
        if (item->currentType != ItemsTypes::NONE) pf |= PieceSpecial;
        // A TimeBomb gets PieceSpecial without PiecePairStarter, while a PACKAGE gets both.
        if (item->currentType != ItemsTypes::NONE && item->currentType != ItemsTypes::TimeBomb) pf |= PiecePairStarter;
        if (item->currentType == ItemsTypes::MULTICOLOR) pf |= PieceMulticolor;
        if (item->destroying) pf |= PieceDestroying;
        if (item->tutorialItem) sf |= SquareTutorial;
    }
    // An empty square is written as colour -1, type 0 and no piece flags. A plain piece also has
    // type 0, so PiecePresent tells them apart.
    cells_.set(square.col, square.row, item ? static_cast<std::int8_t>(item->color()) : std::int8_t{-1},
               item ? static_cast<std::uint8_t>(item->currentType) : std::uint8_t{0}, pf, sf);
}

const BoardCells& FieldBoard::SyncCells() {
    if (maxRows() > BoardCells::kMaxSide || maxCols() > BoardCells::kMaxSide) return cells_;
    // A view of another size is cleared first, because SyncCell ignores cells outside it.
    if (cells_.rows != maxRows() || cells_.cols != maxCols()) cells_.clear(maxRows(), maxCols());
    for (Square* s : squaresArray)
        if (s) SyncCell(*s);
    return cells_;
}

// ---- Chocolate ----

Square* FieldBoard::SpreadChocolateFrom(Square& origin, const std::function<bool(const Item&)>& mayEat) {
    // The first neighbour that qualifies is taken, so the order of the list decides between
    // several. Null means nothing was eaten.
    for (Square* n : origin.GetAllNeghborsCross()) {
        if (!n->CanGoInto() || n->GetTopType() != SquareTypes::EmptySquare) continue;
        Item* piece = n->Item();
        if (!piece || piece->destroying || !mayEat(*piece)) continue;
        n->AddLayer(SquareTypes::ThrivingBlock);
        // The square lets go of the piece before its destruction, so the plain cycle finds it no
        // longer held there. The cell is synced last, with the layer added and the piece gone.
        n->Item(nullptr);
        piece->DestroyItem(false, true, nullptr, false);
        SyncCell(*n);
        return n;
    }
    return nullptr;
}

}  // namespace orv
