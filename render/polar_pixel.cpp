#include "render/polar_pixel.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "dxf/geometry.h"
#include "platform/base/rounding.h"
#include "render/primitives.h"

namespace zelkova {

namespace {

// Pi / 2 in two parts, the first with 33 significant bits, so that k times it is exact for the
// quadrant counts k that FastSinCosLimit allows.
constexpr double HalfPiHigh = 1.57079632673412561417e+00;
constexpr double HalfPiLow = 6.07710050650619224932e-11;
constexpr double TwoOverPi = 6.36619772367581382433e-01;

// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to an integer, halves to even.
constexpr double RoundingShift = 6755399441055744.0;

// Polynomials for sin and cos on [-pi/4, pi/4] (the kernels of fdlibm), far below 1e-15 off.
constexpr double S1 = -1.66666666666666324348e-01;
constexpr double S2 = 8.33333333332248946124e-03;
constexpr double S3 = -1.98412698298579493134e-04;
constexpr double S4 = 2.75573137070700676789e-06;
constexpr double S5 = -2.50507602534068634195e-08;
constexpr double S6 = 1.58969099521155010221e-10;
constexpr double C1 = 4.16666666666666019037e-02;
constexpr double C2 = -1.38888888888741095749e-03;
constexpr double C3 = 2.48015872894767294178e-05;
constexpr double C4 = -2.75573143513906633035e-07;
constexpr double C5 = 2.08757232129817482790e-09;
constexpr double C6 = -1.13596475577881948265e-11;

// How far FastSinCos may be from the library's sine and cosine, with room to spare (the test
// holds it to a quarter of this).
constexpr double SinCosError = 4.0e-15;
constexpr double Epsilon = std::numeric_limits<double>::epsilon();

// Pixel coordinates beyond this are left to the exact path, which clamps them.
constexpr double FarthestPixel = 1073741824.0; // 2^30

// The rounded pixel coordinate of value, when a value within margin of it rounds the same way.
bool roundsSurely(double value, double margin, int& rounded)
{
    if (!(std::abs(value) < FarthestPixel)) {
        return false; // also NaN
    }
    const double halfway = std::floor(value) + 0.5;
    if (!(std::abs(value - halfway) > margin)) {
        return false;
    }
    rounded = roundHalfEven(value);
    return true;
}

int withOrigin(int pixel, int origin)
{
    const long long sum = static_cast<long long>(pixel) + origin;
    if (sum > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (sum < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(sum);
}

} // namespace

SinCos FastSinCos(double angle)
{
    const double k = (angle * TwoOverPi + RoundingShift) - RoundingShift;
    const double r = (angle - k * HalfPiHigh) - k * HalfPiLow;
    const double z = r * r;
    const double s = r + r * z * (S1 + z * (S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)))));
    const double c = 1.0 - 0.5 * z + z * z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    switch (static_cast<std::int64_t>(k) & 3) {
    case 0:
        return {s, c};
    case 1:
        return {c, -s};
    case 2:
        return {-s, -c};
    default:
        return {-c, s};
    }
}

QPoint PolarPixel(const TAcadPoint& centre, double angle, double distance, double scale, QPoint origin)
{
    if (std::abs(angle) <= FastSinCosLimit) {
        const SinCos unit = FastSinCos(angle);
        const double x = (centre.x + distance * unit.cos) / scale;
        const double y = -(centre.y + distance * unit.sin) / scale;
        // How far the library's sine and cosine, and the roundings of the sums and quotients
        // made with them, can move each coordinate: a generous bound.
        const double reach = std::abs(distance) * SinCosError + 4.0 * Epsilon * std::abs(distance);
        const double pixel = std::abs(scale);
        const double marginX
            = 2.0 * ((reach + 4.0 * Epsilon * std::abs(centre.x)) / pixel + 4.0 * Epsilon * std::abs(x));
        const double marginY
            = 2.0 * ((reach + 4.0 * Epsilon * std::abs(centre.y)) / pixel + 4.0 * Epsilon * std::abs(y));
        int px = 0;
        int py = 0;
        if (roundsSurely(x, marginX, px) && roundsSurely(y, marginY, py)) {
            return {withOrigin(px, origin.x()), withOrigin(py, origin.y())};
        }
    }
    return WorldToScreen(PolarPoint(centre, angle, distance), scale, origin);
}

} // namespace zelkova
