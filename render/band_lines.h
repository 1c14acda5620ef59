#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "dxf/draw_extents.h"
#include "dxf/drawing_model.h"
#include "render/band_rows.h"
#include "render/entity_filter.h"
#include "render/view_tests.h"

// The lines of a redraw drawn in two bands of rows, sorted once into the band (or both) whose
// rows they may set pixels in, so that neither band walks the whole line table.
namespace zelkova {

// Whether a line is drawn at all: not invisible, not in paper space, passing the filters.
inline bool LinePasses(const TAcadLineBlk& line, const EntityFilter& filter, const TAcadBox& view)
{
    return line.code60 == 0 && line.code67 == 0
        && filter.passes(line.layindex, [&] { return LineInView(line, view); });
}

// The lines of a part of the table that pass the filters, by band.
struct BandLines {
    std::vector<std::uint32_t> upper; ///< those that may set a pixel in the upper band, in order
    std::vector<std::uint32_t> lower; ///< likewise for the lower band
    int count = 0; ///< how many passed
    double work = 0.0; ///< at least their segment work (SegmentWorkBudget::cost) summed
    std::optional<std::uint32_t> last; ///< the last that passed
};

// What sorting the lines needs to know of the redraw.
struct LineSortView {
    const EntityFilter& filter;
    TAcadBox view;
    double o = 1.0; ///< drawing units to the pixel
    int imageWidth = 0;
    int imageHeight = 0;
    BandRows upper;
    BandRows lower;
};

// Sorts lines[from], lines[from + step], ... up to to - 1 (from a multiple of step). The lines
// must number fewer than 2^32.
BandLines SortLinesIntoBands(const std::vector<TAcadLineBlk>& lines, std::size_t from, std::size_t to,
    std::size_t step, const LineSortView& sortView);

} // namespace zelkova
