/*
 * Evaluates keyframed curves and moves clips through time, sending the events they pass. On each
 * update, advance hands the playing states to advanceState, which goes to the new time by way of
 * fireEvents and then applies the curves to the object and its children. Event handlers run in the
 * middle of that walk and may call Play or Stop on the same player; playGeneration_ lets the walk
 * notice this and give up. A state's time, nextEvent_ and playing_ belong together, and rewind
 * resets them as one.
 */
#include "platform/animation.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/time.h"

namespace orv {

namespace {

bool stepped(AnimatedProperty property) { return property == AnimatedProperty::Active; }

// `v` with one of its axes replaced.
Vec3 withAxis(Vec3 v, float Vec3::*axis, float value) {
    // The pointer to member picks the axis, so one function serves x, y and z; v is a copy, and
    // the other two axes pass through unchanged.
    v.*axis = value;
    return v;
}

}  // namespace

// Needs keys sorted by time. With keys (0, 0) and (2, 10), time 0.5 is a quarter of the way and
// gives 2.5. An Active curve with keys (0, 1) and (2, 0) still gives 1 at 1.9 and turns to 0 at 2.
float PropertyCurve::evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key later than time. The two returns above leave time strictly between the first
    // and last key, so next is neither begin nor end, and next - 1 exists.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (stepped(property) || b.time <= a.time) return a.value;
    return mathf::lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
}

AnimationClip& AnimationClip::key(const std::string& path, AnimatedProperty property, float time, float value) {
    auto curve = std::find_if(curves.begin(), curves.end(),
                              [&](const PropertyCurve& c) { return c.path == path && c.property == property; });
    if (curve == curves.end()) {
        curves.push_back({path, property, {}});
        // push_back may have moved the vector's storage, so the iterator is taken anew.
        curve = curves.end() - 1;
    }
    // upper_bound places a key after those of the same time. Two keys at one inner time thus make
    // a jump: evaluate leads up to the first and goes on from the last.
    auto at = std::upper_bound(curve->keys.begin(), curve->keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    curve->keys.insert(at, {time, value});
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string functionName, std::string stringParameter) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    e.stringParameter = std::move(stringParameter);
    // Events of equal time keep the order in which they were added, and fire in that order.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& ev) { return t < ev.time; });
    events.insert(at, std::move(e));
    return *this;
}

// ---- the player ----

void Animation::addClip(AnimationClip clip) {
    // Must run before clip is moved from below.
    if (defaultClip_.empty()) defaultClip_ = clip.name;
    for (auto& s : states_)
        if (s->name() == clip.name) {
            // The new state is stopped, at time 0 and speed 1, whatever the old one was doing.
            // Pointers to the old state that callers got from state() are invalid from here on.
            s = std::make_unique<AnimationState>(std::make_shared<const AnimationClip>(std::move(clip)));
            return;
        }
    states_.push_back(std::make_unique<AnimationState>(std::make_shared<const AnimationClip>(std::move(clip))));
}

AnimationState* Animation::state(std::string_view name) {
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool Animation::Play() { return !defaultClip_.empty() && Play(defaultClip_); }

bool Animation::Play(std::string_view name) {
    AnimationState* target = state(name);
    if (!target) {
        Log::errorf("Animation clip \"{}\" not found on \"{}\"", name, gameObject().name);
        return false;
    }
    // Counted even when the clip is already playing, so a Play called from an event handler ends
    // the step that sent the event.
    ++playGeneration_;
    for (auto& s : states_)
        if (s.get() != target && s->playing_) rewind(*s);
    if (!target->playing_) target->playing_ = true;
    // Shows the pose at once instead of at the next update.
    apply(*target);
    return true;
}

// Resets the states but applies no curve, so the object keeps the pose it had when stopped.
void Animation::Stop() {
    ++playGeneration_;
    for (auto& s : states_) rewind(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = state(name)) {
        ++playGeneration_;
        rewind(*s);
    }
}

// A ClampForever clip holding its last frame and a clip frozen at speed 0 both count as playing.
bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing_; });
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name() == name) return s->playing_;
    return false;
}

void Animation::rewind(AnimationState& state) {
    state.playing_ = false;
    state.time = 0;
    // Must go back together with time, or the next pass would skip the events already fired. Speed
    // is left as the caller set it.
    state.nextEvent_ = 0;
}

void Animation::onEnable() {
    if (playAutomatically && !defaultClip_.empty()) {
        // Play continues from the state's current time, so starting from the beginning needs this
        // rewind first.
        if (AnimationState* s = state(defaultClip_)) rewind(*s);
        Play(defaultClip_);
    }
}

void Animation::onDisable() { Stop(); }

void Animation::update() { advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animation::advance(float seconds) {
    // Goes by index and reads the size each turn because an event handler may add a clip and grow
    // the vector. The active check is repeated for the same reason: a handler may have hidden the
    // object.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (!isActiveAndEnabled()) return;
        AnimationState& s = *states_[i];
        if (s.playing_) advanceState(s, seconds);
    }
}

// Sends no events and leaves nextEvent_ alone, so it suits showing a time that was set by hand.
void Animation::sample() {
    for (auto& s : states_)
        if (s->playing_) apply(*s);
}

