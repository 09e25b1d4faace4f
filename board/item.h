// A piece on the board: a plain coloured piece or a special one. The Item component holds what
// every kind shares (square, colour, falling and destruction flags); the kind's own component
// (item_kinds.h) sits beside it on the same object. Pieces come from ItemPool and go back to it;
// a kind change replaces the piece with a fresh one of the new kind and the same colour.
//
// Pictures: a piece's SpriteRenderer shows "item/<colour>" for a plain piece, and
// "item/<kind>/<colour>" for the coloured specials (kind: striped_v, striped_h, package,
// marmalade, ingredient, timebomb); "item/multicolor" and "item/spiral" have no colour.
// Every piece has a Collider2D on the layer "Item".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/items_types.h"
#include "board/square_blocks.h"
#include "platform/handle.h"
#include "platform/instance_list.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace orv {

class FieldBoard;
class Item;
class Square;
class SpriteRenderer;

// The piece interface every kind component implements, in the game's slot order.
class IItemInterface : public Component {
public:
    // The kind's effect when the piece goes off (the special pieces' rules, in match/).
    virtual void Destroy(Item* item1, Item* item2);
    [[nodiscard]] GameObject* GetGameobject() { return &gameObject(); }
    [[nodiscard]] virtual bool IsCombinable() const;
    [[nodiscard]] virtual bool IsExplodable() const;
    virtual void SetExplodable(bool setExplodable);
    [[nodiscard]] virtual bool IsStaticOnStart() const;
    virtual void SetOrder(int i);
    [[nodiscard]] Item* GetParentItem() const;
};

// Holds a piece's colour and shows the picture of that colour.
class ColorComponent : public Component {
public:
    // Sprite id before the colour ("item", "item/striped_v"); a kind with no colour sets
    // colourless and shows the prefix alone.
    std::string spritePrefix = "item";
    bool colourless = false;
    int color = 0;

    void SetColor(int c);
    // Draws a colour for the piece's square (ColorGenerator) and shows it.
    void RandomizeColor();
    [[nodiscard]] std::string SpriteFor(int c) const;
};

// One of a piece's fall flags (`falling`, `needFall`). It reads and is set as a bool; setting it
// keeps the piece on the thread's list of moving pieces (those with either flag up), which a
// falling piece reads to find what is ahead of it without looking at every square.
class FallFlag {
public:
    explicit FallFlag(Item& owner) : owner_(owner) {}
    FallFlag(const FallFlag&) = delete;
    FallFlag& operator=(const FallFlag& other) { return *this = static_cast<bool>(other); }
    inline FallFlag& operator=(bool value);
    operator bool() const { return value_; }  // NOLINT(google-explicit-constructor): it stands for a bool

private:
    Item& owner_;
    bool value_ = false;
};

class Item final : public Component {
public:
    Item();
    ~Item() override;

    int instanceID = 0;
    bool Combinable = true;
    bool CombinableWithBonus = true;
    int scoreForItem = 10;
    Handle<Square> square;
    Handle<Square> previousSquare;
    FallFlag needFall{*this};
    Handle<FieldBoard> field;
    bool dragThis = false;
    Vec2 mousePos{};
    Vec2 deltaPos{};
    Vec2 switchDirection{};
    Handle<Square> neighborSquare;
    Handle<Item> switchItem;
    FallFlag falling{*this};
    ItemsTypes nextType = ItemsTypes::NONE;
    ItemsTypes currentType = ItemsTypes::NONE;
    ItemsTypes debugType = ItemsTypes::NONE;
    int orderInSequence = 0;
    bool canBePooled = true;
    int COLORView = 0;
    int COLOR = 0;
    bool justCreatedItem = false;
    bool destroying = false;
    bool animationFinished = false;
    bool tutorialItem = false;
    bool tutorialUsableItem = false;
    bool globalExplEffect = false;
    bool destroyNext = false;
    bool dontDestroyOnThisMove = false;
    bool dontDestroyForThisCombine = false;
    bool destroycoroutineStarted = false;
    SquareBlockItem itemForEditor;
    bool hasItemForEditor = false;
    Handle<GameObject> plusTime;
    Handle<GameObject> plusTimeObj;
    int fallingID = 0;
    // The piece's fall, from its start until its landing match has looked for a line: a piece
    // that has stopped moving is not done with its fall while this runs.
    RoutineRef fallRoutine;
    Handle<ColorComponent> colorableComponent;
    Handle<Item> explodedItem;
    // The name of the pool entry the piece came from ("Item", "MULTICOLOR", …).
    std::string poolEntry = "Item";
    // Time bonus pieces allowed on the board at once (the template's SpawnAmount).
    int SpawnAmount = 2;

