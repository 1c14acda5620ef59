#pragma once

#include "dxf/acad_point.h"

// Componentwise point arithmetic of block reference mapping (and the view offsets of the redraw).
// The componentwise functions are inline: block expansion maps every point of every copied record
// with them.
namespace zelkova {

// (a.x + b.x, a.y + b.y, a.z + b.z)
inline TAcadPoint AddPoints(const TAcadPoint& a, const TAcadPoint& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// (a.x - b.x, a.y - b.y, a.z - b.z)
inline TAcadPoint SubPoints(const TAcadPoint& a, const TAcadPoint& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// (p.x * s.x, p.y * s.y, p.z * s.z)
inline TAcadPoint ScalePoint(const TAcadPoint& p, const TAcadPoint& s)
{
    return {p.x * s.x, p.y * s.y, p.z * s.z};
}

// p turned clockwise about the origin by angle (radians); z kept. A negative angle turns
// counter-clockwise.
TAcadPoint RotatePointCW(const TAcadPoint& p, double angle);

// (a.x - b.x, a.y - b.y, a.z): the plane offset of a from b, keeping a's z.
inline TAcadPoint SubPointsXY(const TAcadPoint& a, const TAcadPoint& b)
{
    return {a.x - b.x, a.y - b.y, a.z};
}

} // namespace zelkova