void Animation::advanceState(AnimationState& state, float delta) {
    if (state.speed == 0 || delta <= 0) return;
    float step = delta * state.speed;
    float end = state.length();
    // nextEvent_ is not moved back, so events already passed do not fire again when the speed
    // turns positive. At time 0 only a Once clip stops; the other modes stay there, still playing.
    if (step < 0) {
        // Played backwards: no events, stops at the start.
        state.time = std::max(0.0f, state.time + step);
        apply(state);
        if (state.time <= 0 && state.wrapMode == WrapMode::Once) rewind(state);
        return;
    }
    // target may lie past the end. For a looping clip of length 1 at time 0.9 with a step of 0.3
    // it is 1.2: the first turn fires events up to 1, the second starts at 0 and ends at 0.2. A
    // step of several lengths fires the events of each pass.
    float target = state.time + step;
    for (;;) {
        float stopAt = std::min(target, end);
        // The time stays at the event that interrupted the step, and the rest of the step is
        // dropped.
        if (!fireEvents(state, stopAt)) return;
        state.time = stopAt;
        if (target < end) break;
        // The end of the clip is reached.
        if (state.wrapMode == WrapMode::Loop && end > 0) {
            target -= end;
            state.time = 0;
            state.nextEvent_ = 0;
            continue;
        }
        // The last frame is applied before the rewind, so a Once clip leaves its end pose on the
        // object although its time reads 0.
        apply(state);
        if (state.wrapMode == WrapMode::Once) rewind(state);
        return;
    }
    apply(state);
}

bool Animation::fireEvents(AnimationState& state, float until) {
    const auto& events = state.clip().events;
    while (state.nextEvent_ < events.size() && events[state.nextEvent_].time <= until) {
        // Copied: the handler may replace the clip.
        AnimationEvent event = events[state.nextEvent_++];
        // The handler finds the object posed as at the event's own time, not at the end of the
        // frame. nextEvent_ has already moved on, so a clip frozen by this event does not fire it
        // again when resumed.
        state.time = event.time;
        apply(state);
        long generation = playGeneration_;
        float speed = state.speed;
        send(event);
        // A handler that froze, stopped or replaced the clip, or hid the object, leaves the clip
        // exactly at the event.
        if (generation != playGeneration_ || !state.playing_ || state.speed == 0 || !isActiveAndEnabled()) return false;
        // The step was computed with the old speed, so its remainder no longer fits; the new speed
        // counts from the next advance.
        if (state.speed != speed) return false;
    }
    return true;
}

void Animation::send(const AnimationEvent& event) {
    // Collected as handles before the first call, because a handler may add or remove components
    // while the event is being delivered. Each one is looked up and checked again just before its
    // turn.
    std::vector<Handle<Component>> receivers;
    for (const auto& c : gameObject().components())
        if (dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    bool handled = false;
    for (auto& h : receivers) {
        Component* c = h.get();
        if (!c || !c->enabled() || c->destroyed()) continue;
        // Delivery does not stop at the first taker: each enabled receiver gets the event, and one
        // that answers true is enough to avoid the error.
        if (dynamic_cast<AnimationEventReceiver*>(c)->receiveAnimationEvent(event)) handled = true;
    }
    if (!handled)
        Log::errorf("Animation event \"{}\" on \"{}\" has no receiver", event.functionName, gameObject().name);
}

// Curves apply in the order they were created, so a ScaleX curve made after a Scale curve
// overrides x. A path that finds no child is skipped without a message.
void Animation::apply(const AnimationState& state) {
    for (const PropertyCurve& curve : state.clip().curves) {
        GameObject* target = curve.path.empty() ? &gameObject() : gameObject().find(curve.path);
        if (!target) continue;
        float v = curve.evaluate(state.time);
        Transform& t = target->transform();
        switch (curve.property) {
            case AnimatedProperty::PositionX: t.setLocalPosition(withAxis(t.localPosition(), &Vec3::x, v)); break;
            case AnimatedProperty::PositionY: t.setLocalPosition(withAxis(t.localPosition(), &Vec3::y, v)); break;
            case AnimatedProperty::PositionZ: t.setLocalPosition(withAxis(t.localPosition(), &Vec3::z, v)); break;
            case AnimatedProperty::ScaleX: t.setLocalScale(withAxis(t.localScale(), &Vec3::x, v)); break;
            case AnimatedProperty::ScaleY: t.setLocalScale(withAxis(t.localScale(), &Vec3::y, v)); break;
            case AnimatedProperty::ScaleZ: t.setLocalScale(withAxis(t.localScale(), &Vec3::z, v)); break;
            case AnimatedProperty::Scale: t.setLocalScale({v, v, v}); break;
            case AnimatedProperty::Rotation: t.setLocalRotation(v); break;
            case AnimatedProperty::Active:
                // The player's own object is left out: once inactive it would no longer advance,
                // so no later key could switch it on again.
                if (target != &gameObject()) target->setActive(v >= 0.5f);
                break;
            case AnimatedProperty::ImageAlpha:
                if (auto* image = target->getComponent<UIImage>()) image->color.a = v;
                break;
            case AnimatedProperty::ImageFill:
                if (auto* image = target->getComponent<UIImage>()) image->fillAmount = v;
                break;
            case AnimatedProperty::TextAlpha:
                if (auto* text = target->getComponent<UIText>()) text->color.a = v;
                break;
        }
    }
}

}  // namespace orv
