// Time of the current world, sampled once per frame so that every caller sees the same now.
// Scaled time follows `timeScale` (0 to 100); unscaled time is for the UI. Fixed steps are 0.02 s,
// at most `maxFixedStepsPerFrame` of them a frame.
#pragma once

namespace orv {

struct TimeState {
    // At most this many fixed steps run in one frame: a third of a second of game time.
    static constexpr int maxFixedStepsPerFrame = 16;
    static constexpr float maxTimeScale = 100;

    double time = 0;          // scaled seconds since the world began
    double unscaledTime = 0;  // real (or virtual) seconds since the world began
    double fixedTime = 0;
    float deltaTime = 0;  // scaled seconds of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedAccumulator = 0;
    long frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    [[nodiscard]] static float time();
    [[nodiscard]] static float unscaledTime();
    [[nodiscard]] static double timeExact();
    [[nodiscard]] static float deltaTime();  // the fixed step inside fixedUpdate
    [[nodiscard]] static float unscaledDeltaTime();
    [[nodiscard]] static float fixedDeltaTime();
    [[nodiscard]] static float timeScale();
    static void setTimeScale(float scale);
    [[nodiscard]] static long frameCount();
};

}  // namespace orv
