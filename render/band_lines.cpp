#include "render/band_lines.h"

#include <algorithm>
#include <cmath>

#include "render/prefetch_record.h"
#include "render/segment_work_budget.h"

namespace zelkova {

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
        if (!sortView.upper.misses(low, high)) {
            sorted.upper.push_back(index);
        }
        if (!sortView.lower.misses(low, high)) {
            sorted.lower.push_back(index);
        }
    }
    return sorted;
}

} // namespace zelkova
