/*
 * Plane geometry on TAcadPoint: polar offsets, distances, directions, line intersection,
 * bulge-to-arc conversion, rotation and mapping from object to world coordinates. BulgeToArc
 * builds on PointDistance, PolarPoint and PointAngle, and OcsToWcs builds its axes with
 * CrossProduct and NormalizeVector before handing them to LocalToWorld. The functions share no
 * state.
 */
#include "dxf/geometry.h"

#include <cmath>

#include "dxf/dxf_constants.h"

namespace zelkova {

TAcadPoint MakeAcadPoint(double x, double y, double z)
{
    return TAcadPoint {x, y, z};
}

TAcadPoint PolarPoint(const TAcadPoint& base, double angle, double distance)
{
    // Exact comparisons on purpose: points on the axes must come out exact.
    if (angle == 0.0) {
        return {base.x + distance, base.y, base.z};
    }
    if (angle == HalfPi) {
        return {base.x, base.y + distance, base.z};
    }
    if (angle == Pi) {
        return {base.x - distance, base.y, base.z};
    }
    if (angle == ThreeHalfPi) {
        return {base.x, base.y - distance, base.z};
    }
    return {base.x + distance * std::cos(angle), base.y + distance * std::sin(angle), base.z};
}

double PointDistance(const TAcadPoint& p1, const TAcadPoint& p2)
{
    const double dy = p1.y - p2.y;
    const double dx = p1.x - p2.x;
    return std::sqrt(dy * dy + dx * dx);
}

double PointAngle(const TAcadPoint& p1, const TAcadPoint& p2)
{
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    if (std::fabs(dx) < PointTolerance) {
        return p2.y > p1.y ? HalfPi : ThreeHalfPi;
    }
    if (std::fabs(dy) < PointTolerance) {
        return p2.x > p1.x ? 0.0 : Pi;
    }
    // The reference angle of |dy/dx| lies in [0, pi/2); the quadrant tests below place it. For
    // example, dx = -1 and dy = 1 give a = pi/4 and a result of 3pi/4.
    const double a = std::fabs(std::atan(dy / dx));
    if (dx < 0 && dy >= 0) {
        return Pi - a;
    }
    if (dx >= 0 && dy < 0) {
        return TwoPi - a;
    }
    if (dx < 0 && dy < 0) {
        return Pi + a;
    }
    return a;
}

bool SegmentIntersection(const TAcadPoint& a1, const TAcadPoint& a2, const TAcadPoint& b1,
    const TAcadPoint& b2, bool onSegments, TAcadPoint& p)
{
    const double d1x = a2.x - a1.x;
    const double d1y = a2.y - a1.y;
    const double d2x = b2.x - b1.x;
    const double d2y = b2.y - b1.y;
    // den is the negated cross product of the two directions, so it is near zero exactly when the
    // lines are near parallel.
    const double den = d2x * d1y - d1x * d2y;
    if (std::fabs(den) <= ParallelTolerance) {
        return false;
    }
    // t and u solve a1 + t*d1 = b1 + u*d2. For example, a1 = (0,0), a2 = (2,0), b1 = (1,-1), b2 =
    // (1,1) give den = -4 and t = u = 0.5, so p = (1,0).
    const double t = (d2x * (b1.y - a1.y) - d2y * (b1.x - a1.x)) / den;
    const double u = (d1x * (b1.y - a1.y) - d1y * (b1.x - a1.x)) / den;
    if (onSegments) {
        // The lower bound is 1e-12, not 0: a crossing exactly at a1 or b1 does not count.
        const bool onA = ParallelTolerance <= t && t <= 1.0;
        const bool onB = ParallelTolerance <= u && u <= 1.0;
        if (!onA || !onB) {
            return false;
        }
    }
    p = {a1.x + t * d1x, a1.y + t * d1y, a1.z};
    return true;
}

void BulgeToArc(const TAcadPoint& p1, const TAcadPoint& p2, double bulge, TAcadPoint& centre, double& radius,
    double& startAngle, double& endAngle)
{
    // theta is the arc's included angle, and h is the signed radius. For example, bulge 1 from
    // (0,0) to (2,0) gives theta = pi, h = 1, centre (1,0), start angle pi and end angle 0.
    const double theta = 4.0 * std::atan(bulge);
    const double chord = PointDistance(p1, p2);
    const double h = (chord / 2.0) / std::sin(theta / 2.0);
    radius = std::fabs(h);
    centre = PolarPoint(p1, HalfPi - theta / 2.0 + PointAngle(p1, p2), h);
    // A negative bulge gives a negative h, so the centre lies on the other side and the arc runs
    // clockwise; swapping the ends describes the same arc counter-clockwise.
    if (bulge < 0) {
        startAngle = PointAngle(centre, p2);
        endAngle = PointAngle(centre, p1);
    } else {
        startAngle = PointAngle(centre, p1);
        endAngle = PointAngle(centre, p2);
    }
}

TAcadPoint RotatePoint(const TAcadPoint& p, double angle)
{
    if (angle == 0.0) {
        return p;
    }
    const double r = std::sqrt(p.x * p.x + p.y * p.y);
    // A point on the y axis starts at pi/2, so the branches below still turn (0,-1) into 3pi/2.
    double phi = p.x == 0.0 ? HalfPi : std::atan(std::fabs(p.y / p.x));
    if (p.x < 0 && p.y >= 0) {
        phi = Pi - phi;
    } else if (p.x >= 0 && p.y < 0) {
        phi = TwoPi - phi;
    } else if (p.x < 0 && p.y < 0) {
        phi = Pi + phi;
    }
    return {r * std::cos(phi + angle), r * std::sin(phi + angle), p.z};
}

TAcadPoint NormalizeVector(const TAcadPoint& v)
{
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len > 0) {
        return {v.x / len, v.y / len, v.z / len};
    }
    return v;
}

TAcadPoint CrossProduct(const TAcadPoint& a, const TAcadPoint& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

TAcadPoint OcsToWcs(const TAcadPoint& p, const TAcadPoint& normal)
{
    // The arbitrary axis rule crosses world y with normals close to z and world z with every other
    // normal; ay then completes the frame.
    const bool nearZ
        = std::fabs(normal.x) < ArbitraryAxisThreshold && std::fabs(normal.y) < ArbitraryAxisThreshold;
    const TAcadPoint w = nearZ ? TAcadPoint {0.0, 1.0, 0.0} : TAcadPoint {0.0, 0.0, 1.0};
    const TAcadPoint ax = NormalizeVector(CrossProduct(w, normal));
    const TAcadPoint ay = NormalizeVector(CrossProduct(normal, ax));
    return LocalToWorld(p, TAcadPoint {}, ax, ay, normal);
}

} // namespace zelkova
