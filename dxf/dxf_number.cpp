#include "dxf/dxf_number.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace zelkova::detail {

bool parseSignedDxfInteger(std::string_view text, std::int32_t& result)
{
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) {
        return false;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned {'0'};
        if (digit > 9) {
            return false;
        }
        value = value * 10 + digit;
        if (value > std::int64_t {1} << 31) {
            return false;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX) {
        return false;
    }
    result = static_cast<std::int32_t>(value);
    return true;
}

namespace {

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Uint128;

// The most digits after the point that the table of powers below covers.
constexpr int MaxFractionDigits = 27; // 5^27 still fits in 63 bits

// 5^-k as a 128-bit mantissa m and exponent: 5^-k = (m + d) * 2^-(127 + shift), 0 <= d < 1,
// with the top bit of m set.
struct InversePowerOfFive {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    int shift = 0;
};

constexpr InversePowerOfFive inversePowerOfFive(int k)
{
    std::uint64_t divisor = 1;
    for (int i = 0; i < k; ++i) {
        divisor *= 5;
    }
    int shift = 0; // the least shift with 2^shift >= 5^k
    while ((std::uint64_t {1} << shift) < divisor) {
        ++shift;
    }
    // Binary long division of 2^(127 + shift) by 5^k; the quotient has exactly 128 bits.
    Uint128 quotient = 0;
    std::uint64_t remainder = 0;
    for (int bit = 127 + shift; bit >= 0; --bit) {
        remainder = remainder * 2 + (bit == 127 + shift ? 1 : 0);
        quotient <<= 1;
        if (remainder >= divisor) {
            remainder -= divisor;
            quotient |= 1;
        }
    }
    return {static_cast<std::uint64_t>(quotient >> 64), static_cast<std::uint64_t>(quotient), shift};
}

constexpr auto InversePowersOfFive = [] {
    std::array<InversePowerOfFive, MaxFractionDigits + 1> table {};
    for (int k = 0; k <= MaxFractionDigits; ++k) {
        table[static_cast<std::size_t>(k)] = inversePowerOfFive(k);
    }
    return table;
}();

// Whether the eight bytes are all decimal digits.
constexpr bool eightDigits(std::uint64_t word)
{
    return (((word + 0x4646464646464646u) | (word - 0x3030303030303030u)) & 0x8080808080808080u) == 0;
}

// The value of eight decimal digits read as a little-endian word.
constexpr std::uint64_t eightDigitValue(std::uint64_t word)
{
    constexpr std::uint64_t Mask = 0x000000FF000000FFu;
    constexpr std::uint64_t Multiplier1 = 100 + (1000000ULL << 32);
    constexpr std::uint64_t Multiplier2 = 1 + (10000ULL << 32);
    word -= 0x3030303030303030u;
    word = (word * 10) + (word >> 8); // pairs of digits
    return (((word & Mask) * Multiplier1) + (((word >> 16) & Mask) * Multiplier2)) >> 32;
}

// Adds the digits from s on to value, eight at a time where it can; returns the first byte that
// is not a digit, or end.
const char* readDigits(const char* s, const char* end, std::uint64_t& value)
{
    if constexpr (std::endian::native == std::endian::little) {
        while (end - s >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, s, sizeof word);
            if (!eightDigits(word)) {
                break;
            }
            value = value * 100000000 + eightDigitValue(word);
            s += 8;
        }
    }
    for (; s != end; ++s) {
        const unsigned digit = static_cast<unsigned char>(*s) - unsigned {'0'};
        if (digit > 9) {
            break;
        }
        value = value * 10 + digit;
    }
    return s;
}

// The position of the first '.' in eight bytes read as a little-endian word, or 8. The lowest
// flagged byte is always a true one: a borrow only runs upwards from a true one.
int pointIn(std::uint64_t word)
{
    const std::uint64_t x = word ^ 0x2E2E2E2E2E2E2E2Eu;
    const std::uint64_t found = (x - 0x0101010101010101u) & ~x & 0x8080808080808080u;
    return found != 0 ? std::countr_zero(found) >> 3 : 8;
}

// The word with its byte at position (below 8) taken out, the bytes above moving down one and
// next filling the top byte.
std::uint64_t withoutByte(std::uint64_t word, int position, std::uint64_t next)
{
    const std::uint64_t below = (std::uint64_t {1} << (8 * position)) - 1;
    return (word & below) | ((word >> 8) & ~below) | (next << 56);
}

// A decimal as a 64-bit mantissa and the number of digits after its point.
struct Decimal {
    std::uint64_t mantissa = 0;
    int fractionDigits = 0;
};

