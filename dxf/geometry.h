#pragma once

#include <cmath>

#include "dxf/acad_point.h"

// Plane geometry over TAcadPoint. Angles in radians, counter-clockwise from the positive x axis;
// z is carried along as each function says. All functions are pure.
namespace zelkova {

// The point (x, y, z).
TAcadPoint MakeAcadPoint(double x, double y, double z);

// The point at distance from base in direction angle; the four quadrant angles (exact doubles)
// give exact results on the axes. z is base.z.
TAcadPoint PolarPoint(const TAcadPoint& base, double angle, double distance);

// Distance of p1 and p2 in the plane (z ignored).
double PointDistance(const TAcadPoint& p1, const TAcadPoint& p2);

// Direction of p1 -> p2 in [0, 2*pi); near-vertical and near-horizontal directions (strictly
// within 1e-5) snap to the quadrant angles; equal points give 3*pi/2.
double PointAngle(const TAcadPoint& p1, const TAcadPoint& p2);

// Intersects the line a1-a2 with the line b1-b2. Returns false for (near-)parallel lines and,
// when onSegments, for crossings outside either segment (parameter range [1e-12, 1]); p is
// written only when the result is true. p.z is a1.z.
bool SegmentIntersection(const TAcadPoint& a1, const TAcadPoint& a2, const TAcadPoint& b1,
    const TAcadPoint& b2, bool onSegments, TAcadPoint& p);

// Turns a polyline segment p1-p2 with a (non-zero) bulge into a counter-clockwise arc from
// startAngle to endAngle (radians, both in [0, 2*pi)).
void BulgeToArc(const TAcadPoint& p1, const TAcadPoint& p2, double bulge, TAcadPoint& centre, double& radius,
    double& startAngle, double& endAngle);

// p turned about the origin by angle; z kept.
TAcadPoint RotatePoint(const TAcadPoint& p, double angle);

// True when every coordinate differs by strictly less than tolerance. Inline: the passes test the
// extrusion of every record of large tables with it.
inline bool SamePoint(const TAcadPoint& p, const TAcadPoint& q, double tolerance)
{
    return std::fabs(p.x - q.x) < tolerance && std::fabs(p.y - q.y) < tolerance
        && std::fabs(p.z - q.z) < tolerance;
}

// v scaled to length 1; a zero vector is returned unchanged.
TAcadPoint NormalizeVector(const TAcadPoint& v);

// a x b.
TAcadPoint CrossProduct(const TAcadPoint& a, const TAcadPoint& b);

// origin + ax*p.x + ay*p.y + az*p.z. Inline: the ellipse pass maps every chord end with it.
inline TAcadPoint LocalToWorld(const TAcadPoint& p, const TAcadPoint& origin, const TAcadPoint& ax,
    const TAcadPoint& ay, const TAcadPoint& az)
{
    return {origin.x + ax.x * p.x + ay.x * p.y + az.x * p.z, origin.y + ax.y * p.x + ay.y * p.y + az.y * p.z,
        origin.z + ax.z * p.x + ay.z * p.y + az.z * p.z};
}

// Maps p from the object coordinate system of the extrusion normal to world coordinates by the
// DXF arbitrary axis algorithm.
TAcadPoint OcsToWcs(const TAcadPoint& p, const TAcadPoint& normal);

} // namespace zelkova
