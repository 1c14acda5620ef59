#include "render/polar_pixel.h"

#include <cmath>
#include <limits>

#include "dxf/geometry.h"
#include "platform/base/rounding.h"
#include "render/primitives.h"

namespace zelkova {

namespace {

constexpr double Epsilon = std::numeric_limits<double>::epsilon();

int withOrigin(int pixel, int origin)
{
    const long long sum = static_cast<long long>(pixel) + origin;
    if (sum > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (sum < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(sum);
}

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
            return {withOrigin(px, origin.x()), withOrigin(py, origin.y())};
        }
    }
    return WorldToScreen(PolarPoint(centre, angle, distance), scale, origin);
}

} // namespace zelkova
