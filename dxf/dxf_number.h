#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The number forms of ASCII DXF: integers with an optional sign and decimal digits, reals with
// "." as the decimal separator whatever the user's locale (DXF files are written that way).
namespace zelkova {

// The integer value of the text, or nothing when it is not an optional sign followed by decimal
// digits, or does not fit in 32 bits.
std::optional<std::int32_t> parseDxfInteger(std::string_view text);

// The real value of the text, or nothing when it is not a finite decimal number ("nan", "inf"
// and values beyond the double range are not numbers here).
std::optional<double> parseDxfReal(std::string_view text);

// The low 16 bits of an integer, as the 16-bit fields of the drawing keep it.
constexpr std::int16_t lowSixteenBits(std::int32_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

} // namespace zelkova
