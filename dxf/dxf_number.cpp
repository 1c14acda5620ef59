#include "dxf/dxf_number.h"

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

} // namespace zelkova::detail
