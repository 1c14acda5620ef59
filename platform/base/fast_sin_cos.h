#pragma once

#include <cstdint>

// A sine and cosine without a library call, for the many arc points of a redraw. Within 1e-15
// of the library's; callers that must come out the same to the pixel check how near halfway
// between two pixels each coordinate falls and take the library's where it is too near.
namespace zelkova {

struct SinCos {
    double sin = 0.0;
    double cos = 1.0;
};

// The largest |angle| FastSinCos takes: its reduction by pi / 2 is exact up to here.
inline constexpr double FastSinCosLimit = 1.0e5;

// How far FastSinCos may be from the library's sine and cosine, with room to spare (its test
// holds it to a quarter of this).
inline constexpr double FastSinCosError = 4.0e-15;

inline SinCos FastSinCos(double angle)
{
    // Pi / 2 in two parts, the first with 33 significant bits, so that k times it is exact for
    // the quadrant counts k that FastSinCosLimit allows.
    constexpr double HalfPiHigh = 1.57079632673412561417e+00;
    constexpr double HalfPiLow = 6.07710050650619224932e-11;
    constexpr double TwoOverPi = 6.36619772367581382433e-01;
    // Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to an integer.
    constexpr double RoundingShift = 6755399441055744.0;
    // Polynomials for sin and cos on [-pi/4, pi/4] (the kernels of fdlibm).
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

} // namespace zelkova
