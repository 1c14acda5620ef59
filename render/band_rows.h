#pragma once

#include <algorithm>
#include <limits>

#include <QPoint>

#include "dxf/acad_point.h"
#include "platform/canvas/canvas.h"

namespace zelkova {

// The rows of a canvas's band as drawing y coordinates: what lies wholly above or below them
// (with a margin for rounding and the pen's width) cannot set a pixel there.
class BandRows {
public:
    BandRows() = default; // no rows left out
    BandRows(const Canvas& canvas, const TAcadPoint& centre, double o, QPoint centrePixel, int penWidth)
    {
        if (canvas.bandTop() == 0 && canvas.bandBottom() == canvas.height()) {
            return; // the whole image: nothing is left out
        }
        const double margin = std::max(penWidth, 1) + 2.0;
        // Pixel row r shows the drawing's y = centre.y - (r - centrePixel.y) * o.
        m_lowest = centre.y - (canvas.bandBottom() - 1 + margin - centrePixel.y()) * o;
        m_highest = centre.y - (canvas.bandTop() - margin - centrePixel.y()) * o;
    }

    // Whether drawing y from low to high lies wholly outside the rows; false for NaN.
    bool misses(double low, double high) const { return high < m_lowest || low > m_highest; }

private:
    double m_lowest = -std::numeric_limits<double>::infinity();
    double m_highest = std::numeric_limits<double>::infinity();
};

} // namespace zelkova
