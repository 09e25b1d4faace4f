// The flying pieces a marmalade launches when it goes off. Each flight chooses a target (designer
// squares first, then blocked or lonely pieces, pieces under ingredients, destroyable obstacles,
// any piece), flies to it and destroys it, or first turns it into the kind of the marmalade's
// partner. The cascade waits for flights through their two-part destruction. Claims keep two
// flights (or a colour bomb's conversion) from taking the same target.
#pragma once

#include <memory>
#include <vector>

#include "board/item_kinds.h"
#include "board/items_types.h"
#include "board/vector2int.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace orv {

class FieldBoard;
class Item;
class Square;

// Something that claims a piece or a square as its target.
struct MarmaladeClaim {
    bool released = false;
};

class MarmaladeClaims {
public:
    static void claim(const void* target, const std::shared_ptr<MarmaladeClaim>& by);
    static void release(const std::shared_ptr<MarmaladeClaim>& by);
    // The live claim on a target, or null.
    [[nodiscard]] static std::shared_ptr<MarmaladeClaim> of(const void* target);
    static void clear();
};

class MarmaladeFly : public Component, public ILongDestroyable {
public:
    static constexpr int kDefaultFlights = 3;
    static constexpr double kFlightSeconds = 0.4;

    Handle<Item> thisItem;
    Handle<FieldBoard> board;
    ItemsTypes nextItemType = ItemsTypes::NONE;
    bool setJelly = false;
    std::vector<Vector2Int> targets;
    Handle<Item> targetItem;
    Handle<Square> targetSquare;
    bool reachedTarget = false;
    int priority = 0;
    bool canBeStarted = false;
    std::function<void()> callback;
    std::shared_ptr<MarmaladeClaim> claimToken = std::make_shared<MarmaladeClaim>();

    // Launches the flights of a marmalade carrying its partner's kind `t` (NONE for none), and
    // removes the marmalade once all have landed.
    static void CreateMarmalade(Item& marmalade, ItemsTypes t);

    // The target the flight would choose now, by the rules above (none when nothing qualifies).
    void FindTarget();

    void SecondPartDestroyAnimation(std::function<void()> cb) override { callback = std::move(cb); }
    [[nodiscard]] bool CanBeStarted() const override { return canBeStarted; }
    [[nodiscard]] bool IsAnimationFinished() const override { return reachedTarget; }
    [[nodiscard]] int GetPriority() const override { return priority; }

    Routine StartFly();

private:
    void ReachItem();
    void DestroyMarmalade();
    [[nodiscard]] bool keep(const void* target, const Item* piece) const;
    static Routine WaitForFlights(Handle<Item> marmalade, std::shared_ptr<std::vector<Handle<GameObject>>> flights);
};

}  // namespace orv
