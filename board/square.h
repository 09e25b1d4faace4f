// One cell of a board, and also one blocker layer stacked on a cell (a layer is a Square whose
// mainSquare is the cell). A cell holds at most one piece, read and written through the Item
// property. The predicates look at the top layer (the last of subSquares) or at the cell itself
// when it has no layers; those flags come from the blocker templates.
//
// Grid links (nextSquare, enterSquare, teleports, sequence) point to squares of the same board,
// which live exactly as long as it does; pieces and layers, which come and go, are held by handle.
#pragma once

#include <string>
#include <vector>

#include "board/items_types.h"
#include "board/square_blocks.h"
#include "board/square_types.h"
#include "board/vector2int.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace orv {

class FieldBoard;
class Item;
class SpriteRenderer;

class Square final : public Component {
public:
    int score = 0;
    Handle<orv::Item> item;
    int row = 0;
    int col = 0;
    SquareTypes type = SquareTypes::EmptySquare;
    bool canMoveIn = true;
    bool canMoveOut = true;
    bool cannotBeDestroy = false;
    bool undestroyable = false;
    Vector2Int sizeInSquares{1, 1};
    bool aboveItem = false;
    Vec2 direction{0, -1};  // falling direction, a world vector: (0, -1) is towards row + 1
    bool isEnterPoint = false;
    Square* enterSquare = nullptr;
    Square* nextSquare = nullptr;
    Vector2Int teleportDestinationCoord = Vector2Int::none();
    Square* teleportDestination = nullptr;
    Square* teleportOrigin = nullptr;
    FieldBoard* field = nullptr;
    bool isSpawnerPoint = false;
    SpawnerDescription SpawnerType;
    float SpawnPersentage = 0;
    float SpawnPersentage_2 = 0;
    Spawners Prev = Spawners::None;
    bool SpawnOneByOne = false;
    int CurrentIngredientType = 0;
    std::vector<Handle<Square>> subSquares;  // blocker layers, bottom first
    bool linkedEnterSquare = false;
    std::vector<Square*> squaresGroup;
    std::vector<Vec2> directionRestriction;  // sides a separator closes, as world vectors
    int orderInSequence = 0;
    std::vector<Square*> sequence;
    std::vector<Square*> sequenceBeforeThisSquare;
    int destroyIteration = 0;
    bool dontDestroyOnThisMove = false;
    Handle<Square> mainSquare;  // for a layer: the cell it lies on
    bool isSquareToClear = false;
    bool destroyedTarget = false;
    // For a layer: hits it stands before it goes (one per layer) and its place among the
    // layers of its kind.
    int layerIndex = 0;
    // The checkerboard flag: the square shows the board's alternate picture.
    bool chessColor = false;

    // ---- The piece on the square ----
    [[nodiscard]] orv::Item* Item() const { return item.get(); }
    // Stores the piece, keeps blockers drawn above pieces above it and the board's cell view in
    // step. Setting none on a visible entry square outside a board regeneration starts its refill.
    void Item(orv::Item* value);

    // ---- State ----
    [[nodiscard]] bool IsNone() const { return type == SquareTypes::NONE; }
    [[nodiscard]] const Square& GetSubSquare() const;
    [[nodiscard]] Square& GetSubSquare();
    [[nodiscard]] bool CanGoInto() const;
    [[nodiscard]] bool CanGoOut() const;
    [[nodiscard]] bool IsObstacle() const;
    [[nodiscard]] bool IsFree() const;
    [[nodiscard]] bool IsAvailable() const;
    [[nodiscard]] bool IsUndestroyable() const;
    [[nodiscard]] bool IsHaveDestroybleObstacle() const;
    // The top layer's kind, or the square's own.
    [[nodiscard]] SquareTypes GetTopType() const { return GetSubSquare().type; }
    [[nodiscard]] bool IsTeleportOrigin() const { return teleportDestination != nullptr; }
    // A blocker that pieces cannot pass lies between this square and its entry square.
    [[nodiscard]] bool IsSolidAbove() const;
    [[nodiscard]] orv::Item* GetItemAbove() const;
    [[nodiscard]] bool IsItemAbove() const { return GetItemAbove() != nullptr; }

    // The pictures of the square's layers that exist, in order, or its own when it has none.
    [[nodiscard]] std::vector<SpriteRenderer*> GetSpriteRenderers() const;
    // Calls `visit` with each of those renderers, in the same order, building no list.
    template <class Visit>
    void ForEachSpriteRenderer(Visit&& visit) const;
    [[nodiscard]] SpriteRenderer* spriteRenderer() const;

    // ---- Neighbours ----
    [[nodiscard]] Square* GetNeighborBottom(bool considerRestrictions = true, bool safe = false) const;
    [[nodiscard]] Square* GetNeighborTop(bool considerRestrictions = true, bool safe = false) const;
    [[nodiscard]] Square* GetNeighborLeft(bool considerRestrictions = true, bool safe = false) const;
    [[nodiscard]] Square* GetNeighborRight(bool considerRestrictions = true, bool safe = false) const;
    // Bottom, top, left, right: those that exist, in this order.
    [[nodiscard]] std::vector<Square*> GetAllNeghborsCross() const;
    [[nodiscard]] bool IsRestricted(Vec2 worldDirection) const;
    [[nodiscard]] Square* GetNextSquare() const { return nextSquare; }
    [[nodiscard]] Square* GetPreviousSquare() const;
    [[nodiscard]] Vector2Int GetPosition() const { return {col, row}; }

    // ---- Colours and pieces ----
    // How strongly colour `color` already lines up around the square (colour draw).
    [[nodiscard]] int GetMatchColorAround(int color) const;
    // Creates a piece on the square; color -1 draws one. Returns none when the square cannot be
    // entered or the pool has no such piece.
    orv::Item* GenItem(bool falling = true, ItemsTypes itemType = ItemsTypes::NONE, int color = -1,
                       const SquareBlockItem* squareBlockItem = nullptr);

    // On a time-limited level, gives a new plain piece its "+5" bonus now and then.
    void CheckPlusFive(orv::Item& piece);

    // ---- Layers ----
    // Stacks a layer of `kind` on the square from its template (registering it with a target
    // of that kind) and returns it.
    Square* AddLayer(SquareTypes kind);
    // Stacks a layer that another square made (a big block covering several squares).
    void AddSharedLayer(Square& layer);
    // Removes the top layer; the square's flags follow the layer below.
    void RemoveTopLayer();
    // Default destruction of the top blocker (the match cycle supplies the full one).
    void DestroyBlock();
    [[nodiscard]] int LayersCount() const;
    // A big block is cleared when none of the squares it covers still carries it.
    [[nodiscard]] bool CheckBigBlockCleared() const;

    // World position of the square.
    [[nodiscard]] Vec3 worldPosition() const { return transform().position(); }
};

template <class Visit>
void Square::ForEachSpriteRenderer(Visit&& visit) const {
    for (const auto& layer : subSquares)
        if (Square* s = layer.get(); s && !s->destroyed())
            if (SpriteRenderer* r = s->spriteRenderer()) visit(r);
    if (subSquares.empty())
        if (SpriteRenderer* r = spriteRenderer()) visit(r);
}

}  // namespace orv
