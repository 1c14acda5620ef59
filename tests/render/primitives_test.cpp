/*
 * Tests the drawing primitives on real images. It covers WorldToScreen's rounding and flipped y.
 * It checks that DrawSegment and DrawArc put pixels where the mapped geometry lies, including
 * rotation, scale factors, deep zoom and arcs smaller than a pixel. MirrorArcAngles must keep arcs
 * counter-clockwise. Each drawing test paints on a black image through a Canvas in an inner scope
 * and then inspects the image with boundsOfNot, countNot and pixelAt, with asciiArt in the failure
 * message.
 */
#include <QImage>

#include <gtest/gtest.h>

#include "dxf/dxf_constants.h"
#include "platform/canvas/canvas.h"
#include "render/primitives.h"
#include "tests/render/pixel_helpers.h"

namespace zelkova {
namespace {

using test::asciiArt;
using test::boundsOfNot;
using test::countNot;
using test::filledImage;
using test::pixelAt;

struct WorldCase {
    const char* name;
    TAcadPoint p;
    double scale;
    QPoint expected;
};

TEST(WorldToScreen, RoundsHalvesToEvenAndTurnsYDown)
{
    // The origin is (100, 100) and the point is divided by the scale: 2.5 rounds to 2 giving x
    // 102, and y -2.5 becomes 2.5 below the origin, rounding to 2 for row 102. In scaled, 25 / 10
    // = 2.5 gives 102 and 10 / 10 = 1 gives row 99, with z ignored. In far_away_clamps, both
    // coordinates end at the largest int because -1e300 flips to +1e300.
    const WorldCase cases[] = {
        {"half_down_to_even", {2.5, -2.5, 0.0}, 1.0, {102, 102}},
        {"half_up_to_even", {3.5, 3.5, 0.0}, 1.0, {104, 96}},
        {"negative_half", {-0.5, 0.5, 0.0}, 1.0, {100, 100}},
        {"scaled", {25.0, 10.0, 7.0}, 10.0, {102, 99}},
        {"below_half_pixel", {0.49, -0.51, 0.0}, 1.0, {100, 101}},
        {"far_away_clamps", {1e300, -1e300, 0.0}, 1.0, {2147483647, 2147483647}},
    };
    for (const WorldCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorldToScreen(c.p, c.scale, {100, 100}), c.expected);
    }
}

TEST(DrawSegment, DrawsBetweenTheMappedEndsAndKeepsAMatchingPen)
{
    QImage image = filledImage(40, 30, colors::Black);
    {
        Canvas canvas(image);
        canvas.setPenColor(colors::Red);
        canvas.setPenStyle(PenStyle::Dot);
        canvas.setPenMode(PenMode::Xor);
        // With origin (20, 15) and 2 units per pixel, x -10 and 10 map to columns 15 and 25, and y
        // 4 maps to row 15 - 2 = 13. The canvas starts with a dotted xor pen, and the call passes
        // red and solid.
        DrawSegment(canvas, {20, 15}, 2.0, {-10.0, 4.0, 0.0}, {10.0, 4.0, 0.0}, 1.0, 1.0, 0.0, colors::Red, 1,
            PenStyle::Solid);
        // The call leaves the canvas pen at the segment's colour and style rather than going back
        // to the dotted pen set before it.
        EXPECT_EQ(canvas.penColor(), colors::Red);
        EXPECT_EQ(canvas.penStyle(), PenStyle::Solid);
        EXPECT_EQ(canvas.penMode(), PenMode::Xor); // the caller's mode is kept
    }
    // From (15, 13) to (25, 13), the end pixel left out.
    EXPECT_EQ(boundsOfNot(image, colors::Black), QRect(15, 13, 10, 1));
    EXPECT_EQ(pixelAt(image, 15, 13), colors::Red);
}

TEST(DrawSegment, RotationAndFactorsApplyBeforeTheMapping)
{
    QImage image = filledImage(40, 40, colors::Black);
    {
        Canvas canvas(image);
        // (0, 0)-(5, 0) turned a quarter and doubled in y: (0, 0)-(0, 10), i.e. upwards.
        DrawSegment(canvas, {20, 20}, 1.0, {0.0, 0.0, 0.0}, {5.0, 0.0, 0.0}, 3.0, 2.0, HalfPi, colors::White,
            1, PenStyle::Solid);
    }
    // Rows 11 to 20 of column 20: the start at the origin row 20 is drawn, and the end at row 10
    // is left out as in the previous test.
    EXPECT_EQ(boundsOfNot(image, colors::Black), QRect(20, 11, 1, 10)) << asciiArt(image, 0).toStdString();
}

TEST(DrawSegment, DeepZoomDrawsWhereTheSegmentCrossesTheView)
{
    QImage image = filledImage(50, 40, colors::Black);
    {
        Canvas canvas(image);
        // At 1e-12 units per pixel this segment runs 1e12 pixels each way through the centre.
        DrawSegment(canvas, {25, 20}, 1e-12, {-1.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, 1.0, 1.0, 0.0, colors::White,
            1, PenStyle::Solid);
    }
    // The ends map a trillion pixels off each side, yet the whole of row 20 is drawn, and a count
    // equal to the width shows nothing outside it.
    EXPECT_EQ(boundsOfNot(image, colors::Black), QRect(0, 20, 50, 1));
    EXPECT_EQ(countNot(image, colors::Black), 50);
}

TEST(DrawArc, QuarterFromXAxisToYAxisLiesUpAndRight)
{
    QImage image = filledImage(60, 60, colors::Black);
    {
        Canvas canvas(image);
        // With centre (0, 0), radius 20 and one unit per pixel, the start angle 0 lands on pixel
        // (50, 30) and the end at a quarter turn on (30, 10).
        DrawArc(canvas, {30, 30}, 1.0, {0.0, 0.0, 0.0}, 20.0, 0.0, HalfPi, 1.0, 1.0, 0.0, colors::White, 1,
            PenStyle::Solid);
    }
    const QRect ink = boundsOfNot(image, colors::Black);
    EXPECT_EQ(ink.left(), 30) << asciiArt(image, 0).toStdString();
    EXPECT_EQ(ink.top(), 10);
    EXPECT_EQ(ink.right(), 50);
    // Only an upper limit holds for the bottom, since the lowest ink is the start pixel on row 30.
    EXPECT_LE(ink.bottom(), 30);
    EXPECT_EQ(pixelAt(image, 50, 30), colors::White); // the start, on the positive x axis
}

TEST(DrawArc, FullCircleWhenStartAndEndAreZero)
{
    QImage image = filledImage(60, 60, colors::Black);
    {
        Canvas canvas(image);
        // At 0.5 units per pixel the radius of 10 becomes 20 pixels, so the ink spans columns and
        // rows 10 to 50, which is 41 pixels each way.
        DrawArc(canvas, {30, 30}, 0.5, {0.0, 0.0, 0.0}, 10.0, 0.0, 0.0, 1.0, 1.0, 0.0, colors::White, 1,
            PenStyle::Solid);
    }
    EXPECT_EQ(boundsOfNot(image, colors::Black), QRect(10, 10, 41, 41));
    for (const QPoint p : {QPoint(50, 30), QPoint(30, 10), QPoint(10, 30), QPoint(30, 50)}) {
        EXPECT_EQ(pixelAt(image, p.x(), p.y()), colors::White) << p.x() << "," << p.y();
    }
}

struct OnePixelCase {
    const char* name;
    double radius;
    double start;
    double end;
};

TEST(DrawArc, TinyArcsAreTheCentrePixel)
{
    // Each case is small at one unit per pixel: radius 0.49 is under half a pixel, the second
    // spans 0.1 rad, and the third runs from 6.2 rad through zero to 0.01 rad.
    const OnePixelCase cases[] = {
        {"radius_under_half_a_pixel", 0.49, 0.0, 0.0},
        {"ends_in_one_pixel", 1.2, 0.0, 0.1},
        {"ends_in_one_pixel_through_zero", 1.2, 6.2, 0.01},
    };
    for (const OnePixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = filledImage(20, 20, colors::Black);
        {
            Canvas canvas(image);
            // The canvas pen is blue, but the single pixel must take the arc's own yellow.
            canvas.setPenColor(colors::Blue);
            DrawArc(canvas, {10, 10}, 1.0, {2.0, -3.0, 0.0}, c.radius, c.start, c.end, 1.0, 1.0, 0.0,
                colors::Yellow, 1, PenStyle::Solid);
        }
        EXPECT_EQ(countNot(image, colors::Black), 1) << asciiArt(image, 0).toStdString();
        // The centre (2, -3) maps to column 10 + 2 = 12 and row 10 + 3 = 13.
        EXPECT_EQ(pixelAt(image, 12, 13), colors::Yellow);
    }
}

TEST(DrawArc, DeepZoomDrawsThePartOfTheCircleInView)
{
    QImage image = filledImage(50, 40, colors::Black);
    {
        Canvas canvas(image);
        // A unit circle whose top passes through the centre pixel, at 1e-12 units per pixel.
        DrawArc(canvas, {25, 20}, 1e-12, {0.0, -1.0, 0.0}, 1.0, 0.0, 0.0, 1.0, 1.0, 0.0, colors::White, 1,
            PenStyle::Solid);
    }
    // At that zoom the visible part of the circle is flat to within a pixel, so only the centre
    // row 20 is drawn, across the whole width.
    EXPECT_EQ(boundsOfNot(image, colors::Black), QRect(0, 20, 50, 1));
}

struct MirrorCase {
    const char* name;
    // Either mirror function, called with both angles by reference and changing them in place.
    void (*mirror)(double&, double&);
    double start;
    double end;
    double expectedStart;
    double expectedEnd;
};

TEST(MirrorArcAngles, KeepArcsCounterClockwise)
{
    // Expected results in radians: under the x mirror, (0, π/2) becomes (π/2, π); under the y
    // mirror, it becomes (3π/2, 2π); and under the x mirror, (π/2, π) becomes (2π, π/2).
    const MirrorCase cases[] = {
        {"x_first_quarter", MirrorArcAnglesX, 0.0, HalfPi, HalfPi, Pi},
        {"y_first_quarter", MirrorArcAnglesY, 0.0, HalfPi, ThreeHalfPi, TwoPi},
        {"x_reduces_past_full_turn", MirrorArcAnglesX, HalfPi, Pi, TwoPi, HalfPi},
    };
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        double start = c.start;
        double end = c.end;
        c.mirror(start, end);
        // EXPECT_DOUBLE_EQ allows a difference of up to four units in the last place, so a
        // reduction by 2π need not be exact to the bit.
        EXPECT_DOUBLE_EQ(start, c.expectedStart);
        EXPECT_DOUBLE_EQ(end, c.expectedEnd);
    }
}

} // namespace
} // namespace zelkova
