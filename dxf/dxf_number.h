#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

// The number forms of ASCII DXF: integers with an optional sign and decimal digits, reals with
// "." as the decimal separator whatever the user's locale (DXF files are written that way).
// Inline because the reader calls them for nearly every line.
namespace zelkova {

namespace detail {
bool parseSignedDxfInteger(std::string_view text, std::int32_t& value);
// The value of a plain decimal (sign, digits, at most one point) of up to 19 significant digits,
// correctly rounded as from_chars rounds it; false for any other text, and for the rare values it
// cannot round with certainty, which from_chars then takes.
bool parsePlainDecimal(const char* first, const char* last, double& value);
} // namespace detail

// These return whether the text is a number and store its value; they take an out parameter
// rather than returning std::optional, which compilers return through memory in a way that
// stalls the processor on every call of this hot path.

// Whether the text is an optional sign followed by decimal digits that fit in 32 bits.
inline bool parseDxfInteger(std::string_view text, std::int32_t& value)
{
    // Group codes: one to three digits without a sign.
    const char* const p = text.data();
    switch (text.size()) {
    case 1: {
        const unsigned d0 = static_cast<unsigned char>(p[0]) - unsigned {'0'};
        if (d0 <= 9) {
            value = static_cast<std::int32_t>(d0);
            return true;
        }
        break;
    }
    case 2: {
        const unsigned d0 = static_cast<unsigned char>(p[0]) - unsigned {'0'};
        const unsigned d1 = static_cast<unsigned char>(p[1]) - unsigned {'0'};
        if (d0 <= 9 && d1 <= 9) {
            value = static_cast<std::int32_t>(d0 * 10 + d1);
            return true;
        }
        break;
    }
    case 3: {
        const unsigned d0 = static_cast<unsigned char>(p[0]) - unsigned {'0'};
        const unsigned d1 = static_cast<unsigned char>(p[1]) - unsigned {'0'};
        const unsigned d2 = static_cast<unsigned char>(p[2]) - unsigned {'0'};
        if (d0 <= 9 && d1 <= 9 && d2 <= 9) {
            value = static_cast<std::int32_t>(d0 * 100 + d1 * 10 + d2);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return detail::parseSignedDxfInteger(text, value);
}

// Whether the text is a finite decimal number ("nan", "inf" and values beyond the double range
// are not numbers here).
inline bool parseDxfReal(std::string_view text, double& value)
{
    const char* first = text.data();
    const char* const last = text.data() + text.size();
    // "0.0", the most common value of all (the z of every point in a plan), compared in one go.
    if (text.size() == 3 && first[0] == '0' && first[1] == '.' && first[2] == '0') {
        value = 0.0;
        return true;
    }
    // Short plain decimals ("0.0", "-12.5"): at most 15 digits and the power of ten are exact
    // doubles, so one division gives the correctly rounded value, the same as from_chars.
    if (text.size() <= 15) {
        const char* p = first;
        const bool negative = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+')) {
            ++p;
        }
        std::uint64_t mantissa = 0;
        bool anyDigit = false;
        int fraction = -1; // digits after the point; -1 before the point
        for (; p != last; ++p) {
            const unsigned digit = static_cast<unsigned char>(*p) - unsigned {'0'};
            if (digit <= 9) {
                mantissa = mantissa * 10 + digit;
                anyDigit = true;
                fraction += fraction >= 0 ? 1 : 0;
            } else if (*p == '.' && fraction < 0) {
                fraction = 0;
            } else {
                break;
            }
        }
        constexpr double PowersOfTen[]
            = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        if (p == last && anyDigit) {
            const double magnitude = static_cast<double>(mantissa) / PowersOfTen[fraction < 0 ? 0 : fraction];
            value = negative ? -magnitude : magnitude;
            return true;
        }
    }
    // The shortest round-trip form of most coordinates has 16 or 17 digits.
    if (detail::parsePlainDecimal(first, last, value)) {
        return true;
    }
    // from_chars takes no plus sign; a second sign after it is still refused.
    if (last - first > 1 && *first == '+' && first[1] != '-' && first[1] != '+') {
        ++first;
    }
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (error != std::errc {} || end != last || first == last || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

// The low 16 bits of an integer, as the 16-bit fields of the drawing keep it.
constexpr std::int16_t lowSixteenBits(std::int32_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

} // namespace zelkova
