// Rounding without the library call gives what the library gives, at the halves and at the
// floats on either side of them, where a sum done in float would go wrong.
#include "platform/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace orv {
namespace {

TEST(RoundHalfAway, MatchesTheLibraryAtHalvesAndTheirNeighbours) {
    const float cases[] = {0.0f,  -0.0f,       0.5f,         -0.5f,       1.5f,       -1.5f,       2.5f,
                           -2.5f, 0.49999997f, -0.49999997f, 0.50000006f, 1e-30f,     -1e-30f,     1.0f,
                           -1.0f, 0.99999994f, 8388607.5f,   -8388607.5f, 8388608.0f, 16777215.0f, 1e9f,
                           -1e9f, 1999.5f,     -0.7071068f,  0.7071068f};
    for (float v : cases) {
        EXPECT_EQ(mathf::roundHalfAway(v), std::lround(v)) << v;
        EXPECT_EQ(mathf::roundHalfAway(std::nextafter(v, 1e10f)), std::lround(std::nextafter(v, 1e10f))) << v;
        EXPECT_EQ(mathf::roundHalfAway(std::nextafter(v, -1e10f)), std::lround(std::nextafter(v, -1e10f))) << v;
    }
}

TEST(RoundHalfAway, MatchesTheLibraryOnDrawnPositions) {
    // Positions in thousandths, as a board's pieces are compared from frame to frame.
    std::mt19937 draw(7);
    std::uniform_real_distribution<float> position(-20.0f, 20.0f);
    for (int i = 0; i < 100000; ++i) {
        const float v = position(draw) * 1000.0f;
        ASSERT_EQ(mathf::roundHalfAway(v), std::lround(v)) << v;
    }
}

}  // namespace
}  // namespace orv
