/*
 * Draws repeatable numbers from four state words and forwards the static calls to the current
 * world's two generators. Each draw advances the state, so the number and order of draws decide
 * what later calls return.
 */
#include "platform/random.h"

#include "platform/world.h"

namespace orv {
namespace {
std::uint32_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::seedWith(std::uint32_t seed) {
    std::uint64_t x = seed;
    // splitmix moves x on by reference, so each word gets its own value and seed 0 does not leave
    // an all-zero state, which next() could never get out of.
    for (auto& s : s_) s = splitmix(x);
}

// xoshiro128**: small, fast and of good quality; the sequence is the same on every machine.
std::uint32_t Random::next() {
    std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

// For 3 and 7 the span is 4, and a draw of 0x80000000 gives 3 + 2 = 5. An empty range returns lo
// without drawing, so the sequence does not move.
int Random::rangeInt(int lo, int hi) {
    if (hi <= lo) return lo;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return lo + static_cast<int>((static_cast<std::uint64_t>(next()) * span) >> 32);
}

// The upper 24 bits fit a float exactly; dividing by 2^24 - 1 lets 1 itself come out.
float Random::unit() { return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::rangeFloat(float lo, float hi) { return lo + (hi - lo) * unit(); }

void Random::initState(std::uint32_t seed) {
    World::current().random().seedWith(seed);
    World::current().presentationRandom().seedWith(presentationSeed(seed));
}
int Random::range(int lo, int hi) { return World::current().random().rangeInt(lo, hi); }
float Random::range(float lo, float hi) { return World::current().random().rangeFloat(lo, hi); }
float Random::value() { return World::current().random().unit(); }
int Random::presentationRange(int lo, int hi) { return World::current().presentationRandom().rangeInt(lo, hi); }
float Random::presentationRange(float lo, float hi) { return World::current().presentationRandom().rangeFloat(lo, hi); }

}  // namespace orv
