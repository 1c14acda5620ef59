#pragma once

namespace zelkova {

// The cosmetic pen styles the drawing code produces (a dash style is never produced).
enum class PenStyle {
    Solid, ///< continuous line
    Dot, ///< dotted
    DashDot, ///< dash and dot
    DashDotDot, ///< dash and two dots
};

} // namespace zelkova
