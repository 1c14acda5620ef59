#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

// The number forms of ASCII DXF: integers with an optional sign and decimal digits, reals with
// "." as the decimal separator whatever the user's locale (DXF files are written that way).
// Inline because the reader calls them for nearly every line.
namespace zelkova {

namespace detail {
std::optional<std::int32_t> parseSignedDxfInteger(std::string_view text);
} // namespace detail

// The integer value of the text, or nothing when it is not an optional sign followed by decimal
// digits, or does not fit in 32 bits.
inline std::optional<std::int32_t> parseDxfInteger(std::string_view text)
{
    // Group codes: one to three digits without a sign.
    const char* const p = text.data();
    switch (text.size()) {
    case 1: {
        const unsigned d0 = static_cast<unsigned char>(p[0]) - unsigned {'0'};
        if (d0 <= 9) {
            return static_cast<std::int32_t>(d0);
        }
        break;
    }
    case 2: {
        const unsigned d0 = static_cast<unsigned char>(p[0]) - unsigned {'0'};
        const unsigned d1 = static_cast<unsigned char>(p[1]) - unsigned {'0'};
        if (d0 <= 9 && d1 <= 9) {
            return static_cast<std::int32_t>(d0 * 10 + d1);
        }
        break;
    }
    case 3: {
        const unsigned d0 = static_cast<unsigned char>(p[0]) - unsigned {'0'};
        const unsigned d1 = static_cast<unsigned char>(p[1]) - unsigned {'0'};
        const unsigned d2 = static_cast<unsigned char>(p[2]) - unsigned {'0'};
        if (d0 <= 9 && d1 <= 9 && d2 <= 9) {
            return static_cast<std::int32_t>(d0 * 100 + d1 * 10 + d2);
        }
        break;
    }
    default:
        break;
    }
    return detail::parseSignedDxfInteger(text);
}

// The real value of the text, or nothing when it is not a finite decimal number ("nan", "inf"
// and values beyond the double range are not numbers here).
inline std::optional<double> parseDxfReal(std::string_view text)
{
    const char* first = text.data();
    const char* const last = text.data() + text.size();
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
            const double value = static_cast<double>(mantissa) / PowersOfTen[fraction < 0 ? 0 : fraction];
            return negative ? -value : value;
        }
    }
    // from_chars takes no plus sign; a second sign after it is still refused.
    if (last - first > 1 && *first == '+' && first[1] != '-' && first[1] != '+') {
        ++first;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc {} || end != last || first == last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The low 16 bits of an integer, as the 16-bit fields of the drawing keep it.
constexpr std::int16_t lowSixteenBits(std::int32_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

} // namespace zelkova
