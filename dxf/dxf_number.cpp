#include "dxf/dxf_number.h"

#include <charconv>
#include <cmath>

namespace zelkova {

std::optional<std::int32_t> parseDxfInteger(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    if (text.size() - i <= 9) {
        // Group codes and most values: nine digits cannot overflow.
        std::int32_t small = 0;
        for (; i < text.size(); ++i) {
            const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned {'0'};
            if (digit > 9) {
                return std::nullopt;
            }
            small = small * 10 + static_cast<std::int32_t>(digit);
        }
        return negative ? -small : small;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned {'0'};
        if (digit > 9) {
            return std::nullopt;
        }
        value = value * 10 + digit;
        if (value > std::int64_t {1} << 31) {
            return std::nullopt;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<double> parseDxfReal(std::string_view text)
{
    const char* first = text.data();
    const char* const last = text.data() + text.size();
    // from_chars takes no plus sign; a second sign after it is still refused below.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+') {
        ++first;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc {} || end != last || first == last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace zelkova
