// Timed sequences: waits in scaled and unscaled time, nesting, stopping with their object,
// and errors that end only the routine that raised them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/log.h"
#include "platform/time.h"
#include "support/test_world.h"

namespace orv {
namespace {

// Each routine records its progress in these fields, which the tests read between frames. A
// routine does its work only through startRoutine or when another routine awaits it.
class Sequencer : public Component {
public:
    int steps = 0;
    double finishedAt = -1;
    bool childDone = false;
    bool afterChild = false;

    Routine waitSeconds(double s) {
        co_await wait(s);
        finishedAt = Time::timeExact();
        ++steps;
    }
    Routine waitRealSeconds(double s) {
        co_await waitUnscaled(s);
        finishedAt = Time::unscaledTime();
        ++steps;
    }
    Routine child() {
        co_await wait(0.5);
        childDone = true;
    }
    Routine parent() {
        co_await child();
        afterChild = true;
    }
    // co_return is what makes this function a coroutine. It finishes without ever waiting.
    Routine immediateChild() { co_return; }
    // The text is taken by value, so the coroutine's frame owns a copy for as long as the wait
    // lasts.
    Routine childWithText(std::string text) {
        co_await wait(0.1);
        // Reads the argument after the wait, so childDone also shows that the text was still there
        // when the routine resumed.
        if (!text.empty()) childDone = true;
    }
    Routine parentOfNamedChild() {
        Routine r = childWithText(std::string(64, 'x'));  // made first: its argument owns memory
        co_await std::move(r);
        afterChild = true;
    }
    Routine parentOfImmediate() {
        co_await immediateChild();
        afterChild = true;
    }
    // Has no end of its own, so the lifetime tests can tell from steps and liveCount when
    // something else stopped it.
    Routine forever() {
        for (;;) {
            co_await nextFrame();
            ++steps;
        }
    }
    Routine throws() {
        co_await nextFrame();
        throw std::runtime_error("boom");
    }
    // Awaits a routine that was already started elsewhere through a reference to it, unlike
    // parent(), which starts its child by awaiting it.
    Routine awaitOther(RoutineRef other) {
        co_await other;
        afterChild = true;
    }
    // Keeps a pointer to the caller's flag, so the flag must outlive the routine.
    Routine conditions(bool* gate) {
        co_await until([gate] { return *gate; });
        ++steps;
        co_await whileTrue([gate] { return *gate; });
        ++steps;
    }
};

// Members are initialised in the order declared: the world has to exist before an object is
// created in it, and the object before its component.
struct Fixture : ::testing::Test {
    testing::TestWorld tw;
    GameObject& obj = GameObject::create("sequencer");
    Sequencer& seq = obj.addComponent<Sequencer>();
};

using RoutineWaits = Fixture;

TEST_F(RoutineWaits, SecondsFollowTheTimeScale) {
    seq.startRoutine(seq.waitSeconds(1.0));
    tw.runFor(0.9);
    EXPECT_EQ(seq.steps, 0);
    tw.runFor(0.2);
    EXPECT_EQ(seq.steps, 1);
    // A wait ends on a frame, so the finish may come up to one frame of 1/60 second after the full
    // second.
    EXPECT_NEAR(seq.finishedAt, 1.0, 1.0 / 60 + 1e-6);

    Time::setTimeScale(0.5f);
    seq.startRoutine(seq.waitSeconds(1.0));
    // 1.9 real seconds at half speed are 0.95 scaled ones, just short of the wait. The next 0.2
    // brings the total to 1.05.
    tw.runFor(1.9);
    EXPECT_EQ(seq.steps, 1) << "half speed: one scaled second takes two real ones";
    tw.runFor(0.2);
    EXPECT_EQ(seq.steps, 2);
}

TEST_F(RoutineWaits, TimeScaleZeroFreezesScaledWaitsButNotUnscaledOnes) {
    Time::setTimeScale(0);
    seq.startRoutine(seq.waitSeconds(0.1));
    tw.runFor(5);
    EXPECT_EQ(seq.steps, 0);
    seq.startRoutine(seq.waitRealSeconds(0.5));
    tw.runFor(0.55);
    EXPECT_EQ(seq.steps, 1) << "the UI's wait goes on";
    // The first wait, frozen until now, needs 0.1 scaled seconds and finishes within the next 0.2.
    Time::setTimeScale(1);
    tw.runFor(0.2);
    EXPECT_EQ(seq.steps, 2);
}

TEST_F(RoutineWaits, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    seq.startRoutine(seq.parent());
    // The child waits 0.5 seconds. At 0.4 neither flag may be set, and by 0.6 the child has
    // finished and the parent has moved on.
    tw.runFor(0.4);
    EXPECT_FALSE(seq.childDone);
    EXPECT_FALSE(seq.afterChild);
    tw.runFor(0.2);
    EXPECT_TRUE(seq.childDone);
    EXPECT_TRUE(seq.afterChild);

    seq.afterChild = false;
    seq.startRoutine(seq.parentOfImmediate());
    // Checked without running a frame: startRoutine runs the body at once, up to its first real
    // wait.
    EXPECT_TRUE(seq.afterChild) << "a child that never waits does not make the parent wait";

    seq.afterChild = seq.childDone = false;
    seq.startRoutine(seq.parentOfNamedChild());
    tw.runFor(0.2);
    EXPECT_TRUE(seq.childDone);
    EXPECT_TRUE(seq.afterChild);
}

TEST_F(RoutineWaits, UntilAndWhileWaitForTheirCondition) {
    bool gate = false;
    seq.startRoutine(seq.conditions(&gate));
    tw.runFor(0.5);
    EXPECT_EQ(seq.steps, 0);
    // The open gate ends the first wait, but the same value keeps whileTrue waiting, so steps
    // stays at 1 until the gate closes again.
    gate = true;
    tw.frame();
    EXPECT_EQ(seq.steps, 1);
    tw.runFor(0.5);
    EXPECT_EQ(seq.steps, 1);
    gate = false;
    tw.frame();
    EXPECT_EQ(seq.steps, 2);
}

using RoutineLifetime = Fixture;

TEST_F(RoutineLifetime, StopsWhenItsObjectIsDeactivatedAndDoesNotComeBack) {
    seq.startRoutine(seq.forever());
    tw.runFrames(3);
    // Starting runs the routine to its first nextFrame, and each frame then adds one step.
    EXPECT_EQ(seq.steps, 3);
    // Deactivating ends the routine instead of pausing it. Otherwise steps would rise again after
    // the object is reactivated.
    obj.setActive(false);
    tw.runFrames(3);
    obj.setActive(true);
    tw.runFrames(3);
    EXPECT_EQ(seq.steps, 3);
}

TEST_F(RoutineLifetime, StopsWhenItsObjectIsDestroyedAndHandlesReadEmpty) {
    seq.startRoutine(seq.forever());
    Handle<Sequencer> handle = &seq;
    Handle<GameObject> objHandle = &obj;
    tw.frame();
    destroy(&obj);
    EXPECT_TRUE(handle) << "destruction waits for the end of the frame";
    tw.frame();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(objHandle);
    // The routine is gone as well, not just left waiting without its object.
    EXPECT_EQ(tw.world.routines().liveCount(), 0u);
}

TEST_F(RoutineLifetime, ARoutineAwaitingAStoppedOneEndsToo) {
    // The awaited routine lives on an object of its own, so deactivating that object leaves the
    // waiting one active. The waiting routine can then end only because of what it awaits.
    GameObject& other = GameObject::create("other");
    auto& otherSeq = other.addComponent<Sequencer>();
    RoutineRef endless = otherSeq.startRoutine(otherSeq.forever());
    seq.startRoutine(seq.awaitOther(endless));
    tw.runFrames(2);
    other.setActive(false);
    tw.runFrames(2);
    EXPECT_FALSE(seq.afterChild);
    EXPECT_EQ(tw.world.routines().liveCount(), 0u) << "the waiting routine ended instead of waiting forever";
}

TEST(RoutineTeardown, AParentWaitingForItsChildIsFreedWithTheWorld) {
    // Declared outside the inner block so that the reference outlives the world. An empty lock()
    // afterwards shows that nothing still holds the routine.
    RoutineRef parent;
    {
        testing::TestWorld tw;
        auto& seq = GameObject::create("sequencer").addComponent<Sequencer>();
        parent = seq.startRoutine(seq.parent());
        tw.frame();
        // One frame is far less than the child's half second, so the world is torn down with both
        // routines suspended.
        ASSERT_TRUE(parent.running());  // its child still waits
    }
    EXPECT_EQ(parent.lock(), nullptr) << "the parent and its child kept each other alive";
}

TEST_F(RoutineLifetime, AnErrorEndsOnlyItsOwnRoutineAndIsLogged) {
    LogCapture log;
    seq.startRoutine(seq.forever());
    seq.startRoutine(seq.throws());
    tw.runFrames(3);
    // The other routine took a step on all three frames, although throws() failed on the first of
    // them.
    EXPECT_EQ(seq.steps, 3);
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST_F(RoutineLifetime, DestroyAfterDelayWaitsScaledSeconds) {
    Handle<GameObject> h = &obj;
    destroy(&obj, 0.5f);
    // 0.45 seconds is just short of the delay and 0.55 is just past it.
    tw.runFor(0.45);
    EXPECT_TRUE(h);
    tw.runFor(0.1);
    EXPECT_FALSE(h);
}

}  // namespace
}  // namespace orv
