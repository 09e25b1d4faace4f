// Delayed calls and tweens end on time, follow their easing and die with their owner.
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/tween.h"
#include "support/test_world.h"

namespace orv {
namespace {

// Hangs delayed calls, moves and value tweens on an owner component, steps a test world's clock
// with runFor and then looks at what the callbacks left behind. The fixture supplies the world,
// one object with its owner and the world's tween service. The capacity test builds its own world,
// since it has to pass a WorldConfig before the service exists.
struct Owner : Component {};

// tw comes first because members are built in order: the object and the tweens reference below
// need a living world.
struct TweenFixture : ::testing::Test {
    testing::TestWorld tw;
    GameObject& obj = GameObject::create("owner");
    Owner& owner = obj.addComponent<Owner>();
    Tweens& tweens = tw.world.tweens();
};

TEST_F(TweenFixture, DelayedCallFiresOnTime) {
    int calls = 0;
    tweens.delayedCall(owner, 0.5f, [&] { ++calls; });
    // 0.45 s, then 0.55 s in total, puts the 0.5 s mark between the two checks; the further second
    // would show a call that repeats.
    tw.runFor(0.45);
    EXPECT_EQ(calls, 0);
    tw.runFor(0.1);
    EXPECT_EQ(calls, 1);
    tw.runFor(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenFixture, MoveEndsAtItsTargetOnTime) {
    GameObject& piece = GameObject::create("piece");
    bool done = false;
    tweens.move(owner, piece.transform(), {3, -2, 0}, 0.3f).onComplete([&] { done = true; });
    tw.runFor(0.15);
    // Half of 0.3 s gives half of 3, so 1.5. At an even 10 units per second the tolerance of 0.11
    // forgives about 11 ms of frame rounding.
    EXPECT_NEAR(piece.transform().position().x, 1.5f, 0.11f);
    EXPECT_FALSE(done);
    tw.runFor(0.17);
    EXPECT_TRUE(done);
    // This comparison has no tolerance, so the last step must land on the target itself and not on
    // a rounded sum.
    EXPECT_EQ(piece.transform().position(), Vec3(3, -2, 0));
}

TEST_F(TweenFixture, EasingsStartAtZeroAndEndAtOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InBack, Ease::OutBack, Ease::InOutBack}) {
        EXPECT_NEAR(evaluateEase(e, 0), 0, 1e-5) << static_cast<int>(e);
        EXPECT_NEAR(evaluateEase(e, 1), 1, 1e-5) << static_cast<int>(e);
    }
    EXPECT_LT(evaluateEase(Ease::InOutBack, 0.1f), 0) << "ease-in-out-back dips below its start";
    EXPECT_GT(evaluateEase(Ease::InOutBack, 0.9f), 1) << "and overshoots its end";
}

TEST_F(TweenFixture, TweensDieWithTheirOwnerWithoutCallingBack) {
    int calls = 0;
    tweens.delayedCall(owner, 0.2f, [&] { ++calls; });
    // The owner's object goes before the call is due at 0.2 s, and the run to 0.5 s passes that
    // mark.
    destroy(&obj);
    tw.runFor(0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.liveCount(), 0);
}

TEST_F(TweenFixture, UnscaledTweensRunWhileTimeIsFrozen) {
    float seen = 0;
    Time::setTimeScale(0);
    tweens.value(owner, 0, 10, 0.5f, [&](float v) { seen = v; }).setUnscaled();
    int frozen = 0;
    tweens.delayedCall(owner, 0.1f, [&] { ++frozen; });
    tw.runFor(0.6);
    EXPECT_FLOAT_EQ(seen, 10);
    EXPECT_EQ(frozen, 0);
}

TEST(TweenCapacity, RefusesPastItsCapacityAndSaysSo) {
    WorldConfig c;
    c.tweenCapacity = 2;
    testing::TestWorld tw(c);
    auto& owner = GameObject::create("o").addComponent<Owner>();
    LogCapture log;
    EXPECT_TRUE(tw.world.tweens().delayedCall(owner, 1, [] {}).active());
    EXPECT_TRUE(tw.world.tweens().delayedCall(owner, 1, [] {}).active());
    // The two accepted calls are still waiting, as no frame has run, so the third finds both
    // places taken and gets an inactive handle.
    EXPECT_FALSE(tw.world.tweens().delayedCall(owner, 1, [] {}).active());
    EXPECT_TRUE(log.contains("capacity"));
}

}  // namespace
}  // namespace orv
