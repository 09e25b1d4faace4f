// Tweens and delayed calls. Each belongs to an owner component and dies with it: after any step,
// a tween whose owner is gone is dropped without calling back. The number of live tweens is capped
// by the capacity set when the world starts; past it, new tweens are refused and logged.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace orv {

class Component;
class Transform;
class GameObject;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack, OutBack, InOutBack };

[[nodiscard]] float evaluateEase(Ease ease, float t);

struct Tween {
    Handle<Component> owner;
    Handle<GameObject> target;  // for transform tweens: dropped when the target is destroyed
    bool hasTarget = false;
    float delay = 0;
    float duration = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    bool killed = false;
    bool done = false;
    std::function<void(float eased)> apply;  // receives the eased 0..1 progress
    std::function<void()> onComplete;
};

// A handle to a running tween, for chaining options and killing it.
class TweenRef {
public:
    TweenRef() = default;
    explicit TweenRef(std::weak_ptr<Tween> t) : tween_(std::move(t)) {}
    TweenRef& setEase(Ease e);
    TweenRef& setDelay(float seconds);
    TweenRef& setUnscaled(bool unscaled = true);
    TweenRef& onComplete(std::function<void()> fn);
    void kill(bool complete = false);
    [[nodiscard]] bool active() const;

private:
    std::weak_ptr<Tween> tween_;
};

class Tweens {
public:
    explicit Tweens(int capacity) : capacity_(capacity) {}

    TweenRef delayedCall(Component& owner, float delay, std::function<void()> fn);
    TweenRef value(Component& owner, float from, float to, float duration, std::function<void(float)> onUpdate);
    TweenRef move(Component& owner, Transform& target, Vec3 to, float duration);
    TweenRef moveLocal(Component& owner, Transform& target, Vec3 to, float duration);
    TweenRef scale(Component& owner, Transform& target, Vec3 to, float duration);
    void killOwnedBy(const Component& owner);
    void killTarget(const GameObject& target);

    // Advances every tween; called by the World once per frame.
    void update(float scaledDt, float unscaledDt);
    [[nodiscard]] int liveCount() const;
    [[nodiscard]] int capacity() const { return capacity_; }

    static Tweens& current();

private:
    TweenRef add(std::shared_ptr<Tween> t);
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<Tween>> added_;  // started during a pass: first advanced on the next
    int capacity_;
    bool updating_ = false;
};

}  // namespace orv
