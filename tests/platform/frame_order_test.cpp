// The order in which one frame runs its calls, fixed steps, waits and end-of-frame routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace orv {
namespace {

// Where the recorders write. It points at a vector local to the running test, so it has to be set
// before a recorder is made and is cleared before that vector goes.
std::vector<std::string>* journal = nullptr;

class Recorder : public Component {
public:
    // The three routines wait first and write afterwards, so a line appears when the wait ends and
    // not when the routine is started.
    Routine waitFrame() {
        for (;;) {
            co_await nextFrame();
            journal->push_back("routine frame");
        }
    }
    Routine waitEnd() {
        for (;;) {
            co_await endOfFrame();
            journal->push_back("end of frame");
        }
    }
    Routine waitFixed() {
        for (;;) {
            co_await nextFixedUpdate();
            journal->push_back("routine fixed");
        }
    }

protected:
    void awake() override { journal->push_back("awake"); }
    void onEnable() override { journal->push_back("enable"); }
    void start() override {
        journal->push_back("start");
        startRoutine(waitFrame());
        startRoutine(waitEnd());
        startRoutine(waitFixed());
    }
    void fixedUpdate() override { journal->push_back("fixed"); }
    void update() override { journal->push_back("update"); }
    void lateUpdate() override { journal->push_back("late"); }
};

TEST(FrameOrder, CallsRunInEngineOrder) {
    std::vector<std::string> lines;
    journal = &lines;
    testing::TestWorld tw;
    GameObject::create("recorder").addComponent<Recorder>();
    EXPECT_EQ(lines, (std::vector<std::string>{"awake", "enable"}));

    lines.clear();
    // "routine frame" is missing here: that routine starts during this frame, so its wait for the
    // next one ends in the second step.
    tw.world.step(0.02);  // exactly one fixed step
    // The routines started in start() wait from the first fixed step on, the same frame.
    EXPECT_EQ(lines, (std::vector<std::string>{"start", "fixed", "routine fixed", "update", "late", "end of frame"}));

    lines.clear();
    tw.world.step(0.02);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"fixed", "routine fixed", "update", "routine frame", "late", "end of frame"}));

    lines.clear();
    // 0.05 s holds two steps of 0.02 and leaves 0.01.
    tw.world.step(0.05);  // two fixed steps fit, the rest carries over
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "fixed"), 2);
    lines.clear();
    tw.world.step(0.01);  // 0.01 carried + 0.01 = one more step
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "fixed"), 1);
    journal = nullptr;
}

TEST(FrameOrder, AFrameRunsAtMostTheCappedFixedStepsAndTheRestIsDropped) {
    std::vector<std::string> lines;
    journal = &lines;
    testing::TestWorld tw;
    GameObject::create("recorder").addComponent<Recorder>();
    // One ordinary step first, which gets the recorder's start out of the way and leaves no time
    // over.
    tw.world.step(0.02);
    struct Case {
        const char* name;
        float scale;
        double frame;
        // How many fixed steps the odd frame may run. Ten seconds would be 500 steps of 0.02 s, so
        // that case shows the cap at work.
        long steps;
    } cases[] = {
        {"a ten-second stall", 1, 10.0, TimeState::maxFixedStepsPerFrame},
        {"a huge time scale", 1e30f, 1.0 / 60, TimeState::maxFixedStepsPerFrame},
        {"not a number stops time", std::nanf(""), 1.0 / 60, 0},
        {"a negative scale stops time", -3, 1.0 / 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the step so that it scales this frame's time. A scale that is negative or not
        // a number must give a frame without fixed steps.
        Time::setTimeScale(c.scale);
        lines.clear();
        tw.world.step(c.frame);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "fixed"), c.steps);
        // Nothing is owed to the next frame either.
        Time::setTimeScale(1);
        lines.clear();
        // 0.001 s is far below one fixed step, so any step counted here would have to come from
        // time kept over from the frame before.
        tw.world.step(0.001);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "fixed"), 0);
    }
    journal = nullptr;
}

TEST(FrameOrder, ComponentAddedDuringUpdateFirstUpdatesNextFrame) {
    std::vector<std::string> lines;
    journal = &lines;
    // Adds a recorder from inside its own update, the point at which the list of components being
    // updated grows during the pass. The flag keeps it to one.
    struct Spawner : Component {
        void update() override {
            if (!spawned) {
                spawned = true;
                gameObject().addComponent<Recorder>();
            }
        }
        bool spawned = false;
    };
    testing::TestWorld tw;
    GameObject::create("spawner").addComponent<Spawner>();
    tw.frame();
    // Waking happens inside addComponent, in the same frame; start and the first update wait for
    // the next.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "awake"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "start"), 0) << "added during the update pass";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "update"), 0);
    tw.frame();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "start"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "update"), 1);
    journal = nullptr;
}

}  // namespace
}  // namespace orv
