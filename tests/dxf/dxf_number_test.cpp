/*
 * Checks the DXF number parsers. Integers take an optional sign and decimal digits within 32 bits,
 * lowSixteenBits reads the low 16 bits as a signed value, and reals take a point-decimal form and
 * must be finite. The long test compares parseDxfReal bit for bit against std::from_chars with a
 * leading plus allowed. Its inputs are fixed hard cases, random doubles printed in several
 * formats, random digit strings, and decimals at or beside halfway points between doubles.
 */
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dxf/dxf_number.h"

namespace zelkova {
namespace {

// Turns the out-parameter form into an optional, so one EXPECT_EQ checks both the failure flag and
// the value.
std::optional<std::int32_t> integerOf(std::string_view text)
{
    std::int32_t value = 0;
    return parseDxfInteger(text, value) ? std::optional(value) : std::nullopt;
}

std::optional<double> realOf(std::string_view text)
{
    double value = 0.0;
    return parseDxfReal(text, value) ? std::optional(value) : std::nullopt;
}

TEST(ParseDxfInteger, AcceptsAnOptionalSignAndDecimalDigitsIn32Bits)
{
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> value;
    };
    // 2147483648 is one past the largest int32 and is refused rather than wrapped; leading zeros
    // are accepted, while a point, an inner space or a hex marker fails.
    const Case cases[] = {
        {"0", 0},
        {"7", 7},
        {"62", 62},
        {"330", 330},
        {"1071", 1071},
        {"007", 7},
        {"+5", 5},
        {"-5", -5},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"x", std::nullopt},
        {"1x", std::nullopt},
        {"1 2", std::nullopt},
        {"1.0", std::nullopt},
        {"$1A", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(integerOf(c.text), c.value);
    }
    // 70000 is 65536 + 4464, so its low 16 bits give 4464; 65535 has all 16 bits set and reads
    // back as -1.
    EXPECT_EQ(lowSixteenBits(70000), 4464);
    EXPECT_EQ(lowSixteenBits(-1), -1);
    EXPECT_EQ(lowSixteenBits(65535), -1);
}

TEST(ParseDxfReal, TakesAPointWhateverTheLocaleAndOnlyFiniteNumbers)
{
    struct Case {
        std::string_view text;
        std::optional<double> value;
    };
    // A comma is refused whatever the locale, as are nan, infinity and 1e999, which overflows.
    // 9007199254740993 is 2^53 + 1, which no double holds, so it rounds to 2^53.
    const Case cases[] = {
        {"0.0", 0.0},
        {"92188.62613568311", 92188.62613568311},
        {"-1.5", -1.5},
        {"+1.5", 1.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e+20", 1e20},
        {"1E-3", 1e-3},
        {"1,5", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"1e999", std::nullopt},
        {"0x10", std::nullopt},
        {"+-1", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"1.5x", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"-.25", -0.25},
        {"0.1", 0.1},
        {"123456789012345.6", 123456789012345.6},
        {"0.30000000000000004", 0.30000000000000004},
        {"9007199254740993", 9007199254740992.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(realOf(c.text), c.value);
    }
}

// What the reader made of a real before it had a path of its own for long decimals: from_chars,
// with a leading plus sign allowed and only finite values taken.
std::optional<double> realByFromChars(std::string_view text)
{
    const char* first = text.data();
    const char* const last = first + text.size();
    // from_chars refuses a leading plus, so one is stripped when something other than another sign
    // follows; "+-1" and "++1" still fail.
    if (last - first > 1 && *first == '+' && first[1] != '-' && first[1] != '+') {
        ++first;
    }
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    // from_chars itself accepts inf and nan, so isfinite is what refuses them, matching the table
    // above.
    if (error != std::errc {} || end != last || first == last || !std::isfinite(parsed)) {
        return std::nullopt;
    }
    return parsed;
}

// Compares bits, so that -0.0 and 0.0 differ and a value off by one unit in the last place shows.
void expectSameAsFromChars(const std::string& text)
{
    const std::optional<double> expected = realByFromChars(text);
    const std::optional<double> actual = realOf(text);
    ASSERT_EQ(actual.has_value(), expected.has_value()) << text;
    if (expected) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*actual), std::bit_cast<std::uint64_t>(*expected)) << text;
    }
}

