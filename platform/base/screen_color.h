#pragma once

#include <cstdint>

namespace zelkova {

// A screen colour as the Windows platform stores it: 24-bit RGB with red in the lowest byte
// (0x00BBGGRR). Kept in this layout because drawing code compares and stores these values.
using ScreenColor = std::uint32_t;

constexpr ScreenColor makeScreenColor(int red, int green, int blue)
{
    return static_cast<ScreenColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

constexpr int redOf(ScreenColor c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(ScreenColor c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blueOf(ScreenColor c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

namespace colors {
constexpr ScreenColor Black = makeScreenColor(0, 0, 0);
constexpr ScreenColor White = makeScreenColor(255, 255, 255);
constexpr ScreenColor Red = makeScreenColor(255, 0, 0);
constexpr ScreenColor Yellow = makeScreenColor(255, 255, 0);
constexpr ScreenColor Lime = makeScreenColor(0, 255, 0);
constexpr ScreenColor Aqua = makeScreenColor(0, 255, 255);
constexpr ScreenColor Blue = makeScreenColor(0, 0, 255);
constexpr ScreenColor Fuchsia = makeScreenColor(255, 0, 255);
} // namespace colors

} // namespace zelkova
