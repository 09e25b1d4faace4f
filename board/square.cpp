/*
 * Implements a board cell whose movement rules are read from its topmost live layer, while hole
 * checks and grid links are read from the cell itself. Changes to the piece or the layer stack go
 * through methods here that finish by syncing the board's view of the cell. New pieces are taken
 * from the match cycle or the pool, prepared, and stored last. Upward searches follow the falling
 * links backwards one square at a time, so nextSquare and the teleport links must be set before
 * they are used.
 */
#include "board/square.h"

#include <algorithm>

#include "board/blocker_templates.h"
#include "board/board_cycle.h"
#include "board/color_generator.h"
#include "board/field_board.h"
#include "board/item.h"
#include "board/item_kinds.h"
#include "board/item_pool.h"
#include "board/level_access.h"
#include "board/level_data.h"
#include "board/target_component.h"
#include "board/thriving_block.h"
#include "platform/random.h"
#include "platform/render.h"

namespace orv {

namespace {
constexpr Vec2 kDown{0, -1};
constexpr Vec2 kUp{0, 1};
constexpr Vec2 kLeft{-1, 0};
constexpr Vec2 kRight{1, 0};

// The grid step of a world direction: down on the screen is row + 1.
Vector2Int gridStep(Vec2 d) {
    // World y grows upwards but rows grow downwards, hence the negated y: direction (0, -1)
    // becomes step {0, 1}, one row further down. Rounding makes a slightly inexact unit vector
    // still land on a whole step.
    return {static_cast<int>(mathf::roundHalfAway(d.x)), static_cast<int>(mathf::roundHalfAway(-d.y))};
}
}  // namespace

// ---- The piece ----

void Square::Item(orv::Item* value) {
    // The piece is stored before either call below, so the board sync and the refill check both
    // see the new content.
    item = value;
    if (field) field->SyncCell(*this);
    // Emptying an entry square asks the cycle for a refill. An inactive square is left out, and so
    // is a board being regenerated, where squares are emptied without wanting new pieces at once.
    if (!value && isEnterPoint && gameObject().activeInHierarchy() && !LevelAccess::regenerating())
        cycleOf(field).CheckNullItem(*this);
}

// ---- State ----

const Square& Square::GetSubSquare() const {
    // Searches from the top down, because a handle may outlive its layer: with layers A, B and a
    // destroyed C, the answer is B. With no live layer the cell answers for itself.
    for (auto it = subSquares.rbegin(); it != subSquares.rend(); ++it)
        if (const Square* s = it->get(); s && !s->destroyed()) return *s;
    return *this;
}
Square& Square::GetSubSquare() { return const_cast<Square&>(static_cast<const Square&>(*this).GetSubSquare()); }

bool Square::CanGoInto() const {
    const Square& s = GetSubSquare();
    return s.canMoveIn && !s.undestroyable && !IsNone();
}
bool Square::CanGoOut() const {
    const Square& s = GetSubSquare();
    return s.canMoveOut && !s.undestroyable && !IsNone();
}
// A hole is not tested for here, so with its default flags it is no obstacle. Callers that must
// stop at holes also ask IsNone, as IsFree and the upward walks do.
bool Square::IsObstacle() const {
    const Square& s = GetSubSquare();
    return !s.canMoveIn || !s.canMoveOut || s.undestroyable;
}
bool Square::IsFree() const { return !IsNone() && !IsObstacle(); }
bool Square::IsAvailable() const { return !IsNone() && !GetSubSquare().undestroyable; }
bool Square::IsUndestroyable() const { return GetSubSquare().undestroyable; }
// Looks at entry alone: a layer that lets pieces in but not out does not count, although
// IsObstacle reports it.
bool Square::IsHaveDestroybleObstacle() const {
    const Square& s = GetSubSquare();
    return !IsNone() && !s.undestroyable && !s.canMoveIn;
}

bool Square::IsSolidAbove() const {
    // Walk against the falling direction up to the entry square; a square pieces cannot pass
    // on the way keeps new pieces from reaching this one.
    const Square* s = GetPreviousSquare();
    // The guard ends the walk after 512 steps, so links that form a loop cannot hang the game; the
    // answer is then the same as for running out of squares.
    int guard = 0;
    while (s && guard++ < 512) {
        // Tested before the entry flag, so a blocked entry square counts as solid too. The
        // starting square's own blockers are not considered.
        if (s->IsNone() || s->IsObstacle()) return true;
        if (s->isEnterPoint) return false;
        s = s->GetPreviousSquare();
    }
    return false;
}

orv::Item* Square::GetItemAbove() const {
    const Square* s = GetPreviousSquare();
    int guard = 0;
    while (s && guard++ < 512) {
        if (s->IsNone() || s->IsObstacle()) return nullptr;
        // A piece already being destroyed is passed over and the search goes on above it, since it
        // will not be there to fall.
        if (orv::Item* i = s->Item(); i && !i->destroying) return i;
        s = s->GetPreviousSquare();
    }
    return nullptr;
}

SpriteRenderer* Square::spriteRenderer() const { return gameObject().getComponent<SpriteRenderer>(); }

std::vector<SpriteRenderer*> Square::GetSpriteRenderers() const {
    std::vector<SpriteRenderer*> out;
    for (const auto& layer : subSquares)
        if (Square* s = layer.get(); s && !s->destroyed())
            if (SpriteRenderer* r = s->spriteRenderer()) out.push_back(r);
    if (subSquares.empty())
        if (SpriteRenderer* r = spriteRenderer()) out.push_back(r);
    return out;
}

// ---- Neighbours ----

bool Square::IsRestricted(Vec2 worldDirection) const {
    return std::find(directionRestriction.begin(), directionRestriction.end(), worldDirection) !=
           directionRestriction.end();
}

// Only this square's own separators are consulted; a side closed solely on the neighbour's list
// does not stop the lookup. The three methods below work alike.
Square* Square::GetNeighborBottom(bool considerRestrictions, bool safe) const {
    if (considerRestrictions && IsRestricted(kDown)) return nullptr;
    return field ? field->GetSquare(col, row + 1, safe) : nullptr;
}
Square* Square::GetNeighborTop(bool considerRestrictions, bool safe) const {
    if (considerRestrictions && IsRestricted(kUp)) return nullptr;
    return field ? field->GetSquare(col, row - 1, safe) : nullptr;
}
Square* Square::GetNeighborLeft(bool considerRestrictions, bool safe) const {
    if (considerRestrictions && IsRestricted(kLeft)) return nullptr;
    return field ? field->GetSquare(col - 1, row, safe) : nullptr;
}
Square* Square::GetNeighborRight(bool considerRestrictions, bool safe) const {
    if (considerRestrictions && IsRestricted(kRight)) return nullptr;
    return field ? field->GetSquare(col + 1, row, safe) : nullptr;
}

std::vector<Square*> Square::GetAllNeghborsCross() const {
    std::vector<Square*> out;
    for (Square* s : {GetNeighborBottom(), GetNeighborTop(), GetNeighborLeft(), GetNeighborRight()})
        if (s) out.push_back(s);
    return out;
}

Square* Square::GetPreviousSquare() const {
    // A teleport link takes precedence over the grid, as the square feeding this one may be
    // anywhere on the board.
    if (teleportOrigin) return teleportOrigin;
    if (!field) return nullptr;
    // With direction (0, -1) the step is {0, 1}, so the square behind is (col, row - 1). It is
    // accepted only if its nextSquare is this one, because adjacency alone does not prove that
    // pieces flow from it.
    Vector2Int step = gridStep(direction);
    // The square straight behind first, then any other neighbour whose falling leads here.
    if (Square* behind = field->GetSquare(col - step.x, row - step.y); behind && behind->nextSquare == this)
        return behind;
    for (Square* s : {field->GetSquare(col, row - 1), field->GetSquare(col - 1, row), field->GetSquare(col + 1, row),
                      field->GetSquare(col, row + 1)})
        if (s && s->nextSquare == this) return s;
    return nullptr;
}

// ---- Colours and pieces ----

int Square::GetMatchColorAround(int c) const {
    auto has = [c](const Square* s) {
        const orv::Item* i = s ? s->Item() : nullptr;
        return i && i->color() == c;
    };
    // The second square on each side is reached through the first, so a missing square or a
    // separator on either hop ends that arm. For instance, a separator below this cell hides both
    // b1 and b2.
    const Square* b1 = GetNeighborBottom();
    const Square* b2 = b1 ? b1->GetNeighborBottom() : nullptr;
    const Square* t1 = GetNeighborTop();
    const Square* t2 = t1 ? t1->GetNeighborTop() : nullptr;
    const Square* r1 = GetNeighborRight();
    const Square* r2 = r1 ? r1->GetNeighborRight() : nullptr;
    const Square* l1 = GetNeighborLeft();
    const Square* l2 = l1 ? l1->GetNeighborLeft() : nullptr;
    return ColorGenerator::MatchCount(has(b1), has(b2), has(t1), has(t2), has(r1), has(r2), has(l1), has(l2));
}

orv::Item* Square::GenItem(bool falling, ItemsTypes itemType, int c, const SquareBlockItem* squareBlockItem) {
    if (!CanGoInto()) return nullptr;
    orv::Item* piece = nullptr;
    // Only a request for a plain piece may be turned into an ingredient; an explicit kind goes
    // straight to the pool.
    if (itemType == ItemsTypes::NONE) piece = cycleOf(field).IngredientForPlain(*this);
    // An ingredient made instead of a plain piece carries its kind as its colour: keep it.
    if (piece && c == -1) c = piece->color();
    if (!piece) piece = ItemPool::Instance().GetItem(ItemPool::EntryName(itemType));
    if (!piece) return nullptr;

    if (field && field->itemsParent) piece->gameObject().setParent(field->itemsParent.get(), false);
    piece->square = this;
    piece->field = field;
    if (squareBlockItem) {
        piece->itemForEditor = *squareBlockItem;
        piece->hasItemForEditor = true;
    }
    CheckPlusFive(*piece);
    // With an explicit colour the level's target marking is done here, after the colour is set, so
    // that SetItemTarget receives the piece in its final colour.
    if (c == -1) piece->GenColor();
    else {
        piece->color(c);
        LevelData* level = field ? field->level() : LevelAccess::levelData();
        if (level) level->SetItemTarget(*piece);
    }
    piece->needFall = falling;
    if (auto* bomb = piece->getComponent<itemTimeBomb>()) bomb->Arm();

    Vec3 at = worldPosition();
    if (falling) {
        float h = field ? field->squareHeight : 1.2f;
        // Moves the start one cell against the fall: for direction (0, -1) and height 1.2, y rises
        // by 1.2 and the piece drops into place.
        at = at - Vec3(direction.x, direction.y, 0) * h;
        piece->JustCreatedItem(true);
    }
    piece->transform().setPosition({at.x, at.y, at.z - 0.2f});

    // Stored last, so the board sync meets a piece that is already coloured and positioned.
    Item(piece);
    return piece;
}

void Square::CheckPlusFive(orv::Item& piece) {
    LevelData* level = field ? field->level() : LevelAccess::levelData();
    if (!level || level->limitType != LIMIT::TIME || piece.currentType != ItemsTypes::NONE || !field) return;
    // One drawn value out of the range wins, so the smaller range makes bonuses more frequent
    // while the level is being prepared.
    int draw = Random::range(0, LevelAccess::preparing() ? 5 : 30);
    if (draw != 1) return;
    int withBonus = 0;
    // The new piece has no bonus yet and does not count itself. With a SpawnAmount of 2, two
    // pieces already carrying one end the method here.
    for (orv::Item* other : field->GetItems())
        if (other->plusTimeObj) ++withBonus;
    if (withBonus >= piece.SpawnAmount) return;
    GameObject& bonus = GameObject::create("plusTime", &piece.gameObject());
    // A badge on the piece's corner: the piece and its colour stay in sight.
    bonus.transform().setLocalPosition({0.3f, 0.3f, -0.05f});
    auto& sprite = bonus.addComponent<SpriteRenderer>();
    sprite.sprite = "item/plus5";
    sprite.size = {0.42f, 0.42f};
    sprite.sortingOrder = 3;
    piece.plusTimeObj = &bonus;
}

// ---- Layers ----

Square* Square::AddLayer(SquareTypes kind) {
    const BlockerTemplate& t = BlockerTemplates::current().get(kind);
    // Counted before the new layer joins: the first layer of a kind gets index 0, the second 1.
    // The number selects the picture and becomes layerIndex.
    int sameKind = 0;
    for (const auto& l : subSquares)
        if (l && l->type == kind) ++sameKind;
    GameObject& obj = GameObject::create(std::string("Layer_") + squareTypeName(kind), &gameObject());
    // Each layer sits 0.1 further along negative z than the one before: -0.1 for the first, -0.2
    // for the second.
    obj.transform().setLocalPosition({0, 0, -0.1f * static_cast<float>(subSquares.size() + 1)});
    auto& layer = obj.addComponent<Square>();
    layer.type = kind;
    layer.col = col;
    layer.row = row;
    layer.field = field;
    layer.canMoveIn = t.canMoveIn;
    layer.canMoveOut = t.canMoveOut;
    layer.undestroyable = t.undestroyable;
    layer.cannotBeDestroy = t.cannotBeDestroy;
    layer.aboveItem = t.aboveItem;
    layer.score = t.score;
    layer.mainSquare = this;
    layer.layerIndex = sameKind;
    // Copied once, so a later change to the cell's direction does not reach the layer.
    layer.direction = direction;
    auto& sprite = obj.addComponent<SpriteRenderer>();
    sprite.sprite = t.spriteFor(sameKind);
    sprite.sortingOrder = t.sortingOrder;
    if (t.targetMarker) obj.addComponent<TargetComponent>().field = field;
    if (kind == SquareTypes::ThrivingBlock) obj.addComponent<ThrivingBlock>();
    if (kind == SquareTypes::ChocoSpread) obj.addComponent<ChocoSpreadBlock>();
    subSquares.emplace_back(&layer);
    // The square's kind is its top layer's, as the destruction rules read it.
    if (!IsNone()) type = kind;
    if (LevelData* level = field ? field->level() : LevelAccess::levelData())
        level->SetSquareTarget(obj, kind, squareTypeName(kind));
    if (field) field->SyncCell(*this);
    return &layer;
}

// The layer keeps the mainSquare of the cell that made it, and no target is registered again, so
// one block spanning several cells is registered once.
void Square::AddSharedLayer(Square& layer) {
    subSquares.emplace_back(&layer);
    if (!IsNone()) type = layer.type;
    if (field) field->SyncCell(*this);
}

// Dead handles are dropped first. A shared layer destroyed through another cell leaves one behind
// here, and without this loop it would be taken for the top.
void Square::RemoveTopLayer() {
    while (!subSquares.empty() && (!subSquares.back() || subSquares.back()->destroyed())) subSquares.pop_back();
    if (subSquares.empty()) return;
    Square* top = subSquares.back().get();
    subSquares.pop_back();
    if (top->type == SquareTypes::ThrivingBlock || top->type == SquareTypes::ChocoSpread)
        LevelAccess::thrivingBlockDestroyed(true);
    // Destroyed after leaving the list, so the lookup below cannot find it again.
    destroy(&top->gameObject());
    if (!IsNone()) {
        const Square& below = GetSubSquare();
        // When no layer is left, GetSubSquare returns this cell, whose type still names the
        // removed blocker; it is therefore reset to EmptySquare. With jelly over sugar, removing
        // the jelly gives SugarSquare.
        type = &below == this ? SquareTypes::EmptySquare : below.type;
    }
    if (field) field->SyncCell(*this);
}

void Square::DestroyBlock() { cycleOf(field).DestroyBlock(*this); }

int Square::LayersCount() const {
    int n = 0;
    for (const auto& l : subSquares)
        if (l && !l->destroyed()) ++n;
    return n;
}

// Searches the whole stack of this cell, so a big block buried under other layers still counts as
// present.
bool Square::CheckBigBlockCleared() const {
    for (const auto& l : subSquares)
        if (l && !l->destroyed() && l->type == SquareTypes::BigBlock) return false;
    return true;
}

}  // namespace orv
