// The seedable random generators of a world. Everything that decides the game draws from the
// world's generator, so a seed replays a game exactly; what is only seen or heard (a sound's
// clip, a word, an effect's look) draws from a stream of its own made from the same seed, so that
// adding or removing a sound or an effect never changes a game. `range(int, int)` excludes the
// upper bound, `range(float, float)` includes it, `value()` is in [0, 1].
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

    // The current world's generator; `initState` seeds its presentation stream too.
    static void initState(std::uint32_t seed);
    [[nodiscard]] static int range(int minInclusive, int maxExclusive);
    [[nodiscard]] static float range(float minInclusive, float maxInclusive);
    [[nodiscard]] static float value();

    // The current world's presentation stream: only for what is seen or heard.
    [[nodiscard]] static int presentationRange(int minInclusive, int maxExclusive);
    [[nodiscard]] static float presentationRange(float minInclusive, float maxInclusive);
    // The presentation stream's seed for a game's seed.
    [[nodiscard]] static std::uint32_t presentationSeed(std::uint32_t seed) { return seed ^ 0x5EED5A1Du; }

private:
    std::uint32_t s_[4]{};
};

}  // namespace orv
