// Keyframed animation clips and the player that runs them on an object. A clip has a length,
// curves that key properties of the object or of its children (position, scale, rotation, the
// active flag, a UI image's alpha or fill, a UI text's alpha) and events at times. Events call
// operations by name on the components of the animated object (see AnimationEventReceiver).
// The popups' opening animations and the continue offer's banner are clips played this way.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace orv {

enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Scale,       // all three scale axes at once
    Rotation,    // degrees about z
    Active,      // the object's active flag: shown at 0.5 and above
    ImageAlpha,  // alpha of the UIImage on the object
    ImageFill,   // fill amount of the UIImage on the object
    TextAlpha,   // alpha of the UIText on the object
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

// One animated property: values between keys are interpolated linearly (the active flag steps),
// before the first and after the last key the end values hold.
struct PropertyCurve {
    std::string path;  // child path from the animated object, as for GameObject::find; empty: itself
    AnimatedProperty property = AnimatedProperty::ScaleX;
    std::vector<Keyframe> keys;  // sorted by time
    [[nodiscard]] float evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

enum class WrapMode {
    Once,          // stops at the end and rewinds to the start
    Loop,          // starts over
    ClampForever,  // holds the last frame and keeps playing
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength) : name(std::move(clipName)), length(clipLength) {}

    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<PropertyCurve> curves;
    std::vector<AnimationEvent> events;  // kept sorted by time

    // Adds a key to the curve of (path, property), creating the curve on first use.
    AnimationClip& key(const std::string& path, AnimatedProperty property, float time, float value);
    AnimationClip& event(float time, std::string functionName, std::string stringParameter = {});
};

// A component that runs operations named by animation events. Returns false when it has no
// operation of that name, so that the player can report events nobody answers.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool receiveAnimationEvent(const AnimationEvent& event) = 0;
};

// The playback of one clip on a player: where it is and how fast it goes.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const AnimationClip> clip)
        : wrapMode(clip->wrapMode), clip_(std::move(clip)) {}

    float time = 0;   // seconds into the clip
    float speed = 1;  // 0 freezes the clip where it is; events do not fire while frozen
    WrapMode wrapMode;

    [[nodiscard]] const std::string& name() const { return clip_->name; }
    [[nodiscard]] float length() const { return clip_->length; }
    [[nodiscard]] float remaining() const { return clip_->length - time; }
    [[nodiscard]] bool playing() const { return playing_; }
    [[nodiscard]] const AnimationClip& clip() const { return *clip_; }

private:
    friend class Animation;
    std::shared_ptr<const AnimationClip> clip_;
    bool playing_ = false;
    std::size_t nextEvent_ = 0;  // the first event of the clip still to fire in this pass
};

// The player. `Play(name)` starts a clip (a clip already playing goes on from where it is) and
// stops the others; each frame the playing clips advance by the frame time times their speed,
// their curves are applied and the events they pass are sent to the object's components.
class Animation : public Component {
public:
    bool playAutomatically = true;  // plays the default clip from its start whenever enabled
    bool unscaledTime = false;      // advance on real time, for menus shown while time is stopped

    // The first clip added is the default one.
    void addClip(AnimationClip clip);
    [[nodiscard]] AnimationState* state(std::string_view name);
    [[nodiscard]] AnimationState* operator[](std::string_view name) { return state(name); }
    [[nodiscard]] const std::string& defaultClip() const { return defaultClip_; }

    bool Play();
    bool Play(std::string_view name);  // false when the player has no such clip
    void Stop();
    void Stop(std::string_view name);
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] bool IsPlaying(std::string_view name) const;

    // Moves every playing clip by `seconds` of clip time at speed 1 (update does this each frame).
    void advance(float seconds);
    // Applies the curves of the playing clips at their current time.
    void sample();

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void advanceState(AnimationState& state, float delta);
    // Fires the events of `state` up to `until`; false when an event stopped, froze or replaced it.
    bool fireEvents(AnimationState& state, float until);
    void send(const AnimationEvent& event);
    void apply(const AnimationState& state);
    void rewind(AnimationState& state);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::string defaultClip_;
    long playGeneration_ = 0;  // changes whenever a Play or Stop happens, so events can tell
};

}  // namespace orv
