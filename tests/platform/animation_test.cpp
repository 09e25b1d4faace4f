/*
 * Plays keyframed clips on a small object tree and checks the values they write, the events they
 * fire and the state they leave behind. A Rig builds a popup with one child, an animation and an
 * event log; the test then plays a clip and lets the world run for some seconds. While it runs,
 * the animation hands its events to the log, which can freeze the clip or hide the object from
 * inside the call. The tests then read the log, the child's position and colour, and the clip's
 * state.
 */
#include "platform/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/render.h"
#include "support/test_world.h"

namespace orv {
namespace {

// Writes down each event it gets, with the clip time it came at; can freeze the clip on one.
class EventLog : public Component, public AnimationEventReceiver {
public:
    std::vector<std::string> events;
    std::vector<float> times;
    std::string freezeOn;
    std::string hideOn;

    bool receiveAnimationEvent(const AnimationEvent& event) override {
        // Returning false tells the caller that nobody took the event. It happens before anything
        // is recorded, so such an event leaves no entry in the lists.
        if (event.functionName == "Unknown") return false;
        auto* animation = getComponent<Animation>();
        events.push_back(event.functionName + (event.stringParameter.empty() ? "" : ":" + event.stringParameter));
        // Read before the event can freeze or hide anything, so this is the clip's time at the
        // moment of the call.
        times.push_back(animation->state("clip")->time);
        if (event.functionName == freezeOn) animation->state("clip")->speed = 0;
        if (event.functionName == hideOn) gameObject().setActive(false);
        return true;
    }
};

struct Rig {
    testing::TestWorld tw;
    GameObject* obj = nullptr;
    GameObject* child = nullptr;
    Animation* animation = nullptr;
    EventLog* log = nullptr;

