/*
 * Maps points given relative to the view centre onto pixels, and draws segments and arcs on a
 * Canvas. WorldToScreen and SegmentPixels round x / scale and -y / scale halves to even and add
 * the origin. DrawSegment and DrawArc first turn and scale their points, set the pen through
 * SetPen, and hand unrounded doubles to the canvas when pixel offsets reach 2^30.
 */
#include "render/primitives.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dxf/dxf_constants.h"
#include "dxf/geometry.h"
#include "platform/base/rounding.h"
#include "platform/canvas/canvas.h"
#include "render/polar_pixel.h"

namespace zelkova {

namespace {

// The smallest sweep (0.01 degree) whose ends meeting in one pixel makes a dot, not a circle.
constexpr double SmallestSweep = 0.00017453292519943296;

// Pixel offsets beyond this cannot be handed on as integers; such drawings go to the canvas as
// doubles, which clips them to the image first.
constexpr double IntegerLimit = 1073741824.0; // 2^30

// NaN fails both tests, so such points also take the double path.
bool fitsIntegers(double x, double y)
{
    return std::abs(x) < IntegerLimit && std::abs(y) < IntegerLimit;
}

// The rotation comes before the scaling; zero rotation and unit scales leave p as it was.
void transformPoint(TAcadPoint& p, double scaleX, double scaleY, double rotation)
{
    if (rotation != 0.0) {
        p = RotatePoint(p, rotation);
    }
    if (scaleX != 1.0) {
        p.x *= scaleX;
    }
    if (scaleY != 1.0) {
        p.y *= scaleY;
    }
}

} // namespace

void SetPen(Canvas& canvas, ScreenColor colour, int width, PenStyle style)
{
    if (canvas.penWidth() != width) {
        canvas.setPenWidth(width);
    }
    if (canvas.penColor() != colour) {
        canvas.setPenColor(colour);
    }
    if (canvas.penStyle() != style) {
        canvas.setPenStyle(style);
    }
}

QPoint WorldToScreen(const TAcadPoint& p, double scale, QPoint origin)
{
    // Each sum is formed in long long and clamped, so a far point lands on the int edge instead of
    // wrapping; e.g. p.x = 2.5 with scale 1 rounds to 2, and origin x 100 gives 102.
    const long long x = static_cast<long long>(roundHalfEven(p.x / scale)) + origin.x();
    const long long y = static_cast<long long>(roundHalfEven(-p.y / scale)) + origin.y();
    return {clampToInt(x), clampToInt(y)};
}

void DrawSegment(Canvas& canvas, QPoint origin, double scale, TAcadPoint p1, TAcadPoint p2, double scaleX,
    double scaleY, double rotation, ScreenColor colour, int width, PenStyle style)
{
    transformPoint(p1, scaleX, scaleY, rotation);
    transformPoint(p2, scaleX, scaleY, rotation);
    SetPen(canvas, colour, width, style);
    QPoint a;
    QPoint b;
    if (SegmentPixels(p1, p2, scale, origin, a, b)) {
        canvas.moveTo(a.x(), a.y());
        canvas.lineTo(b.x(), b.y());
        return;
    }
    // Deep zoom: the segment is clipped to the image before its ends are rounded.
    canvas.lineBetween(p1.x / scale + origin.x(), -p1.y / scale + origin.y(), p2.x / scale + origin.x(),
        -p2.y / scale + origin.y());
}

bool SegmentPixels(
    const TAcadPoint& p1, const TAcadPoint& p2, double scale, QPoint origin, QPoint& a, QPoint& b)
{
    const double x1 = p1.x / scale;
    const double y1 = -p1.y / scale;
    const double x2 = p2.x / scale;
    const double y2 = -p2.y / scale;
    // Offsets under 2^30 keep the rounded values within int before the origin is added.
    if (!fitsIntegers(x1, y1) || !fitsIntegers(x2, y2)) {
        return false;
    }
    // WorldToScreen of both ends, from the quotients already at hand.
    a = {roundHalfEven(x1) + origin.x(), roundHalfEven(y1) + origin.y()};
    b = {roundHalfEven(x2) + origin.x(), roundHalfEven(y2) + origin.y()};
    return true;
}

void DrawArc(Canvas& canvas, QPoint origin, double scale, TAcadPoint centre, double radius, double startAngle,
    double endAngle, double scaleX, double scaleY, double rotation, ScreenColor colour, int width,
    PenStyle style)
{
    transformPoint(centre, scaleX, scaleY, rotation);
    // A radius that rounds to 0 pixels draws only the centre pixel; radius 0.5 with scale 1 rounds
    // half to even to 0.
    if (roundHalfEven(radius / scale) < 1) {
        const QPoint c = WorldToScreen(centre, scale, origin);
        canvas.setPixel(c.x(), c.y(), colour);
        return;
    }
    if (rotation != 0.0) {
        startAngle += rotation;
        endAngle += rotation;
    }
    if (scaleX < 0.0) {
        MirrorArcAnglesX(startAngle, endAngle);
    }
    if (scaleY < 0.0) {
        MirrorArcAnglesY(startAngle, endAngle);
    }
    const QPoint ps = PolarPixel(centre, startAngle, radius, scale, origin);
    const QPoint pe = PolarPixel(centre, endAngle, radius, scale, origin);
    // A start above the end moves the end on by 2*pi, so the sweep runs counter-clockwise; both 0
    // leave a sweep of 0.
    if (startAngle > endAngle) {
        endAngle += TwoPi;
    }
    const double sweep = std::abs(endAngle - startAngle);
    // Ends in one pixel with a sweep over 0.01 degree show as the centre pixel; a zero sweep, the
    // whole circle, goes on to be drawn.
    if (ps == pe && sweep > SmallestSweep) {
        const QPoint c = WorldToScreen(centre, scale, origin);
        canvas.setPixel(c.x(), c.y(), colour);
        return;
    }
    SetPen(canvas, colour, width, style);
    const double cx = centre.x / scale;
    const double cy = -centre.y / scale;
    const double r = radius / scale;
    if (fitsIntegers(std::abs(cx) + r, std::abs(cy) + r)) {
        const QPoint topLeft = WorldToScreen({centre.x - radius, centre.y + radius, 0.0}, scale, origin);
        const QPoint bottomRight = WorldToScreen({centre.x + radius, centre.y - radius, 0.0}, scale, origin);
        canvas.arc(
            topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y(), ps.x(), ps.y(), pe.x(), pe.y());
        return;
    }
    // Deep zoom: the canvas works out the part of the circle that passes through the image.
    canvas.ellipticArc(cx + origin.x(), cy + origin.y(), r, r, startAngle, ps == pe ? TwoPi : sweep);
}

void MirrorArcAnglesX(double& startAngle, double& endAngle)
{
    // Mirroring maps angle t to pi - t and swaps the ends to stay counter-clockwise; 3*pi adds
    // 2*pi before folding, e.g. start 0 and end pi/2 give start pi/2 and end pi.
    double newStart = 3.0 * Pi - endAngle;
    double newEnd = 3.0 * Pi - startAngle;
    while (std::isfinite(newStart) && newStart > TwoPi) {
        newStart -= TwoPi;
    }
    while (std::isfinite(newEnd) && newEnd > TwoPi) {
        newEnd -= TwoPi;
    }
    startAngle = newStart;
    endAngle = newEnd;
}

void MirrorArcAnglesY(double& startAngle, double& endAngle)
{
    // Mirroring maps t to -t and swaps the ends; adding 2*pi turns 0..pi/2 into 3*pi/2..2*pi.
    const double newStart = TwoPi - endAngle;
    const double newEnd = TwoPi - startAngle;
    startAngle = newStart;
    endAngle = newEnd;
}

} // namespace zelkova
