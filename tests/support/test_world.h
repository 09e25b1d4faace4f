// A fresh world per test case: in-memory preferences, the project's assets, a fixed seed, and a
// headless runner on the virtual clock.
#pragma once

#include "backends/headless/headless.h"
#include "platform/world.h"

namespace orv::testing {

struct TestWorld {
    explicit TestWorld(WorldConfig config = {}) : world(withDefaults(config)), runner(world) {}

    World world;
    HeadlessRunner runner;

    // Runs one frame.
    void frame() { runner.step(); }
    void runFrames(int n) { runner.runFrames(n); }
    void runFor(double seconds) { runner.runFor(seconds); }
    bool runUntil(const std::function<bool()>& condition, double limitSeconds = 30) {
        return runner.runUntil(condition, limitSeconds);
    }

private:
    static WorldConfig withDefaults(WorldConfig c) {
        if (c.seed == 0) c.seed = 12345;
        return c;
    }
};

}  // namespace orv::testing