TEST(ParseDxfReal, LongDecimalsRoundExactlyAsFromChars)
{
    // 4503599627370496.5 is 2^52 + 0.5. Doubles there lie 1 apart, so it sits halfway between 2^52
    // and 2^52 + 1 and goes to the even 2^52, while 4503599627370497.5 goes up to
    // 4503599627370498. The malformed forms must fail in both parsers.
    const char* const forms[] = {
        "0.000000000000000000000000001", // 27 digits after the point
        "0.0000000000000000000000000001", // 28
        "1234567890123456789", // 19 significant digits
        "12345678901234567890", // 20
        "-12345678901234567.89",
        "00000000000000000000001.5", // leading zeros do not count
        "-0.00000000000000000",
        "+0.00000000000000000",
        "18446744073709551615",
        "9999999999999999999",
        "9999999999999999999.",
        ".9999999999999999999",
        "+.1234567890123456789",
        "1.7976931348623157e308",
        "2.2250738585072014e-308",
        "4.9406564584124654e-324",
        "12345678901234567e-5",
        "1234567890123456.7x",
        "1234567890123456..7",
        "+-12345678901234567",
        "-+12345678901234567",
        "--12345678901234567",
        "1234567890123456 7",
        "1234567890123456,7",
        "0x12345678901234567",
        "4503599627370496.5", // exactly halfway between two doubles: to the even one
        "4503599627370497.5",
        "4503599627370496.49999999999999",
        "9007199254740993",
        "9007199254740995",
        "2251799813685248.25",
        "2251799813685248.75",
        "1125899906842624.125",
        "1125899906842624.375",
    };
    for (const char* form : forms) {
        expectSameAsFromChars(form);
    }

    // A fixed seed gives the same inputs on every run, so a failure can be replayed.
    std::mt19937_64 random(20261213);
    std::uniform_int_distribution<int> exponents(-30, 30);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    char buffer[64];
    auto randomDouble = [&] {
        // Magnitudes from 10^-30 to 10^30, with either sign.
        return unit(random) * std::pow(10.0, exponents(random));
    };
    for (int i = 0; i < 100000; ++i) {
        const double d = randomDouble();
        // The shortest round-trip form, as most DXF writers give it, and forms around it.
        const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed);
        expectSameAsFromChars(std::string(buffer, shortest.ptr));
        // %.17g always round-trips a double, %.16g may not, %.19g prints digits beyond what the
        // double needs, and the fixed forms cut the fraction at 15 or 10 places.
        for (const char* format : {"%.17g", "%.16g", "%.19g", "%.15f", "%.10f"}) {
            std::snprintf(buffer, sizeof buffer, format, d);
            expectSameAsFromChars(buffer);
        }
    }

    // Random digit strings: up to 21 significant digits, the point anywhere, leading zeros.
    std::uniform_int_distribution<int> digitCounts(1, 21);
    std::uniform_int_distribution<int> digits(0, 9);
    std::uniform_int_distribution<int> coin(0, 3);
    for (int i = 0; i < 200000; ++i) {
        const bool negative = coin(random) == 0;
        // About a quarter of the strings get up to 21 leading zeros, which must not count as
        // significant digits.
        const int leadingZeros = coin(random) == 0 ? digitCounts(random) : 0;
        const int count = digitCounts(random);
        std::uniform_int_distribution<int> points(0, leadingZeros + count);
        // In about a quarter of cases point is -1 and no point is written; a value equal to the
        // digit count puts the point last, as in "123.".
        const int point = coin(random) != 0 ? points(random) : -1;
        char text[64];
        int length = 0;
        if (negative) {
            text[length++] = '-';
        }
        for (int d = 0; d < leadingZeros + count; ++d) {
            if (d == point) {
                text[length++] = '.';
            }
            text[length++] = static_cast<char>(d < leadingZeros ? '0' : '0' + digits(random));
        }
        if (point == leadingZeros + count) {
            text[length++] = '.';
        }
        expectSameAsFromChars(std::string(text, static_cast<std::size_t>(length)));
    }

    // Exact halfway points between neighbouring doubles and the decimals next to them: odd
    // integers between 2^53 and 2^54, and the quarters and eighths of the two binades below.
    std::uniform_int_distribution<std::uint64_t> wholes(std::uint64_t {1} << 50, std::uint64_t {1} << 52);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t n = wholes(random);
        // The .3750000001 and .3749 forms lie just either side of a halfway point, so the result
        // depends on digits far past the point.
        const std::string candidates[] = {
            std::to_string((std::uint64_t {1} << 53) + 2 * n + 1),
            std::to_string(n + (std::uint64_t {1} << 51)) + ".25",
            std::to_string(n + (std::uint64_t {1} << 51)) + ".75",
            std::to_string(n / 2 + (std::uint64_t {1} << 50)) + ".125",
            std::to_string(n / 2 + (std::uint64_t {1} << 50)) + ".375",
            std::to_string(n / 2 + (std::uint64_t {1} << 50)) + ".3750000001",
            std::to_string(n / 2 + (std::uint64_t {1} << 50)) + ".3749",
        };
        for (const std::string& text : candidates) {
            expectSameAsFromChars(text);
        }
    }
}

} // namespace
} // namespace zelkova
