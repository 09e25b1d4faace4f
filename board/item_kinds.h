// The kind components of pieces, one per ItemsTypes value, each beside the Item component on the
// piece object. They hold the kind's own data (the time bomb's countdown, the package's priority,
// the marmalade's partner); what a special piece destroys when it goes off is the match cycle's
// (the board cycle's KindDestroy).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "board/item.h"
#include "platform/instance_list.h"

namespace orv {

// A two-part destruction: the first part runs with the match, the second when its turn comes.
class ILongDestroyable : public InstanceList<ILongDestroyable> {
public:
    virtual ~ILongDestroyable() = default;
    virtual void SecondPartDestroyAnimation(std::function<void()> callback) = 0;
    [[nodiscard]] virtual bool CanBeStarted() const = 0;
    [[nodiscard]] virtual bool IsAnimationFinished() const = 0;
    [[nodiscard]] virtual int GetPriority() const = 0;
};

// What the special kinds share.
class ItemSpecialBase : public IItemInterface {
public:
    bool ActivateByExplosion = true;
    bool StaticOnStart = false;
    [[nodiscard]] bool IsExplodable() const override { return ActivateByExplosion; }
    void SetExplodable(bool setExplodable) override { ActivateByExplosion = setExplodable; }
    [[nodiscard]] bool IsStaticOnStart() const override { return StaticOnStart; }
};

class ItemSimple : public IItemInterface {};

class ItemMulticolor : public ItemSpecialBase {
public:
    bool jellySpread = false;
};

class ItemMarmalade : public ItemSpecialBase {
public:
    bool noMarmaladeLaunch = false;
    Handle<Item> secondItem;
    std::vector<Handle<GameObject>> marmalades;
    bool destroyStarted = false;
};

class ItemPackage : public ItemSpecialBase, public ILongDestroyable {
public:
    std::vector<Handle<GameObject>> explosions;
    std::function<void()> destroyCallback;
    int priority = 0;
    bool canBeStarted = false;
    // Set by the match cycle when the second part of the destruction has finished.
    bool secondPartFinished = false;

    void SecondPartDestroyAnimation(std::function<void()> callback) override;
    [[nodiscard]] bool CanBeStarted() const override { return canBeStarted; }
    [[nodiscard]] bool IsAnimationFinished() const override;
    [[nodiscard]] int GetPriority() const override { return priority; }
};

class ItemStriped : public ItemSpecialBase {
public:
    Handle<Item> itemMain;
};

class ItemIngredient : public ItemSpecialBase {
public:
    ItemIngredient() { ActivateByExplosion = false; }
};

class ItemSpiral : public ItemSpecialBase {};

class itemTimeBomb : public ItemSpecialBase, public InstanceList<itemTimeBomb> {
public:
    itemTimeBomb();
    ~itemTimeBomb() override;

    int timer = 10;
    int startTimer = 10;
    std::string label;  // the countdown as shown on the bomb (its child "Timer" draws it)

    // One turn has ended: timer := max(timer - 1, 0).
    void OnTurnEnd();
    // Turns added by a continue.
    void AddTurns(int turns);
    // Starts the countdown from the board's bomb timer (at least 10); called when the bomb is
    // placed on a square.
    void Arm();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void showTimer();
    std::function<void()> unsubscribe_;
};

}  // namespace orv
