// The number formats the screens print: the .NET-style patterns the game's texts are written in
// ("{0:N11}", "###", "{0:00}", "{0:000}" and the general format), with the separators of a culture.
// Pure functions, so that a table of cases can check them without a running world.
#pragma once

#include <string>

namespace orv {

// Decimal and group separators. The invariant culture is the default everywhere.
struct NumberCulture {
    char decimalSeparator = '.';
    char groupSeparator = ',';
};

inline constexpr NumberCulture kInvariantCulture{};

// "{0:Nd}": digits grouped by three, exactly `decimals` decimals, rounded from the exact value.
[[nodiscard]] std::string formatGrouped(double value, int decimals, NumberCulture culture = kInvariantCulture);

// The general format: the shortest text that reads back as the same double, in plain notation
// unless the value is below 1E-04 or has more integer digits than both 15 and its own digits,
// then as "1.5E-07" or "1E+15".
[[nodiscard]] std::string formatGeneral(double value, NumberCulture culture = kInvariantCulture);
// The same for a single-precision value: its own shortest digits ("1.234E-08", not the double's),
// and 7 in place of 15.
[[nodiscard]] std::string formatGeneral(float value, NumberCulture culture = kInvariantCulture);

// "###": rounded to a whole number (halves away from zero), no leading zeros, no separators, and
// the empty text when the value rounds to zero.
[[nodiscard]] std::string formatHashes(double value);

// "{0:00}", "{0:000}": at least `width` digits, zero-padded, a minus sign in front of negatives.
[[nodiscard]] std::string formatZeroPadded(long long value, int width);

}  // namespace orv
