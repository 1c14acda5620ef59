#include "render/polar_pixel.h"

#include <cmath>
#include <limits>

#include "dxf/geometry.h"
#include "platform/base/rounding.h"
#include "render/primitives.h"

namespace zelkova {

namespace {

constexpr double Epsilon = std::numeric_limits<double>::epsilon();

} // namespace

QPoint PolarPixel(const TAcadPoint& centre, double angle, double distance, double scale, QPoint origin)
{
    if (std::abs(angle) <= FastSinCosLimit) {
        const SinCos unit = FastSinCos(angle);
        const double x = (centre.x + distance * unit.cos) / scale;
        const double y = -(centre.y + distance * unit.sin) / scale;
        // How far the library's sine and cosine, and the roundings of the sums and quotients
        // made with them, can move each coordinate: a generous bound.
        const double reach = std::abs(distance) * FastSinCosError + 4.0 * Epsilon * std::abs(distance);
        const double pixel = std::abs(scale);
        const double marginX
            = 2.0 * ((reach + 4.0 * Epsilon * std::abs(centre.x)) / pixel + 4.0 * Epsilon * std::abs(x));
        const double marginY
            = 2.0 * ((reach + 4.0 * Epsilon * std::abs(centre.y)) / pixel + 4.0 * Epsilon * std::abs(y));
        int px = 0;
        int py = 0;
        if (roundsClearOfHalfway(x, marginX, px) && roundsClearOfHalfway(y, marginY, py)) {
            return {clampToInt(static_cast<long long>(px) + origin.x()),
                clampToInt(static_cast<long long>(py) + origin.y())};
        }
    }
    return WorldToScreen(PolarPoint(centre, angle, distance), scale, origin);
}

} // namespace zelkova