    // The object is switched off while it is put together and switched on last. By the time it is
    // enabled, the clip, the autoplay flag and the log are all in place, so an automatic start
    // finds its clip and the event at time 0 finds its receiver.
    explicit Rig(AnimationClip clip, bool autoPlay = false) {
        obj = &GameObject::create("Popup");
        obj->setActive(false);
        child = &GameObject::create("Child", obj);
        child->addComponent<UIImage>();
        animation = &obj->addComponent<Animation>();
        animation->playAutomatically = autoPlay;
        animation->addClip(std::move(clip));
        log = &obj->addComponent<EventLog>();
        obj->setActive(true);
    }
};

// The position covers 100 units in 2 s, or 50 a second, while the alpha is full after 1 s. The
// event at time 0 is added last, so firing in the order of adding would show up in the tests.
AnimationClip twoSecondClip() {
    AnimationClip clip("clip", 2);
    clip.key("Child", AnimatedProperty::PositionX, 0, 0).key("Child", AnimatedProperty::PositionX, 2, 100);
    clip.key("Child", AnimatedProperty::ImageAlpha, 0, 0).key("Child", AnimatedProperty::ImageAlpha, 1, 1);
    clip.event(1, "Middle").event(2, "OnFinished").event(0, "Start", "go");
    return clip;
}

TEST(PropertyCurve, InterpolatesBetweenKeysAndHoldsTheEnds) {
    // The last stretch climbs 0.5 over 2 s, so time 2, halfway along, gives 3 + 0.25 = 3.25. Times
    // before the first key or after the last take that key's value.
    PropertyCurve curve{"", AnimatedProperty::ScaleX, {{0, 1}, {1, 3}, {3, 3.5f}}};
    EXPECT_FLOAT_EQ(curve.evaluate(-1), 1);
    EXPECT_FLOAT_EQ(curve.evaluate(0.5f), 2);
    EXPECT_FLOAT_EQ(curve.evaluate(2), 3.25f);
    EXPECT_FLOAT_EQ(curve.evaluate(9), 3.5f);
    PropertyCurve active{"", AnimatedProperty::Active, {{0, 0}, {1, 1}}};
    EXPECT_FLOAT_EQ(active.evaluate(0.99f), 0);  // the active flag steps
    EXPECT_FLOAT_EQ(active.evaluate(1), 1);
}

TEST(Animation, PlaysKeysAndFiresEachEventOnceInTimeOrder) {
    Rig rig(twoSecondClip());
    rig.animation->Play("clip");
    rig.tw.runFor(0.5);
    // Half a second at 50 units a second is 25. The tolerance of 1.5 stands for 0.03 s of
    // movement, as the run advances in whole frames.
    EXPECT_NEAR(rig.child->transform().localPosition().x, 25, 1.5);
    EXPECT_NEAR(rig.child->getComponent<UIImage>()->color.a, 0.5f, 0.03f);
    rig.tw.runFor(2);
    EXPECT_EQ(rig.log->events, (std::vector<std::string>{"Start:go", "Middle", "OnFinished"}));
    // The clip shows exactly 1 during the call, the time of the event, not the time the frame as a
    // whole will reach.
    EXPECT_FLOAT_EQ(rig.log->times[1], 1);
    EXPECT_FLOAT_EQ(rig.child->transform().localPosition().x, 100);  // the last frame is applied
    // A clip played once stops at its end and rewinds.
    EXPECT_FALSE(rig.animation->isPlaying());
    EXPECT_FLOAT_EQ(rig.animation->state("clip")->time, 0);
}

TEST(Animation, ASpeedOfZeroSetByAnEventHoldsTheClipAtThatEvent) {
    Rig rig(twoSecondClip());
    rig.log->freezeOn = "Middle";
    rig.animation->Play("clip");
    rig.tw.runFor(5);
    AnimationState& state = *rig.animation->state("clip");
    // A clip at speed 0 still counts as playing, which is what lets a later Play resume it instead
    // of starting over.
    EXPECT_TRUE(state.playing());
    EXPECT_FLOAT_EQ(state.time, 1);
    EXPECT_FLOAT_EQ(state.remaining(), 1);
    EXPECT_EQ(rig.log->events, (std::vector<std::string>{"Start:go", "Middle"}));

    // Resumed: the clip goes on from where it stood, not from the start.
    state.speed = 1;
    // The time goes from 1 to about 1.5. The further 0.6 s carries it past the end at 2, and no
    // earlier event fires again.
    rig.animation->Play("clip");
    rig.tw.runFor(0.5);
    EXPECT_NEAR(state.time, 1.5f, 0.02f);
    rig.tw.runFor(0.6);
    EXPECT_EQ(rig.log->events.back(), "OnFinished");
    EXPECT_EQ(rig.log->events.size(), 3u);
}

TEST(Animation, SpeedScalesTheClip) {
    Rig rig(twoSecondClip());
    rig.animation->state("clip")->speed = 2;
    rig.animation->Play("clip");
    // At double speed the 2 s clip lasts 1 s; the extra 0.05 s leaves room for frame rounding.
    rig.tw.runFor(1.05);
    EXPECT_EQ(rig.log->events.back(), "OnFinished");
}

TEST(Animation, ALoopingClipFiresItsEventsOnEveryPass) {
    AnimationClip clip("clip", 1);
    clip.wrapMode = WrapMode::Loop;
    clip.event(0.5f, "Tick");
    Rig rig(clip);
    rig.animation->Play("clip");
    // The ticks fall at 0.5, 1.5 and 2.5 s; the next would come at 3.5, after the run ends.
    rig.tw.runFor(3.2);
    EXPECT_EQ(rig.log->events.size(), 3u);
    EXPECT_TRUE(rig.animation->isPlaying());
}

TEST(Animation, HidingTheObjectFromAnEventStopsAndRewindsTheClip) {
    Rig rig(twoSecondClip());
    rig.log->hideOn = "Middle";
    rig.animation->Play("clip");
    rig.tw.runFor(3);
    // The hiding happens in the middle of playback, so "OnFinished" must not follow although the
    // run is longer than the clip.
    EXPECT_EQ(rig.log->events, (std::vector<std::string>{"Start:go", "Middle"}));
    EXPECT_FALSE(rig.animation->isPlaying());
    EXPECT_FLOAT_EQ(rig.animation->state("clip")->time, 0);
}

TEST(Animation, PlaysItsDefaultClipFromTheStartWheneverShown) {
    Rig rig(twoSecondClip(), true);
    rig.tw.runFor(1.5);
    rig.obj->setActive(false);
    rig.obj->setActive(true);
    // Checked before another frame runs, so the rewind has to come from the hiding and showing
    // themselves. The first 1.5 s account for the first "Start:go" and "Middle", the 2.1 s after
    // it for a whole pass.
    EXPECT_FLOAT_EQ(rig.animation->state("clip")->time, 0);
    rig.tw.runFor(2.1);
    EXPECT_EQ(rig.log->events, (std::vector<std::string>{"Start:go", "Middle", "Start:go", "Middle", "OnFinished"}));
}

TEST(Animation, EventsNobodyAnswersAreLogged) {
    AnimationClip clip("clip", 0.2f);
    clip.event(0.1f, "Unknown");
    Rig rig(clip);
    LogCapture capture;
    rig.animation->Play("clip");
    rig.tw.runFor(0.3);
    EXPECT_TRUE(capture.contains("\"Unknown\""));
    // One error for the one unanswered event, although the run goes on past the end of the clip.
    EXPECT_EQ(capture.count(LogLevel::Error), 1);
    EXPECT_FALSE(rig.animation->Play("missing"));
}

TEST(Animation, PlayingAnotherClipStopsTheFirst) {
    AnimationClip other("other", 1);
    Rig rig(twoSecondClip());
    rig.animation->addClip(other);
    rig.animation->Play("clip");
    rig.tw.runFor(0.5);
    // Starting the second clip stops the first at once and rewinds it, with no frame in between.
    rig.animation->Play("other");
    EXPECT_FALSE(rig.animation->IsPlaying("clip"));
    EXPECT_FLOAT_EQ(rig.animation->state("clip")->time, 0);
    EXPECT_TRUE(rig.animation->IsPlaying("other"));
}

}  // namespace
}  // namespace orv
