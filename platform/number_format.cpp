/*
 * Numbers become text in two ways. The grouped format expands a double to its exact decimals,
 * rounds that text by hand and then inserts separators; the general format takes the shortest
 * round-trip digits in scientific form and lays them out again as plain or exponent notation. Both
 * work on characters after the first conversion, so no further arithmetic can disturb the digits.
 * The remaining formats round or pad whole numbers.
 */
#include "platform/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

#include "platform/char_conv.h"

namespace orv {
namespace {

// Expects bare digits, without sign or point. A separator goes in wherever the digits still to
// come are a multiple of three: "1234567" gets one before the 2 and one before the 5.
std::string groupDigits(std::string_view digits, char separator) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// "2.34" one unit of its last digit further from zero: "2.35"; the sign stays.
std::string roundedUp(std::string text) {
    std::size_t first = text.front() == '-' ? 1 : 0;
    for (std::size_t i = text.size(); i-- > first;) {
        if (text[i] == '.') continue;
        if (text[i] != '9') {
            ++text[i];
            return text;
        }
        text[i] = '0';
    }
    // Every digit was a 9 and is now 0, so the number grows by one digit: "-9.99" became "-0.00"
    // and ends as "-10.00".
    text.insert(first, 1, '1');
    return text;
}

}  // namespace

std::string formatGrouped(double value, int decimals, NumberCulture culture) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Every double's decimal expansion ends within 1074 decimals: this text is the exact value,
    // rounded here with halves away from zero (fmt alone would round them to even).
    std::string fixed = fmt::format("{:.1075f}", value);
    // The index of the first digit dropped. For 0.125 with 2 decimals it is 4, where the 5 stands,
    // so "0.12" is rounded up to "0.13". Negative `decimals` count as 0.
    const std::size_t cut = fixed.find('.') + 1 + static_cast<std::size_t>(std::max(decimals, 0));
    const bool up = fixed[cut] >= '5';
    fixed.resize(cut);
    // With no decimals the cut leaves "2." for 2.5; the point goes before rounding gives "3".
    if (fixed.back() == '.') fixed.pop_back();
    if (up) fixed = roundedUp(fixed);
    bool negative = !fixed.empty() && fixed.front() == '-';
    std::string_view body(fixed);
    if (negative) body.remove_prefix(1);
    std::size_t point = body.find('.');
    std::string out = negative ? "-" : "";
    out += groupDigits(body.substr(0, point), culture.groupSeparator);
    if (point != std::string_view::npos) {
        out += culture.decimalSeparator;
        out += body.substr(point + 1);
    }
    return out;
}

namespace {

// Lays out the shortest round-trip digits of a finite, non-zero value, given as "d.ddde±x".
// Plain notation holds up to `plainDigits` integer digits (15 for a double, 7 for a float), more
// when the shortest digits are more; beyond that, and below 1E-04, the exponent is written.
std::string generalFromScientific(std::string_view sci, std::size_t plainDigits, NumberCulture culture) {
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    // atoi reads the sign and leading zeros of "+05" or "-07", but needs terminated text, hence
    // the copy.
    int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

    std::string out = negative ? "-" : "";
    // For a double, 1E+14 has 15 integer digits and stays plain, while 1E+15 has 16 and takes the
    // exponent. 1234567890123456 also has 16, but all are its own digits, so it stays plain.
    if (exponent < -4 ||
        (exponent >= 0 && static_cast<std::size_t>(exponent) + 1 > std::max(digits.size(), plainDigits))) {
        out += digits.front();
        if (digits.size() > 1) {
            out += culture.decimalSeparator;
            out += digits.substr(1);
        }
        out += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out;
    }
    if (exponent < 0) {
        out += '0';
        out += culture.decimalSeparator;
        // The point moves left past the first digit: "1.2e-04" gets three zeros and becomes
        // "0.00012".
        out += std::string(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    // Too few digits to reach the point are filled with zeros: "1.5e+03" gives "1500". Otherwise
    // the point falls inside them: "1.25e+01" gives "12.5".
    if (digits.size() <= whole) {
        out += digits + std::string(whole - digits.size(), '0');
    } else {
        out += digits.substr(0, whole);
        out += culture.decimalSeparator;
        out += digits.substr(whole);
    }
    return out;
}

template <class F>
std::string general(F value, std::size_t plainDigits, NumberCulture culture) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Zero is answered here because the layout below expects a non-zero value; signbit is needed
    // as -0 compares equal to 0.
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buffer[64];
    auto [end, ec] = toCharsScientific(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "?";
    return generalFromScientific(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), plainDigits,
                                 culture);
}

}  // namespace

std::string formatGeneral(double value, NumberCulture culture) { return general(value, 15, culture); }

std::string formatGeneral(float value, NumberCulture culture) { return general(value, 7, culture); }

std::string formatHashes(double value) {
    if (!std::isfinite(value)) return formatGeneral(value);
    double rounded = std::round(value);
    // Also true for -0, so -0.4 gives the empty text too.
    if (rounded == 0) return "";
    return fmt::format("{:.0f}", rounded);
}

std::string formatZeroPadded(long long value, int width) {
    // Negated as unsigned, because the smallest long long has no positive counterpart. The width
    // counts digits without the sign: -5 at width 2 is "-05".
    if (value < 0) return fmt::format("-{:0{}}", -static_cast<unsigned long long>(value), width);
    return fmt::format("{:0{}}", value, width);
}

}  // namespace orv
