#include "dxf/point_arithmetic.h"

#include <cmath>

namespace zelkova {

TAcadPoint AddPoints(const TAcadPoint& a, const TAcadPoint& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

TAcadPoint SubPoints(const TAcadPoint& a, const TAcadPoint& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

TAcadPoint ScalePoint(const TAcadPoint& p, const TAcadPoint& s)
{
    return {p.x * s.x, p.y * s.y, p.z * s.z};
}

TAcadPoint RotatePointCW(const TAcadPoint& p, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {p.x * c + p.y * s, -p.x * s + p.y * c, p.z};
}

TAcadPoint SubPointsXY(const TAcadPoint& a, const TAcadPoint& b)
{
    return {a.x - b.x, a.y - b.y, a.z};
}

} // namespace zelkova
