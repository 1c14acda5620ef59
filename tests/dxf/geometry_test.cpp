/*
 * Exercises the geometry helpers: polar points and point angles, segment intersection,
 * bulge-to-arc conversion, rotation about the origin, small vector operations and the
 * arbitrary-axis OCS-to-WCS mapping. Several helpers are expected to return exact doubles at
 * quadrant angles rather than the rounded results of cos and sin, so those checks use exact
 * equality. The other checks go through expectNear, which compares all three coordinates.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "dxf/dxf_constants.h"
#include "dxf/geometry.h"

using namespace zelkova;

namespace {

// Absolute tolerance per coordinate, 1e-12 unless given.
void expectNear(const TAcadPoint& actual, const TAcadPoint& expected, double tol = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(PolarPoint, QuadrantAnglesAreExact)
{
    const TAcadPoint base {1, 2, 3};
    // Exact equality: at the four quadrant angles no cosine or sine residue may appear, and z is
    // carried over unchanged.
    EXPECT_EQ(PolarPoint(base, 0.0, 5), (TAcadPoint {6, 2, 3}));
    EXPECT_EQ(PolarPoint(base, HalfPi, 5), (TAcadPoint {1, 7, 3}));
    EXPECT_EQ(PolarPoint(base, Pi, 5), (TAcadPoint {-4, 2, 3}));
    EXPECT_EQ(PolarPoint(base, ThreeHalfPi, 5), (TAcadPoint {1, -3, 3}));
    // A negative distance walks the opposite way, so Pi with -5 lands where 0 with 5 does.
    EXPECT_EQ(PolarPoint(base, Pi, -5), (TAcadPoint {6, 2, 3}));
}

TEST(PolarPoint, OtherAnglesGoThroughCosineAndSine)
{
    const TAcadPoint base {1, 2, 3};
    const TAcadPoint full = PolarPoint(base, TwoPi, 5);
    EXPECT_NE(full.y, 2.0) << "2*pi is not a quadrant value; sine leaves a residue";
    EXPECT_NEAR(full.y, 2.0, 1e-14);
    // Only the exact quadrant values snap; the next double above Pi already goes through sine.
    const TAcadPoint nextToPi = PolarPoint(base, std::nextafter(Pi, 4.0), 5);
    EXPECT_NE(nextToPi.y, 2.0);
    // -HalfPi is not one of the snapped values, so only nearness is checked.
    expectNear(PolarPoint(base, -HalfPi, 2), {1, 0, 3});
}

TEST(PointAngle, Table)
{
    struct Case {
        const char* name;
        TAcadPoint p1, p2;
        double expected;
    };
    // Angles come out in [0, 2π), so (-1,-1) gives 5π/4 rather than -3π/4. Equal points give
    // ThreeHalfPi. An x offset of 0.000001 is inside the tolerance and snaps to HalfPi.
    const Case cases[] = {
        {"equal_points", {0, 0, 0}, {0, 0, 0}, ThreeHalfPi},
        {"nearly_vertical_up", {0, 0, 0}, {0.000001, 5, 0}, HalfPi},
        {"nearly_horizontal_left", {0, 0, 0}, {-3, 0.000001, 0}, Pi},
        {"third_quadrant", {0, 0, 0}, {-1, -1, 0}, 5 * Pi / 4},
        {"first_quadrant", {0, 0, 0}, {1, 1, 0}, Pi / 4},
        {"second_quadrant", {0, 0, 0}, {-1, 1, 0}, 3 * Pi / 4},
        {"fourth_quadrant", {0, 0, 0}, {1, -1, 0}, 7 * Pi / 4},
        {"down", {0, 0, 0}, {0, -2, 0}, ThreeHalfPi},
        {"right", {0, 0, 0}, {2, 0, 0}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(PointAngle(c.p1, c.p2), c.expected);
    }
    // The quadrant snaps are exact doubles.
    EXPECT_EQ(PointAngle({0, 0, 0}, {0.000001, 5, 0}), HalfPi);
    EXPECT_EQ(PointAngle({0, 0, 0}, {-3, 0.000001, 0}), Pi);
}

TEST(PointAngle, ToleranceIsStrict)
{
    // A difference of exactly 1e-5 is not "within" the tolerance.
    const double dx = 1e-5;
    // With dx exactly 1e-5 the snap does not apply, and the result is the arctangent of dy/dx.
    const double angle = PointAngle({0, 0, 0}, {dx, 1, 0});
    EXPECT_NE(angle, HalfPi);
    EXPECT_NEAR(angle, std::atan(1 / dx), 1e-15);
}

TEST(SegmentIntersection, Table)
{
    struct Case {
        const char* name;
        TAcadPoint a1, a2, b1, b2;
        bool onSegments;
        bool expected;
        TAcadPoint p;
    };
    const TAcadPoint untouched {99, 99, 99};
    // With onSegments true, a crossing at a1 or b1 is rejected, while one at a2 or b2 is accepted.
    // The point's z comes from a1: 4, not b's 9. Parallel, collinear and degenerate input returns
    // false.
    const Case cases[] = {
        {"crossing", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, true, true, {1, 0, 0}},
        {"z_from_a1", {0, 0, 4}, {2, 0, 4}, {1, -1, 9}, {1, 1, 9}, true, true, {1, 0, 4}},
        {"at_a1_rejected", {0, 0, 0}, {2, 0, 0}, {0, -1, 0}, {0, 1, 0}, true, false, untouched},
        {"at_b1_rejected", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}, true, false, untouched},
        {"at_a2_accepted", {0, 0, 0}, {2, 0, 0}, {2, -1, 0}, {2, 1, 0}, true, true, {2, 0, 0}},
        {"at_b2_accepted", {0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 0, 0}, true, true, {1, 0, 0}},
        {"outside_segments", {0, 0, 0}, {2, 0, 0}, {5, -1, 0}, {5, 1, 0}, true, false, untouched},
        {"infinite_lines", {0, 0, 0}, {2, 0, 0}, {5, -1, 0}, {5, 1, 0}, false, true, {5, 0, 0}},
        {"parallel", {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, false, false, untouched},
        {"collinear", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, true, false, untouched},
        {"degenerate_point", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, false, false, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sentinel shows that p is left unchanged whenever the call returns false.
        TAcadPoint p = untouched;
        EXPECT_EQ(SegmentIntersection(c.a1, c.a2, c.b1, c.b2, c.onSegments, p), c.expected);
        expectNear(p, c.p);
    }
}

TEST(BulgeToArc, HalfCircles)
{
    TAcadPoint centre;
    double radius = 0;
    double start = 0;
    double end = 0;
    // Bulge 1 is a half circle over the chord from (0,0) to (2,0). The centre is the midpoint at
    // radius 1, and the angles of the two ends from it are Pi and 0.
    BulgeToArc({0, 0, 0}, {2, 0, 0}, 1.0, centre, radius, start, end);
    expectNear(centre, {1, 0, 0});
    EXPECT_DOUBLE_EQ(radius, 1.0);
    EXPECT_DOUBLE_EQ(start, Pi);
    EXPECT_DOUBLE_EQ(end, 0.0);

    // A negative bulge swaps the start and end angles.
    BulgeToArc({0, 0, 0}, {2, 0, 0}, -1.0, centre, radius, start, end);
    expectNear(centre, {1, 0, 0});
    EXPECT_DOUBLE_EQ(radius, 1.0);
    EXPECT_DOUBLE_EQ(start, 0.0);
    EXPECT_DOUBLE_EQ(end, Pi);
}

TEST(BulgeToArc, QuarterArcCentreSide)
{
    // tan(90deg / 4): a quarter circle from (1,0) to (0,1) about the origin.
    TAcadPoint centre;
    double radius = 0;
    double start = 0;
    double end = 0;
    // The bulge is tan(θ/4) with θ = 90°. The centre is at the origin, and the start and end are
    // the angles of (1,0) and (0,1).
    BulgeToArc({1, 0, 0}, {0, 1, 0}, std::tan(Pi / 8), centre, radius, start, end);
    expectNear(centre, {0, 0, 0});
    EXPECT_NEAR(radius, 1.0, 1e-12);
    EXPECT_NEAR(start, 0.0, 1e-12);
    EXPECT_NEAR(end, HalfPi, 1e-12);
}

TEST(RotatePoint, Table)
{
    const TAcadPoint p {0, -2, 7};
    // Rotation by 0 must return the point unchanged, bit for bit.
    EXPECT_EQ(RotatePoint(p, 0.0), p);
    // Counter-clockwise about the origin in x and y: (0,-2) turns to (2,0), and z stays 7.
    expectNear(RotatePoint(p, HalfPi), {2, 0, 7});
    expectNear(RotatePoint({1, 0, 0}, Pi), {-1, 0, 0});
    expectNear(RotatePoint({-1, 1, 0}, HalfPi), {-1, -1, 0});
    expectNear(RotatePoint({-1, -1, 0}, HalfPi), {1, -1, 0});
    expectNear(RotatePoint({0, 0, 5}, 1.0), {0, 0, 5});
}

TEST(VectorOps, SamePointNormalizeCross)
{
    // A per-coordinate offset of 0.000009 is the same point, while 0.00002 is not.
    EXPECT_TRUE(SamePoint({0, 0, 0}, {0.000009, -0.000009, 0.000009}, PointTolerance));
    EXPECT_FALSE(SamePoint({0, 0, 0}, {0.00002, 0, 0}, PointTolerance));
    EXPECT_FALSE(SamePoint({0, 0, 0}, {0, 0, 0}, 0.0)) << "strictly below the tolerance";
    expectNear(NormalizeVector({3, 0, 4}), {0.6, 0, 0.8});
    // The zero vector normalises to zero rather than dividing by its length.
    EXPECT_EQ(NormalizeVector({0, 0, 0}), (TAcadPoint {0, 0, 0}));
    EXPECT_EQ(CrossProduct({1, 0, 0}, {0, 1, 0}), (TAcadPoint {0, 0, 1}));
    EXPECT_EQ(
        LocalToWorld({1, 2, 3}, {10, 20, 30}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), (TAcadPoint {11, 22, 33}));
    EXPECT_EQ(MakeAcadPoint(1, 2, 3), (TAcadPoint {1, 2, 3}));
    // z is ignored: sqrt(3² + 4²) = 5, although z differs by 10.
    EXPECT_DOUBLE_EQ(PointDistance({0, 0, 5}, {3, 4, -5}), 5.0);
}

TEST(OcsToWcs, ArbitraryAxis)
{
    expectNear(OcsToWcs({1, 2, 3}, {0, 0, 1}), {1, 2, 3});
    // The downward normal flips x and z.
    expectNear(OcsToWcs({1, 2, 3}, {0, 0, -1}), {-1, 2, -3});
    // A normal along x: W = z, Ax = z x n = (0,1,0), Ay = n x Ax = (0,0,1).
    expectNear(OcsToWcs({1, 2, 3}, {1, 0, 0}), {3, 1, 2});
    // The threshold 1/64 is strict: exactly 1/64 takes the z auxiliary axis.
    const TAcadPoint n = NormalizeVector({ArbitraryAxisThreshold, 0, 1});
    // At exactly the threshold, the auxiliary axis is z. Then Ax = z × (t, 0, nz) = (0, t, 0),
    // normalised to (0,1,0), so the OCS point (1,0,0) maps there.
    const TAcadPoint atThreshold = OcsToWcs({1, 0, 0}, {ArbitraryAxisThreshold, 0, n.z});
    expectNear(atThreshold, {0, 1, 0});
}

} // namespace
