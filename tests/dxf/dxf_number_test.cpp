#include <optional>

#include <gtest/gtest.h>

#include "dxf/dxf_number.h"

namespace zelkova {
namespace {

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

} // namespace
} // namespace zelkova
