#pragma once

#include <cstdint>

namespace zelkova {

// The cosmetic pen styles the drawing code produces (a dash style is never produced). One byte:
// every segment of a drawing holds one.
enum class PenStyle : std::uint8_t {
    Solid, ///< continuous line
    Dot, ///< dotted
    DashDot, ///< dash and dot
    DashDotDot, ///< dash and two dots
};

} // namespace zelkova
