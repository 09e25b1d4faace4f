// The browser build writes numbers in scientific form through fmt where its standard library
// cannot: the same characters as std::to_chars, for hand-picked values and many random ones.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/char_conv.h"

namespace orv {
namespace {

// The reference text. Without a precision, to_chars writes the fewest digits that read back as the
// same value; the longest double takes 24 characters, so 64 are plenty.
template <class Real>
std::string standard(Real value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return std::string(buffer, end);
}

TEST(ShortestScientific, WritesWhatToCharsWrites) {
    for (double v : {1.0, -1.0, 0.1, 100.0, 1e21, 123456789.0, 2.5e-300, 1.0 / 3, 5e-324,
                     std::numeric_limits<double>::max(), 0.30000000000000004})
        EXPECT_EQ(shortestScientific(v), standard(v)) << v;
    // Floats need a run of their own: 0.1f is 1e-01 as a float, but widened to a double it would
    // need many more digits.
    for (float v : {1.0f, 0.1f, 1e10f, 3.4028235e38f, 1e-45f, 16777216.0f, 0.3f})
        EXPECT_EQ(shortestScientific(v), standard(v)) << v;
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bits taken as a number reach the whole range of exponents, which a uniform draw
        // would hardly do. The fixed seed repeats the same values on each run.
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        float f;
        const auto low = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &low, sizeof f);
        if (std::isfinite(d) && d != 0) ASSERT_EQ(shortestScientific(d), standard(d));
        if (std::isfinite(f) && f != 0) ASSERT_EQ(shortestScientific(f), standard(f));
    }
}

TEST(ToCharsScientific, SaysWhenTheBufferIsTooSmall) {
    char small[4];
    // The value needs the 11 characters of 1.23456e-01.
    EXPECT_EQ(toCharsScientific(small, small + sizeof small, 0.123456).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace orv
