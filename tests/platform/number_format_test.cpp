// The screens' number formats: one table per pattern, with the values the wallet, the splash and the
// countdown actually print and the corners where a hand-written format usually goes wrong.
#include <gtest/gtest.h>

#include <limits>

#include "platform/number_format.h"

namespace orv {
namespace {

struct GroupedCase {
    double value;
    int decimals;
    const char* text;
};

TEST(NumberFormat, GroupedWithFixedDecimals) {
    const GroupedCase cases[] = {
        {1234 / 1e11, 11, "0.00000001234"},
        {999 / 1e11, 11, "0.00000000999"},
        {0, 11, "0.00000000000"},
        {-3000 / 1e11, 11, "-0.00000003000"},
        {2147483647 / 1e11, 11, "0.02147483647"},
        {1234567.891, 2, "1,234,567.89"},
        {-1234567.0, 0, "-1,234,567"},
        {999999.999, 2, "1,000,000.00"},  // the carry reaches a new group
        {100, 1, "100.0"},
        {0.125, 2, "0.13"},  // an exact half rounds away from zero
        {-0.125, 2, "-0.13"},
        {9.5, 0, "10"},
        {2.675, 2, "2.67"},  // just below the half in binary
    };
    for (const auto& c : cases) EXPECT_EQ(formatGrouped(c.value, c.decimals), c.text) << c.value;
}

TEST(NumberFormat, GroupedUsesTheCultureSeparators) {
    EXPECT_EQ(formatGrouped(1234567.5, 1, {',', '.'}), "1.234.567,5");
    EXPECT_EQ(formatGrouped(1234 / 1e11, 11, {',', ' '}), "0,00000001234");
}

TEST(NumberFormat, General) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1, "1"},
        {1.5, "1.5"},
        {1.234, "1.234"},
        {999, "999"},
        {-3000, "-3000"},
        {0, "0"},
        {2147483.647, "2147483.647"},
        {0.1, "0.1"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {123456789012345678.0, "1.2345678901234568E+17"},
        {12345678901234567.0, "12345678901234568"},  // as many integer digits as shortest digits
    };
    for (const auto& c : cases) EXPECT_EQ(formatGeneral(c.value), c.text) << c.text;
    EXPECT_EQ(formatGeneral(1.5, {',', '.'}), "1,5");
    EXPECT_EQ(formatGeneral(1.234e-8f), "1.234E-08") << "a float keeps its own shortest digits";
    EXPECT_EQ(formatGeneral(0.1f), "0.1");
    EXPECT_EQ(formatGeneral(12345678.f), "12345678");
    EXPECT_EQ(formatGeneral(1e7f), "1E+07");
}

TEST(NumberFormat, HashesRoundHalvesAwayAndDropZero) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, ""},      {0.4, ""},     {0.49, ""},   {0.5, "1"},   {1.5, "2"},           {2.5, "3"},
        {49.5, "50"}, {99.6, "100"}, {100, "100"}, {150, "150"}, {1234567, "1234567"}, {-2.5, "-3"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatHashes(c.value), c.text) << c.value;
}

TEST(NumberFormat, ZeroPadded) {
    struct Case {
        long long value;
        int width;
        const char* text;
    };
    const Case cases[] = {
        {0, 2, "00"},    {1, 2, "01"},      {59, 2, "59"},
        {120, 2, "120"}, {-1, 2, "-01"},    {7, 3, "007"},
        {42, 3, "042"},  {1000, 3, "1000"}, {std::numeric_limits<long long>::min(), 2, "-9223372036854775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatZeroPadded(c.value, c.width), c.text) << c.value;
}

}  // namespace
}  // namespace orv
