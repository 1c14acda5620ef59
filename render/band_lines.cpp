#include "render/band_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/prefetch_record.h"
#include "render/primitives.h"
#include "render/segment_work_budget.h"

namespace zelkova {

namespace {

// Pixel coordinates a band line holds as they are: the canvas draws lines within this reach
// without clipping them first, and they fit 16 bits.
constexpr int BandLineReach = 16384;

bool withinReach(QPoint p)
{
    return std::abs(p.x()) <= BandLineReach && std::abs(p.y()) <= BandLineReach;
}

// The line as a band draws it (as DrawSegment would), or nothing where it sets no pixel.
std::optional<BandLine> bandLineOf(
    const TAcadLineBlk& line, std::uint32_t index, const LineSortView& sortView)
{
    const TAcadPoint& c = sortView.centre;
    QPoint a;
    QPoint b;
    if (!SegmentPixels({line.st.x - c.x, line.st.y - c.y, line.st.z},
            {line.ed.x - c.x, line.ed.y - c.y, line.ed.z}, sortView.o, sortView.centrePixel, a, b)
        || !withinReach(a) || !withinReach(b)) {
        return BandLine::byIndex(index);
    }
    if (a == b) {
        return std::nullopt; // a move and a line to the same pixel: nothing is drawn
    }
    BandLine drawn;
    drawn.x1 = static_cast<std::int16_t>(a.x());
    drawn.y1 = static_cast<std::int16_t>(a.y());
    drawn.x2 = static_cast<std::int16_t>(b.x());
    drawn.y2 = static_cast<std::int16_t>(b.y());
    drawn.colourAndStyle = (sortView.filter.colourOf(line.PenColor) & 0xFFFFFF)
        | (static_cast<std::uint32_t>(line.PenStyle) << 24);
    return drawn;
}

} // namespace

BandLines SortLinesIntoBands(const std::vector<TAcadLineBlk>& lines, std::size_t from, std::size_t to,
    std::size_t step, const LineSortView& sortView)
{
    BandLines sorted;
    to = std::min(to, lines.size());
    if (from >= to) {
        return sorted;
    }
    // Room for every line in each band: pages never written are never handed out.
    const std::size_t most = (to - from + step - 1) / step;
    sorted.upper.reserve(most);
    sorted.lower.reserve(most);
    for (std::size_t i = from; i < to; i += step) {
        prefetchRecord(lines, i + PrefetchSteps * step, &TAcadLineBlk::st);
        const TAcadLineBlk& line = lines[i];
        if (!LinePasses(line, sortView.filter, sortView.view)) {
            continue;
        }
        const auto index = static_cast<std::uint32_t>(i);
        ++sorted.count;
        sorted.last = index;
        // At least the line's work: its length is at most the sum of its extents, cheaper than
        // the square root (the sum serves only to show that the budget cannot run out).
        const double extents = std::abs(line.ed.x - line.st.x) + std::abs(line.ed.y - line.st.y);
        sorted.work
            += SegmentWorkBudget::cost(extents / sortView.o, sortView.imageWidth, sortView.imageHeight);
        const double low = std::min(line.st.y, line.ed.y);
        const double high = std::max(line.st.y, line.ed.y);
        const bool upper = !sortView.upper.misses(low, high);
        const bool lower = !sortView.lower.misses(low, high);
        if (!upper && !lower) {
            continue;
        }
        const std::optional<BandLine> drawn = bandLineOf(line, index, sortView);
        if (!drawn) {
            continue;
        }
        if (upper) {
            sorted.upper.push_back(*drawn);
            sorted.upperLast = index;
        }
        if (lower) {
            sorted.lower.push_back(*drawn);
            sorted.lowerLast = index;
        }
    }
    return sorted;
}

} // namespace zelkova
