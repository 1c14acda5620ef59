/*
 * Checks the fast trigonometry and PolarPixel against the library path, which is std::sin and
 * std::cos for the first and PolarPoint followed by WorldToScreen (wrapped in exactPixel) for the
 * second. One test bounds the error of FastSinCos over random angles and the edges where its
 * reduction changes quadrant. The other two require exactly the same pixel as the reference, on
 * hand-picked edge cases and on many grid-aligned arcs whose ends fall on or near half pixels.
 */
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "dxf/dxf_constants.h"
#include "dxf/geometry.h"
#include "render/polar_pixel.h"
#include "render/primitives.h"

namespace zelkova {
namespace {

// The reference pixel: the polar point computed in full and then mapped, so any difference in
// rounding between the two paths shows up as a different QPoint.
QPoint exactPixel(const TAcadPoint& centre, double angle, double distance, double scale, QPoint origin)
{
    return WorldToScreen(PolarPoint(centre, angle, distance), scale, origin);
}

TEST(FastSinCos, StaysWithinAQuarterOfItsBoundOfTheLibrary)
{
    // A fixed seed keeps the sampled angles, and so any failure, the same on every run.
    std::mt19937_64 rng(26);
    // wide covers the whole range handed to FastSinCos, while turn samples two turns each way more
    // densely.
    std::uniform_real_distribution<double> wide(-FastSinCosLimit, FastSinCosLimit);
    std::uniform_real_distribution<double> turn(-4.0 * Pi, 4.0 * Pi);
    double worst = 0.0;
    const auto check = [&worst](double a) {
        const SinCos sc = FastSinCos(a);
        // worst keeps the largest error of either component over every angle checked.
        worst = std::max({worst, std::abs(sc.sin - std::sin(a)), std::abs(sc.cos - std::cos(a))});
    };
    for (int i = 0; i < 200000; ++i) {
        check(wide(rng));
        check(turn(rng));
    }
    // Whole degrees and the quadrant edges, where the reduction changes quadrant.
    for (int degrees = -1080; degrees <= 1080; ++degrees) {
        check(degrees * DegToRad);
        // Stepping towards zero gives the double just inside each whole-degree value.
        check(std::nextafter(degrees * DegToRad, 0.0));
    }
    for (int k = -64; k <= 64; ++k) {
        check(k * HalfPi);
        check(k * Pi / 4.0);
        // Stepping towards 1e9 gives the double just above each multiple of a quarter pi.
        check(std::nextafter(k * Pi / 4.0, 1e9));
    }
    // The test fails if any single sine or cosine is off by 1e-15 or more.
    EXPECT_LT(worst, 1.0e-15);
}

struct PolarCase {
    const char* name;
    TAcadPoint centre;
    double angle;
    double distance;
    double scale;
};

TEST(PolarPixel, MatchesTheLibraryPathOnEdgeCases)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The last rows give huge or tiny sizes and NaN or infinite inputs; the only expectation is
    // equality with exactPixel, so PolarPixel must give whatever the library path gives for them
    // too.
    const PolarCase cases[] = {
        {"axis_halfway_rounds_to_even", {0.5, 0.0, 0.0}, 0.0, 2.0, 1.0}, // x = 2.5
        {"quarter_turn_halfway", {0.0, 1.5, 0.0}, HalfPi, 1.0, 1.0}, // y = -2.5
        {"half_turn", {0.25, 0.5, 0.0}, Pi, 2.25, 1.0},
        {"three_quarters", {3.0, -0.5, 0.0}, ThreeHalfPi, 1.0, 1.0},
        {"sixty_degrees_halfway", {0.0, 0.0, 0.0}, 60.0 * DegToRad, 5.0, 1.0}, // cos = 0.5: x = 2.5
        {"thirty_degrees_halfway", {0.0, 0.0, 0.0}, 30.0 * DegToRad, 7.0, 1.0}, // sin = 0.5: y = -3.5
        {"negative_angle", {10.0, 10.0, 0.0}, -200.0 * DegToRad, 3.3, 0.7},
        {"beyond_the_fast_range", {0.0, 0.0, 0.0}, 1.0e7, 100.0, 1.0},
        {"far_beyond_the_pixels", {1e12, -1e12, 0.0}, 0.3, 1.0, 1.0},
        {"huge_radius", {0.0, 0.0, 0.0}, 0.3, 1e300, 1.0},
        {"tiny_scale", {1.0, 1.0, 0.0}, 0.3, 1.0, 1e-300},
        {"nan_centre", {nan, 0.0, 0.0}, 0.3, 1.0, 1.0},
        {"nan_angle", {0.0, 0.0, 0.0}, nan, 1.0, 1.0},
        {"infinite_distance", {0.0, 0.0, 0.0}, 0.3, inf, 1.0},
    };
    for (const PolarCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PolarPixel(c.centre, c.angle, c.distance, c.scale, {960, 540}),
            exactPixel(c.centre, c.angle, c.distance, c.scale, {960, 540}));
    }
}

TEST(PolarPixel, MatchesTheLibraryPathOnManyArcsNearHalfPixels)
{
    // Arcs as a drawing holds them (whole-degree ends, centres and radii on a grid of round
    // numbers) put many ends exactly or nearly halfway between two pixels.
    std::mt19937_64 rng(2026);
    // Angles are whole degrees from -360 to 720, centres lie on a 0.25 grid within ±1000, and
    // radii run from 0.5 to 200 in steps of 0.5.
    std::uniform_int_distribution<int> degrees(-360, 720);
    std::uniform_int_distribution<int> grid(-4000, 4000);
    std::uniform_int_distribution<int> radius(1, 400);
    const double scales[] = {0.5, 1.0, 2.0, 0.1, 20.2576, 1.0 / 3.0};
    int mismatches = 0;
    for (int i = 0; i < 300000; ++i) {
        const TAcadPoint centre {grid(rng) * 0.25, grid(rng) * 0.25, 0.0};
        const double angle = degrees(rng) * DegToRad;
        const double distance = radius(rng) * 0.5;
        // The scale cycles through the six values by the index, so each is used 50000 times.
        const double scale = scales[static_cast<std::size_t>(i) % std::size(scales)];
        // The bool adds one per mismatch, so every sample is tried and the final expectation
        // reports the total.
        mismatches += PolarPixel(centre, angle, distance, scale, {7, -3})
            != exactPixel(centre, angle, distance, scale, {7, -3});
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace zelkova
