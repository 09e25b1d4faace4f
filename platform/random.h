// The one seedable random generator of a world. All game randomness goes through it, so a seed
// replays a game exactly. `range(int, int)` excludes the upper bound, `range(float, float)`
// includes it, `value()` is in [0, 1].
#pragma once

#include <cstdint>

namespace orv {

class Random {
public:
    explicit Random(std::uint32_t seed = 0) { seedWith(seed); }
    void seedWith(std::uint32_t seed);
    [[nodiscard]] std::uint32_t next();
    [[nodiscard]] int rangeInt(int minInclusive, int maxExclusive);
    [[nodiscard]] float rangeFloat(float minInclusive, float maxInclusive);
    [[nodiscard]] float unit();

    // The current world's generator.
    static void initState(std::uint32_t seed);
    [[nodiscard]] static int range(int minInclusive, int maxExclusive);
    [[nodiscard]] static float range(float minInclusive, float maxInclusive);
    [[nodiscard]] static float value();

private:
    std::uint32_t s_[4]{};
};

}  // namespace orv
