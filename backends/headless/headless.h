// The headless backend: no window, a virtual clock. Frames of 1/60 s are stepped as fast as the
// CPU allows, so tests and the bot play whole levels in milliseconds.
#pragma once

#include <functional>

#include "platform/world.h"

namespace orv {

class HeadlessRunner {
public:
    explicit HeadlessRunner(World& world, double frameSeconds = 1.0 / 60.0) : world_(world), frame_(frameSeconds) {}

    void step() { world_.step(frame_); }
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) step();
    }
    // Runs frames until `seconds` of unscaled virtual time have passed.
    void runFor(double seconds) {
        double end = world_.time().unscaledTime + seconds - 1e-9;
        while (world_.time().unscaledTime < end) step();
    }
    // Runs frames until the condition holds (checked before each frame) or `limitSeconds` of
    // virtual time pass; says whether the condition came true.
    bool runUntil(const std::function<bool()>& condition, double limitSeconds) {
        double end = world_.time().unscaledTime + limitSeconds;
        while (!condition()) {
            if (world_.time().unscaledTime >= end) return false;
            step();
        }
        return true;
    }
    [[nodiscard]] World& world() { return world_; }
    [[nodiscard]] double frameSeconds() const { return frame_; }

private:
    World& world_;
    double frame_;
};

}  // namespace orv
