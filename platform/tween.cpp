/*
 * Advances timed values once per frame and passes their eased progress to callbacks. The factory
 * methods build a shared record and hand it to one add step, which enforces the capacity and picks
 * the list; callers get a weak reference, so a finished tween is released once the update pass
 * erases it. Killing sets a flag that the pass skips and later erases, so callbacks may start or
 * kill tweens while the list is being walked.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/world.h"

namespace orv {

float evaluateEase(Ease ease, float t) {
    // The input is held to 0..1 but the result is not: InBack at 0.5 gives 2.70158 * 0.125 -
    // 1.70158 * 0.25, about -0.088, so the value first dips behind its start.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    }
    return t;
}

TweenRef& TweenRef::setEase(Ease e) {
    // On an empty or expired reference the setters do nothing and still return it, so a chain on a
    // refused tween works.
    if (auto t = tween_.lock()) t->ease = e;
    return *this;
}
TweenRef& TweenRef::setDelay(float s) {
    if (auto t = tween_.lock()) t->delay = s;
    return *this;
}
TweenRef& TweenRef::setUnscaled(bool u) {
    if (auto t = tween_.lock()) t->unscaled = u;
    return *this;
}
TweenRef& TweenRef::onComplete(std::function<void()> fn) {
    if (auto t = tween_.lock()) t->onComplete = std::move(fn);
    return *this;
}
void TweenRef::kill(bool complete) {
    auto t = tween_.lock();
    // A tween that is done is left alone too, so a kill from its own completion callback cannot
    // call that callback again.
    if (!t || t->killed || t->done) return;
    // Set before the callbacks below, so active() is false inside them and a nested kill returns
    // at once.
    t->killed = true;
    if (complete) {
        // A transform tween that never stepped reads its start value here and still lands on its
        // target.
        if (t->apply) t->apply(evaluateEase(t->ease, 1));
        if (t->onComplete) t->onComplete();
    }
}
bool TweenRef::active() const {
    auto t = tween_.lock();
    return t && !t->killed && !t->done;
}

TweenRef Tweens::add(std::shared_ptr<Tween> t) {
    // Killed and done records are not counted, so a kill frees its place at once, before the
    // record is erased.
    if (liveCount() >= capacity_) {
        Log::errorf("Tween capacity of {} reached; a tween was refused", capacity_);
        return {};
    }
    // Taken before the move below empties t.
    std::weak_ptr<Tween> w = t;
    (updating_ ? added_ : tweens_).push_back(std::move(t));
    return TweenRef(w);
}

TweenRef Tweens::delayedCall(Component& owner, float delay, std::function<void()> fn) {
    auto t = std::make_shared<Tween>();
    t->owner = &owner;
    // The wait is the duration of a tween without an apply function; a negative delay counts as
    // zero and fires on the first advance.
    t->duration = std::max(0.0f, delay);
    t->onComplete = std::move(fn);
    return add(std::move(t));
}

TweenRef Tweens::value(Component& owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
    auto t = std::make_shared<Tween>();
    t->owner = &owner;
    t->duration = duration;
    // With an overshooting ease, e passes 1 and the value briefly goes beyond `to`.
    t->apply = [from, to, fn = std::move(onUpdate)](float e) { fn(from + (to - from) * e); };
    return add(std::move(t));
}

namespace {
// A tween of one transform property: it reads the start value on its first step, so that a tween
// queued behind another starts from where that one left the object.
template <class Read, class Write>
std::shared_ptr<Tween> transformTween(Component& owner, Transform& target, Vec3 to, float duration, Read read,
                                      Write write) {
    auto t = std::make_shared<Tween>();
    t->owner = &owner;
    t->target = &target.gameObject();
    t->hasTarget = true;
    t->duration = duration;
    // The handle is tested again inside apply because kill(true) can call it without the target
    // check that update makes.
    Handle<GameObject> obj = &target.gameObject();
    t->apply = [obj, to, read, write, started = false, from = Vec3{}](float e) mutable {
        if (!obj) return;
        Transform& tr = obj->transform();
        if (!started) {
            from = read(tr);
            started = true;
        }
        write(tr, Vec3::lerp(from, to, e));
    };
    return t;
}
}  // namespace

TweenRef Tweens::move(Component& owner, Transform& target, Vec3 to, float duration) {
    return add(transformTween(
        owner, target, to, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, Vec3 v) { t.setPosition(v); }));
}

TweenRef Tweens::moveLocal(Component& owner, Transform& target, Vec3 to, float duration) {
    return add(transformTween(
        owner, target, to, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vec3 v) { t.setLocalPosition(v); }));
}

TweenRef Tweens::scale(Component& owner, Transform& target, Vec3 to, float duration) {
    return add(transformTween(
        owner, target, to, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vec3 v) { t.setLocalScale(v); }));
}

// Sets flags without calling onComplete, and covers tweens added during the current pass as well.
void Tweens::killOwnedBy(const Component& owner) {
    for (auto& t : tweens_)
        if (t->owner.get() == &owner) t->killed = true;
    for (auto& t : added_)
        if (t->owner.get() == &owner) t->killed = true;
}

void Tweens::killTarget(const GameObject& target) {
    for (auto& t : tweens_)
        if (t->target.get() == &target) t->killed = true;
    for (auto& t : added_)
        if (t->target.get() == &target) t->killed = true;
}

void Tweens::update(float scaledDt, float unscaledDt) {
    updating_ = true;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        // This copy keeps the record alive while its callbacks run.
        std::shared_ptr<Tween> t = tweens_[i];
        if (t->killed || t->done) continue;
        if (!t->owner || (t->hasTarget && !t->target)) {
            t->killed = true;  // its owner or target is gone: dropped without calling back
            continue;
        }
        float dt = t->unscaled ? unscaledDt : scaledDt;
        if (t->delay > 0) {
            t->delay -= dt;
            if (t->delay > 0) continue;
            // Time left over from the delay counts towards the tween: a delay of 0.1 and a frame
            // of 0.25 leave 0.15 to advance.
            dt = -t->delay;
            t->delay = 0;
        }
        t->elapsed += dt;
        // A zero duration finishes on this step and avoids the division.
        float p = t->duration <= 0 ? 1 : t->elapsed / t->duration;
        if (p >= 0.99999f) p = 1;  // frame times add up with rounding
        if (t->apply) t->apply(evaluateEase(t->ease, p));
        if (p >= 1) {
            t->done = true;
            // The owner is tested again because apply may have destroyed it.
            if (t->onComplete && t->owner) t->onComplete();
        }
    }
    updating_ = false;
    // Finished records go first, then the newcomers are appended in the order they were started.
    std::erase_if(tweens_, [](const auto& t) { return t->killed || t->done; });
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
}

int Tweens::liveCount() const {
    int n = 0;
    for (const auto& t : tweens_) n += !t->killed && !t->done;
    for (const auto& t : added_) n += !t->killed && !t->done;
    return n;
}

Tweens& Tweens::current() { return World::current().tweens(); }

}  // namespace orv
