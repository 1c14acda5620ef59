#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zelkova {

// The pixels the lines, circles and arcs of one redraw may still set. Once one is left out,
// every later one is too, so that what is drawn does not depend on the sizes of what follows.
class SegmentWorkBudget {
public:
    SegmentWorkBudget(double work, int imageWidth, int imageHeight)
        : m_left(work)
        , m_most(mostOf(imageWidth, imageHeight))
    {
    }

    // What a segment or curve of this length in pixels costs in an image of this size: its
    // pixels, at most what crossing the image sets, plus one.
    static double cost(double pixels, int imageWidth, int imageHeight)
    {
        return cost(pixels, mostOf(imageWidth, imageHeight));
    }

    // Takes the work of a segment or curve of this length in pixels; false when it is left out.
    bool take(double pixels)
    {
        const double pixelCost = cost(pixels, m_most);
        if (pixelCost > m_left) {
            m_left = 0.0;
            ++skipped;
            return false;
        }
        m_left -= pixelCost;
        return true;
    }

    std::size_t skipped = 0;

private:
    static double mostOf(int imageWidth, int imageHeight)
    {
        return 2.0 * (std::max(imageWidth, 1) + std::max(imageHeight, 1));
    }

    static double cost(double pixels, double most)
    {
        return 1.0 + (std::isfinite(pixels) ? std::min(std::abs(pixels), most) : most);
    }

    double m_left;
    double m_most; ///< what a segment or curve through the image can set at most
};

} // namespace zelkova
