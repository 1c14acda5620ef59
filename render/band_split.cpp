#include "render/band_split.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace zelkova {

namespace {

// Every this many records of each table are looked at: enough to find where the work lies.
constexpr std::size_t SampleStride = 64;

// The work of an entity, against a line's 1: a curve's chords, a text's font work.
constexpr double CurveWeight = 3.0;
constexpr double TextWeight = 8.0;

} // namespace

int BandSplitRow(
    const TDrawing& drawing, int top, int bottom, const TAcadPoint& centre, double o, QPoint centrePixel)
{
    if (bottom - top < 2) {
        return 0;
    }
    std::vector<double> rowWork(static_cast<std::size_t>(bottom - top), 0.0);
    double total = 0.0;
    const auto add = [&](double y, double weight) {
        const double row = std::floor((centre.y - y) / o + centrePixel.y());
        if (row >= top && row < bottom) { // false for NaN
            rowWork[static_cast<std::size_t>(row - top)] += weight;
            total += weight;
        }
    };
    for (std::size_t i = 0; i < drawing.LineAry.size(); i += SampleStride) {
        add(drawing.LineAry[i].st.y, 1.0);
    }
    for (std::size_t i = 0; i < drawing.CircleAry.size(); i += SampleStride) {
        add(drawing.CircleAry[i].center.y, CurveWeight);
    }
    for (std::size_t i = 0; i < drawing.ArcAry.size(); i += SampleStride) {
        add(drawing.ArcAry[i].center.y, CurveWeight);
    }
    for (std::size_t i = 0; i < drawing.TextAry.size(); i += SampleStride) {
        add(drawing.TextAry[i].pt10.y, TextWeight);
    }
    if (total == 0.0) {
        return top + (bottom - top) / 2;
    }
    double above = 0.0;
    for (int row = top; row < bottom - 1; ++row) {
        above += rowWork[static_cast<std::size_t>(row - top)];
        if (above >= total / 2.0) {
            return row + 1;
        }
    }
    return bottom - 1;
}

} // namespace zelkova
