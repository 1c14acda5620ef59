/*
 * Clockwise plane rotation about the origin: angle π/2 maps (1, 0) to (0, -1), and z is unchanged.
 */
#include "dxf/point_arithmetic.h"

#include <cmath>

namespace zelkova {

TAcadPoint RotatePointCW(const TAcadPoint& p, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {p.x * c + p.y * s, -p.x * s + p.y * c, p.z};
}

} // namespace zelkova
