/*
 * Tests the passes that turn circles, arcs, ellipses and splines of a TDrawing into line records
 * in LineAry, using a 10-degree step, and the passes that map object coordinates to world ones.
 * Each case checks the chord count against CurveSegmentsHint, the exact or near positions of the
 * ends, that each chord starts where the one before it ended, which fields the chords take from
 * their source, and whether the source's code67 is set to -1. With the extrusion (0, 0, -1), the
 * mapping turns (x, y, z) into (-x, y, -z). The record builders and expectPointNear come from
 * drawing_fixtures.h.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "dxf/geometry.h"
#include "dxf/tessellation.h"
#include "tests/dxf/drawing_fixtures.h"

using namespace zelkova;
using namespace zelkova::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The extrusion seen from below: SegmentsOcsToWcs maps (1, 2, 3) to (-1, 2, -3) under it.
constexpr TAcadPoint MinusZ {0, 0, -1};

TEST(CirclesToSegments, ConvertsOnlyOtherExtrusionsUnlessAll)
{
    struct Case {
        const char* name;
        TAcadPoint extrusion;
        SmallInt code60;
        bool convertAll;
        std::size_t segments;
    };
    // A circle is converted only when its extrusion is not the default one or convertAll is set,
    // and never when code60 is 1. An extrusion of (0, 0.000009, 1) still counts as the default.
    const Case cases[] = {
        {"default_extrusion_left_alone", DefaultExtrusion, 0, false, 0},
        {"nearly_default_extrusion_left_alone", {0, 0.000009, 1}, 0, false, 0},
        {"mirrored_extrusion", MinusZ, 0, false, 37},
        {"convert_all", DefaultExtrusion, 0, true, 37},
        {"invisible", MinusZ, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        d.CircleAry.push_back(circleRecord({5, 0, 0}, 1, c.extrusion));
        d.CircleAry[0].code60 = c.code60;
        // For circles the hint equals the exact chord count, 0 or 37.
        EXPECT_EQ(CurveSegmentsHint(d, 10.0, c.convertAll), c.segments);
        CirclesToSegments(d, 10.0, c.convertAll);
        ASSERT_EQ(d.LineAry.size(), c.segments);
        // A converted circle is marked with code67 = -1; one that was left alone keeps code67 = 0.
        EXPECT_EQ(d.CircleAry[0].code67, c.segments > 0 ? -1 : 0);
    }
}

TEST(CirclesToSegments, ChordsRunRoundAndCloseOnTheStart)
{
    TDrawing d;
    d.CircleAry.push_back(circleRecord({5, 0, 0}, 1, MinusZ));
    d.CircleAry[0].layer = u"L"_s;
    d.CircleAry[0].bname = u"B"_s;
    d.CircleAry[0].color = 3;
    CirclesToSegments(d, 10.0, false);
    // Worked count: 360 / 10 gives 36 chords from 0 to 360 degrees, plus a 37th chord from the
    // point computed at 360 degrees back to the exact start (6, 0, 0).
    ASSERT_EQ(d.LineAry.size(), 37u);
    EXPECT_EQ(d.LineAry.front().st, (TAcadPoint {6, 0, 0}));
    EXPECT_EQ(d.LineAry[8].ed, (TAcadPoint {5, 1, 0})) << "90 degrees is an exact quadrant point";
    EXPECT_EQ(d.LineAry.back().ed, (TAcadPoint {6, 0, 0}));
    EXPECT_LT(PointDistance(d.LineAry.back().st, d.LineAry.back().ed), 1e-12) << "360 to 0: rounding length";
    for (std::size_t i = 1; i < d.LineAry.size(); ++i) {
        // Each chord starts exactly where the one before it ended, so the outline has no gaps.
        EXPECT_EQ(d.LineAry[i].st, d.LineAry[i - 1].ed);
    }
    const TAcadLineBlk& chord = d.LineAry.front();
    EXPECT_EQ(chord.layer, u"L"_s);
    EXPECT_EQ(chord.color, 3);
    // The chords keep the circle's extrusion: they are still in object coordinates until
    // SegmentsOcsToWcs runs.
    EXPECT_EQ(chord.code210, MinusZ);
    EXPECT_TRUE(chord.bname.isEmpty()) << "chords do not take the block name";

    // The object-to-world pass mirrors the chords in x.
    SegmentsOcsToWcs(d);
    // Under MinusZ, x changes sign: (6, 0, 0) becomes (-6, 0, 0).
    EXPECT_EQ(d.LineAry.front().st, (TAcadPoint {-6, 0, 0}));
    EXPECT_EQ(d.LineAry[8].ed, (TAcadPoint {-5, 1, 0}));
}

TEST(ArcsToSegments, SweepRounding)
{
    struct Case {
        const char* name;
        double st, ed;
        std::size_t segments;
        double lastChordStartDeg; // where the last chord starts
    };
    // The count is the sweep divided by 10, rounded half to even, plus one last chord to the exact
    // end. For example, 95 degrees gives 9.5, which rounds to 10 chords starting at 0 through 90,
    // and an 11th chord from 100 back to 95. 45 degrees gives 4.5, which rounds to 4, so 5 chords.
    // 350 to 10 sweeps 20 degrees through zero, so 3 chords. A sweep of 720 is capped at one turn,
    // so 37 chords.
    const Case cases[] = {
        {"quarter", 0, 90, 10, 90},
        {"through_zero", 350, 10, 3, 370},
        {"half_step_over_runs_past_the_end", 0, 95, 11, 100},
        {"four_and_a_half_steps_round_to_even", 0, 45, 5, 40},
        {"just_under_half_a_step", 0, 4, 1, 0},
        {"zero_sweep", 30, 30, 1, 30},
        {"two_turns_drawn_as_one", 0, 720, 37, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        d.ArcAry.push_back(arcRecord({0, 0, 0}, 2, c.st, c.ed, MinusZ));
        EXPECT_EQ(CurveSegmentsHint(d, 10.0, false), c.segments);
        ArcsToSegments(d, 10.0, false);
        ASSERT_EQ(d.LineAry.size(), c.segments);
        EXPECT_EQ(d.ArcAry[0].code67, -1);
        expectPointNear(d.LineAry.front().st, PolarPoint({}, c.st * DegToRad, 2));
        expectPointNear(d.LineAry.back().st, PolarPoint({}, c.lastChordStartDeg * DegToRad, 2));
        // The start of each chord is only near its polar point, but the last end is the exact
        // polar point of ed.
        EXPECT_EQ(d.LineAry.back().ed, PolarPoint({}, c.ed * DegToRad, 2)) << "the end point is exact";
    }
}

TEST(ArcsToSegments, QuarterEndsWithAZeroLengthChord)
{
    TDrawing d;
    d.ArcAry.push_back(arcRecord({0, 0, 0}, 2, 0, 90));
    // A sweep of 90 gives 9 steps, reaching 90 degrees at chord 8; chord 9 then runs from 90 to
    // the exact end at 90, so its length is zero.
    ArcsToSegments(d, 10.0, true);
    ASSERT_EQ(d.LineAry.size(), 10u);
    EXPECT_EQ(d.LineAry[9].st, (TAcadPoint {0, 2, 0}));
    EXPECT_EQ(d.LineAry[9].ed, (TAcadPoint {0, 2, 0}));
}

TEST(ArcsToSegments, WildAnglesStayBounded)
{
    // Regression: angles far outside one turn once asked for billions of chords.
    TDrawing d;
    // Angles of ±1e300 and a NaN start must still give at most about one turn's chords each.
    d.ArcAry.push_back(arcRecord({0, 0, 0}, 1, -1e300, 1e300, MinusZ));
    d.ArcAry.push_back(arcRecord({0, 0, 0}, 1, std::nan(""), 10, MinusZ));
    ArcsToSegments(d, 10.0, false);
    EXPECT_LE(d.LineAry.size(), 40u);
}

// Centre (1, 2), major axis 3 along x, minor axis 1.5.
TEllipseBlk ellipseRecord(double kaisi, double owari)
{
    // With major axis (3, 0, 0) and ratio 0.5, the minor half-axis is 1.5, so the ellipse reaches
    // (4, 2) and (1, 3.5).
    TEllipseBlk e;
    e.layer = u"E"_s;
    e.ltype = u"DASHED"_s;
    e.color = 4;
    e.center = {1, 2, 0};
    e.endpoint = {3, 0, 0};
    e.henpei = 0.5;
    e.kaisi = kaisi;
    e.owari = owari;
    e.code210 = DefaultExtrusion;
    return e;
}

struct EllipseCase {
    const char* name;
    double kaisi, owari;
    std::size_t segments;
};

TEST(EllipsesToSegments, Sweeps)
{
    // Unlike arcs, a full ellipse gives 36 chords with no extra closing chord. An end before the
    // start gets one turn added: 3π/2 to π/2 then spans π, which gives 18 chords. π/2 + 0.01 gives
    // 9 steps plus a short chord that ends exactly at the end parameter.
    const EllipseCase cases[] = {
        {"full", 0, TwoPi, 36},
        {"half", 0, Pi, 18},
        {"end_before_start_runs_through_zero", ThreeHalfPi, HalfPi, 18},
        {"equal_parameters_draw_the_whole_ellipse", 1, 1, 36},
        {"quarter_and_a_bit_ends_exactly", 0, HalfPi + 0.01, 10},
        {"wild_parameters_draw_one_turn", -1e300, 1e300, 36},
        {"huge_parameters_draw_one_turn", 1e20, 1e20 + 1e5, 36},
        // An end more than a turn before the start stays before it once the turn is added: the
        // loop draws nothing, and the count of chords must not turn a negative span into a huge
        // number.
        {"end_a_turn_before_start_draws_nothing", 7, 0, 0},
        {"end_far_before_start_draws_nothing", 12, -12, 0},
        {"end_at_the_lowest_double_draws_nothing", 1e308, -1e308, 0},
        {"start_at_the_lowest_double_draws_one_turn", -1e308, 1e308, 36},
    };
    for (const EllipseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        d.EllipseAry.push_back(ellipseRecord(c.kaisi, c.owari));
        const std::size_t hint = CurveSegmentsHint(d, 10.0, false);
        EllipsesToSegments(d, 10.0);
        ASSERT_EQ(d.LineAry.size(), c.segments);
        // The hint may overestimate an ellipse by up to 2 chords, but it never underestimates one.
        EXPECT_GE(hint, c.segments);
        EXPECT_LE(hint, c.segments + 2);
        for (std::size_t i = 1; i < d.LineAry.size(); ++i) {
            EXPECT_EQ(d.LineAry[i].st, d.LineAry[i - 1].ed);
        }
    }
}

TEST(EllipsesToSegments, PointsFollowTheAxesAndExtrusion)
{
    TDrawing d;
    TEllipseBlk e = ellipseRecord(0, TwoPi);
    d.EllipseAry.push_back(e);
    e.code210 = MinusZ; // seen from below: the minor axis points the other way
    d.EllipseAry.push_back(e);
    e.code60 = 1;
    d.EllipseAry.push_back(e);
    e.code60 = 0;
    e.endpoint = {};
    // The third record (code60 = 1) and this one (no major axis) give no chords, so 72 = 2 × 36.
    d.EllipseAry.push_back(e); // no major axis: skipped
    EllipsesToSegments(d, 10.0);
    ASSERT_EQ(d.LineAry.size(), 72u);
    expectPointNear(d.LineAry[0].st, {4, 2, 0});
    expectPointNear(d.LineAry[8].ed, {1, 3.5, 0});
    expectPointNear(d.LineAry[35].ed, {4, 2, 0});
    // Under MinusZ the minor axis flips: the 90-degree point is (1, 2 - 1.5) instead of (1, 3.5).
    expectPointNear(d.LineAry[36 + 8].ed, {1, 0.5, 0});
    EXPECT_EQ(d.LineAry[0].code210, DefaultExtrusion);
    EXPECT_EQ(d.LineAry[36].code210, DefaultExtrusion) << "already world coordinates";
    EXPECT_EQ(d.LineAry[0].layer, u"E"_s);
    EXPECT_EQ(d.LineAry[0].ltype, u"DASHED"_s);
    EXPECT_EQ(d.LineAry[0].color, 4);
}

TEST(SplinesToSegments, ControlPolygon)
{
    struct Case {
        const char* name;
        SmallInt code70;
        SmallInt code60;
        int points;
        std::size_t segments;
    };
    // A spline is drawn as its control polygon only when the planar flag 8 is set in code70,
    // code60 is not 1, and there are at least two points. n points give n - 1 segments; flag 1
    // (closed) adds no segment back to the start.
    const Case cases[] = {
        {"planar_four_points", 8, 0, 4, 3},
        {"closed_planar_gets_no_closing_segment", 8 | 1, 0, 4, 3},
        {"not_planar", 0, 0, 4, 0},
        {"invisible", 8, 1, 4, 0},
        {"one_point", 8, 0, 1, 0},
        {"more_points_than_one_growth_step", 8, 0, 1500, 1499},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        TSplineBlk s;
        s.bname = u"B"_s;
        s.layer = u"S"_s;
        s.ltype = u"BYLAYER"_s;
        s.color = 6;
        s.code70 = c.code70;
        s.code60 = c.code60;
        for (int i = 0; i < c.points; ++i) {
            s.code10Ary.push_back({double(i), double(i % 2), 0});
        }
        d.SplineAry.push_back(s);
        EXPECT_EQ(CurveSegmentsHint(d, 10.0, false), c.segments);
        SplinesToSegments(d);
        ASSERT_EQ(d.LineAry.size(), c.segments);
        if (c.segments > 0) {
            EXPECT_EQ(d.LineAry.back().ed, s.code10Ary.back());
            EXPECT_EQ(d.LineAry[0].bname, u"B"_s);
            EXPECT_EQ(d.LineAry[0].layer, u"S"_s);
            EXPECT_EQ(d.LineAry[0].color, 6);
            // The chords get a default-built extrusion of (0, 0, 0), not the spline's own.
            EXPECT_EQ(d.LineAry[0].code210, (TAcadPoint {})) << "a new entry's extrusion";
        }
    }
}

TEST(SegmentsOcsToWcs, MapsOnlyOtherExtrusions)
{
    TDrawing d;
    d.LineAry.push_back(lineRecord({1, 2, 3}, {4, 5, 6}));
    d.LineAry.push_back(lineRecord({1, 2, 3}, {4, 5, 6}));
    d.LineAry[1].code210 = MinusZ;
    SegmentsOcsToWcs(d);
    EXPECT_EQ(d.LineAry[0].st, (TAcadPoint {1, 2, 3}));
    // (1, 2, 3) becomes (-1, 2, -3): x and z change sign, y stays.
    EXPECT_EQ(d.LineAry[1].st, (TAcadPoint {-1, 2, -3}));
    EXPECT_EQ(d.LineAry[1].ed, (TAcadPoint {-4, 5, -6}));
    // The extrusion field is left as it was, even though the points are now in world coordinates.
    EXPECT_EQ(d.LineAry[1].code210, MinusZ);
}

TEST(TextsOcsToWcs, MirroredTextTurnsHalfWay)
{
    TDrawing d;
    d.TextAry.push_back(textRecord({2, 3, 0}, u"A"_s));
    d.TextAry[0].pt11 = {4, 3, 0};
    d.TextAry[0].code210 = MinusZ;
    d.TextAry[0].code60 = 1; // invisible texts are mapped too
    d.TextAry.push_back(textRecord({2, 3, 0}, u"B"_s));
    d.TextAry[1].code50 = 30;
    TextsOcsToWcs(d);
    // The MinusZ text is mirrored even though it is invisible, and its rotation of 0 becomes 180
    // degrees. The default-extrusion text keeps its position and its 30 degrees.
    EXPECT_EQ(d.TextAry[0].pt10, (TAcadPoint {-2, 3, 0}));
    EXPECT_EQ(d.TextAry[0].pt11, (TAcadPoint {-4, 3, 0}));
    EXPECT_DOUBLE_EQ(d.TextAry[0].code50, 180.0);
    EXPECT_EQ(d.TextAry[1].pt10, (TAcadPoint {2, 3, 0}));
    EXPECT_DOUBLE_EQ(d.TextAry[1].code50, 30.0);
}

} // namespace