// The usual form of a coordinate: 16 to 20 digits and a point among the first 16 bytes, with the
// sign taken off, read eight digits at a time without a branch per digit. False for any other
// text.
bool readCoordinateForm(const char* p, const char* last, Decimal& decimal)
{
    if constexpr (std::endian::native != std::endian::little) {
        return false;
    }
    const auto size = last - p;
    if (size < 16 || size > 20) {
        return false;
    }
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, p, 8);
    std::memcpy(&second, p + 8, 8);
    // The byte after the sixteenth, or a zero digit after the last one: "123.456" and
    // "123.4560" are the same number.
    const std::uint64_t next = size > 16 ? static_cast<unsigned char>(p[16]) : std::uint64_t {'0'};
    int point = pointIn(first);
    if (point < 8) {
        first = withoutByte(first, point, second & 0xFF);
        second = withoutByte(second, 0, next);
    } else {
        point = pointIn(second);
        if (point == 8) {
            return false;
        }
        second = withoutByte(second, point, next);
        point += 8;
    }
    if (!eightDigits(first) || !eightDigits(second)) {
        return false;
    }
    std::uint64_t mantissa = eightDigitValue(first) * 100000000 + eightDigitValue(second);
    for (const char* s = p + 17; s < last; ++s) {
        const unsigned digit = static_cast<unsigned char>(*s) - unsigned {'0'};
        if (digit > 9) {
            return false;
        }
        mantissa = mantissa * 10 + digit;
    }
    decimal = {mantissa, static_cast<int>(size) - 1 - point + (size == 16 ? 1 : 0)};
    return true;
}

// Any plain decimal of at most 19 significant digits, sign taken off; leading zeros count for
// nothing. False for any other text.
bool readPlainForm(const char* p, const char* last, Decimal& decimal)
{
    const char* const digits = p;
    while (p != last && *p == '0') {
        ++p;
    }
    std::uint64_t mantissa = 0;
    const char* const whole = p;
    p = readDigits(p, last, mantissa);
    int significant = static_cast<int>(p - whole);
    int k = 0;
    if (p != last && *p == '.') {
        const char* const fraction = ++p;
        if (significant == 0) {
            while (p != last && *p == '0') {
                ++p; // zeros after the point of a number below 1 are not significant either
            }
        }
        const char* const fractionDigits = p;
        p = readDigits(p, last, mantissa);
        significant += static_cast<int>(p - fractionDigits);
        k = static_cast<int>(p - fraction);
    }
    // Anything else after the digits (an exponent, a second point) is refused, as are more digits
    // than 64 bits hold (the mantissa above has then wrapped round).
    if (p != last || p == digits || (p - digits == 1 && *digits == '.') || significant > 19
        || k > MaxFractionDigits) {
        return false;
    }
    decimal = {mantissa, k};
    return true;
}
#endif

} // namespace

bool parsePlainDecimal(const char* first, const char* last, double& value)
{
#if defined(__SIZEOF_INT128__)
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (p != last && (*p == '-' || *p == '+')) {
        ++p;
    }
    Decimal decimal;
    if (!readCoordinateForm(p, last, decimal) && !readPlainForm(p, last, decimal)) {
        return false;
    }
    if (decimal.mantissa == 0) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    // mantissa * 10^-k = mantissa * 5^-k * 2^-k. With the mantissa shifted to fill 64 bits and
    // multiplied by the 128-bit 5^-k, the top 128 bits of the product lie below the true value by
    // less than 2 in their last place, as the table's mantissa lies below 5^-k by less than 1.
    const InversePowerOfFive& power = InversePowersOfFive[static_cast<std::size_t>(decimal.fractionDigits)];
    const int normalisation = std::countl_zero(decimal.mantissa);
    const std::uint64_t normalised = decimal.mantissa << normalisation;
    const Uint128 high = static_cast<Uint128>(normalised) * power.high;
    const Uint128 low = static_cast<Uint128>(normalised) * power.low;
    const Uint128 product = high + (low >> 64); // at least 2^126
    const auto top = static_cast<std::uint64_t>(product >> 64);
    const auto bottom = static_cast<std::uint64_t>(product);
    // 53 bits are kept of the 127 or 128 that the product has; the rest are the 10 or 11 low bits
    // of top, then bottom.
    const int extra = static_cast<int>(top >> 63);
    std::uint64_t significand = top >> (10 + extra);
    const std::uint64_t restHigh = top & ((std::uint64_t {1024} << extra) - 1);
    const std::uint64_t halfHigh = std::uint64_t {512} << extra;
    // The true rest lies in [rest, rest + 2): halfway may lie in it only when the rest is half
    // or one below.
    if ((restHigh == halfHigh && bottom == 0) || (restHigh + 1 == halfHigh && bottom == ~std::uint64_t {0})) {
        return false;
    }
    int exponent = 74 + extra + 64 - 127 - power.shift - normalisation
        - decimal.fractionDigits; // of the last bit kept
    if (restHigh >= halfHigh) {
        ++significand;
        if (significand == std::uint64_t {1} << 53) {
            significand >>= 1;
            ++exponent;
        }
    }
    const int biased = exponent + 52 + 1023;
    if (biased < 1 || biased > 2046) {
        return false; // out of the normal range; cannot happen with the digits allowed above
    }
    const std::uint64_t bits = (negative ? std::uint64_t {1} << 63 : 0)
        | static_cast<std::uint64_t>(biased) << 52 | (significand & ((std::uint64_t {1} << 52) - 1));
    value = std::bit_cast<double>(bits);
    return true;
#else
    (void)first;
    (void)last;
    (void)value;
    return false;
#endif
}

} // namespace zelkova::detail