    static thread_local Item* usedItem;

    [[nodiscard]] bool JustCreatedItem() const { return justCreatedItem; }
    void JustCreatedItem(bool value) { justCreatedItem = value; }

    [[nodiscard]] ItemsTypes NextType() const { return nextType; }
    void NextType(ItemsTypes value) { nextType = value; }

    // The colour, as held by the colour component; setting it shows it and keeps the board's
    // cell view in step.
    [[nodiscard]] int color() const;
    void color(int value);
    // Set `destroying` / `tutorialItem` and keep the board's cell view in step.
    void SetDestroying(bool value);
    void SetTutorialItem(bool value);

    // Starts the kind change to nextType; nothing when nextType is NONE.
    void ChangeType(std::function<void(Item*)> callback = {}, bool dontDestroyForThisCombineArg = false,
                    bool destroyBlock = false);
    void SetType(ItemsTypes newType, bool destroyBlock);
    // Draws a new colour for the piece's square, then lets the level count it if it is a target.
    void GenColor();
    void Hide(bool hide);
    void DestroyItem(bool showScore = false, bool particles = true, Item* explodedItemArg = nullptr,
                     bool explEffect = false);
    void Check(Item* item1, Item* item2);
    void CheckSquareBelow();
    [[nodiscard]] std::vector<IItemInterface*> GetItemInterfaces() const;
    [[nodiscard]] IItemInterface* GetTopItemInterface() const;
    void InitItem();
    void SetAnimationDestroyingFinished() { animationFinished = true; }
    // The renderers of the piece that exist (target counting compares their pictures).
    [[nodiscard]] std::vector<SpriteRenderer*> GetSpriteRenderers() const;
    // Calls `visit` with each of those renderers, in the same order, building no list.
    template <class Visit>
    void ForEachSpriteRenderer(Visit&& visit) const {
        gameObject().forEachComponentInChildren<SpriteRenderer>(visit);
    }
    [[nodiscard]] SpriteRenderer* spriteRenderer() const;

    // Whether the piece is a plain piece with no kind change pending.
    [[nodiscard]] bool IsSimple() const { return currentType == ItemsTypes::NONE && nextType == ItemsTypes::NONE; }
    [[nodiscard]] bool IsCombinable() const;

    // The timed part of ChangeType.
    Routine ChangeTypeCor(std::function<void(Item*)> callback, bool dontDestroy, bool destroyBlock);

    // A piece's mark while `falling` or `needFall` is up: the marks' own list is the thread's list
    // of moving pieces.
    struct MovingMark : InstanceList<MovingMark> {
        explicit MovingMark(Item& moving) : piece(moving) {}
        Item& piece;
    };
    // Every piece of this thread with `falling` or `needFall` up, in no particular order; pieces
    // of an inactive object, of no square or of another world of the thread included.
    [[nodiscard]] static InstanceList<MovingMark>::Members Moving() { return InstanceList<MovingMark>::All(); }

protected:
    void onEnable() override;

private:
    friend class FallFlag;
    void movingChanged() {
        const bool moving = falling || needFall;
        if (moving == movingMark_.has_value()) return;
        if (moving) movingMark_.emplace(*this);
        else movingMark_.reset();
    }
    std::optional<MovingMark> movingMark_;
};

FallFlag& FallFlag::operator=(bool value) {
    value_ = value;
    owner_.movingChanged();
    return *this;
}

}  // namespace orv
