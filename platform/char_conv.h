// Reading and writing floating-point numbers with the interface of std::from_chars and
// std::to_chars, also where the standard library has only their integer forms (the browser
// build's libc++): reading through fast_float there, writing through fmt.
#pragma once

#include <charconv>
#include <system_error>
#include <type_traits>

#if !defined(__cpp_lib_to_chars) && defined(_LIBCPP_VERSION)
#include <fast_float/fast_float.h>
#define ORVANTA_FAST_FLOAT 1
#endif

#include <algorithm>
#include <string>

#include <fmt/format.h>

namespace orv {

// The shortest digits that read back as `value`, in scientific form ("1.25e-03"), as
// std::to_chars writes them with std::chars_format::scientific; through fmt: its shortest form
// gives the number of digits, its scientific form at that precision the same digits.
template <class Real>
requires std::is_floating_point_v<Real> std::string shortestScientific(Real value) {
    std::string shortest = fmt::format("{}", value);
    if (const std::size_t e = shortest.find_first_of("eE"); e != std::string::npos) shortest.resize(e);
    int digits = 0, trailingZeros = 0;
    bool leading = true;
    for (char c : shortest) {
        if (c < '0' || c > '9' || (leading && c == '0')) continue;
        leading = false;
        ++digits;
        trailingZeros = c == '0' ? trailingZeros + 1 : 0;
    }
    return fmt::format("{:.{}e}", value, std::max(digits - trailingZeros, 1) - 1);
}

struct ToCharsResult {
    char* ptr;
    std::errc ec;
};

// std::to_chars(first, last, value, std::chars_format::scientific) for float and double.
template <class Real>
requires std::is_floating_point_v<Real> ToCharsResult toCharsScientific(char* first, char* last, Real value) {
#ifdef ORVANTA_FAST_FLOAT
    const std::string text = shortestScientific(value);
    if (text.size() > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    return {std::copy(text.begin(), text.end(), first), std::errc()};
#else
    const std::to_chars_result r = std::to_chars(first, last, value, std::chars_format::scientific);
    return {r.ptr, r.ec};
#endif
}

struct FromCharsResult {
    const char* ptr;
    std::errc ec;
};

// For float and double.
template <class Real>
requires std::is_floating_point_v<Real> FromCharsResult
fromChars(const char* first, const char* last, Real& value, std::chars_format format = std::chars_format::general) {
#ifdef ORVANTA_FAST_FLOAT
    const fast_float::from_chars_result r =
        fast_float::from_chars(first, last, value, static_cast<fast_float::chars_format>(format));
#else
    const std::from_chars_result r = std::from_chars(first, last, value, format);
#endif
    return {r.ptr, r.ec};
}

}  // namespace orv
