#pragma once

#include "dxf/acad_point.h"

// Componentwise point arithmetic of block reference mapping (and the view offsets of the redraw).
namespace zelkova {

// (a.x + b.x, a.y + b.y, a.z + b.z)
TAcadPoint AddPoints(const TAcadPoint& a, const TAcadPoint& b);

// (a.x - b.x, a.y - b.y, a.z - b.z)
TAcadPoint SubPoints(const TAcadPoint& a, const TAcadPoint& b);

// (p.x * s.x, p.y * s.y, p.z * s.z)
TAcadPoint ScalePoint(const TAcadPoint& p, const TAcadPoint& s);

// p turned clockwise about the origin by angle (radians); z kept. A negative angle turns
// counter-clockwise.
TAcadPoint RotatePointCW(const TAcadPoint& p, double angle);

// (a.x - b.x, a.y - b.y, a.z): the plane offset of a from b, keeping a's z.
TAcadPoint SubPointsXY(const TAcadPoint& a, const TAcadPoint& b);

} // namespace zelkova
