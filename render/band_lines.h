#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "dxf/draw_extents.h"
#include "dxf/drawing_model.h"
#include "platform/base/pen_style.h"
#include "platform/base/screen_color.h"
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

// A line of a band as the band draws it: its ends in pixels and its pen, worked out once while
// sorting. Lines whose ends lie beyond the reach of 16-bit pixels are kept by their index into
// the table, and drawn from the record.
struct BandLine {
    static constexpr std::uint8_t ByIndex = 0xFF; ///< style of a line kept by its index

    std::int16_t x1 = 0;
    std::int16_t y1 = 0;
    std::int16_t x2 = 0;
    std::int16_t y2 = 0;
    std::uint32_t colourAndStyle = 0; ///< the colour's 24 bits, the pen style (or ByIndex) above

    static BandLine byIndex(std::uint32_t index)
    {
        BandLine line;
        line.colourAndStyle = std::uint32_t {ByIndex} << 24;
        line.x1 = static_cast<std::int16_t>(index & 0xFFFF);
        line.x2 = static_cast<std::int16_t>(index >> 16);
        return line;
    }
    bool isByIndex() const { return (colourAndStyle >> 24) == ByIndex; }
    std::uint32_t index() const
    {
        return static_cast<std::uint16_t>(x1) | (std::uint32_t {static_cast<std::uint16_t>(x2)} << 16);
    }
    ScreenColor colour() const { return colourAndStyle & 0xFFFFFF; }
    PenStyle style() const { return static_cast<PenStyle>(colourAndStyle >> 24); }
};

// The lines of a part of the table that pass the filters, by band. Lines whose ends round to the
// same pixel set none and are left out of both bands.
struct BandLines {
    std::vector<BandLine> upper; ///< those that may set a pixel in the upper band, in order
    std::vector<BandLine> lower; ///< likewise for the lower band
    int count = 0; ///< how many passed
    double work = 0.0; ///< at least their segment work (SegmentWorkBudget::cost) summed
    std::optional<std::uint32_t> last; ///< the last that passed
    std::optional<std::uint32_t> upperLast; ///< the last put into the upper band
    std::optional<std::uint32_t> lowerLast; ///< likewise for the lower band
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
    TAcadPoint centre; ///< the view centre, which the pixel centrePixel shows
    QPoint centrePixel;
};

// Sorts lines[from], lines[from + step], ... up to to - 1 (from a multiple of step). The lines
// must number fewer than 2^32.
BandLines SortLinesIntoBands(const std::vector<TAcadLineBlk>& lines, std::size_t from, std::size_t to,
    std::size_t step, const LineSortView& sortView);

} // namespace zelkova
