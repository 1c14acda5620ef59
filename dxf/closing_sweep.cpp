#include "dxf/closing_sweep.h"

#include <algorithm>
#include <type_traits>

#include "dxf/color_mapping.h"
#include "dxf/draw_extents.h"
#include "dxf/tessellation.h"
#include "platform/base/side_by_side.h"
#include "platform/base/vector_state.h"

namespace zelkova {

namespace {

// Below this many records the sweep stays on one thread.
constexpr std::size_t TwoThreadSweepRecords = 200'000;

// The records of one part of the sweep, numbered through the tables in sweep order: segments,
// circles, arcs, texts.
struct SweepPart {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Visits table[i - offset] for the numbers i of the part that fall into a table whose records are
// numbered from offset; returns the number after the table's last record.
template <typename Table, typename Visit>
std::size_t visitPart(Table& table, std::size_t offset, const SweepPart& part, Visit&& visit)
{
    const std::size_t first = std::clamp(part.begin, offset, offset + table.size());
    const std::size_t last = std::clamp(part.end, offset, offset + table.size());
    for (std::size_t i = first; i < last; ++i) {
        visit(table[i - offset], i - offset);
    }
    return offset + table.size();
}

// Visits the records of one part in sweep order.
template <typename Visit> void visitRecords(TDrawing& d, const SweepPart& part, bool texts, Visit&& visit)
{
    std::size_t offset = visitPart(d.LineAry, 0, part, visit);
    offset = visitPart(d.CircleAry, offset, part, visit);
    offset = visitPart(d.ArcAry, offset, part, visit);
    if (texts) {
        visitPart(d.TextAry, offset, part, visit);
    }
}

// Maps, measures and stamps the records of one part. Each part has its own pens and extents:
// their layer look-ups keep a cache that is not shared between threads.
void sweep(TDrawing& d, std::size_t ocsSegments, const SweepPart& part, ExtentsBuilder& extents)
{
    clearUpperVectorState();
    const EntityPens pens(d);
    visitRecords(d, part, true, [&](auto& record, std::size_t index) {
        using Record = std::remove_cvref_t<decltype(record)>;
        if constexpr (std::is_same_v<Record, TAcadLineBlk>) {
            if (index < ocsSegments) {
                SegmentOcsToWcs(record);
            }
        }
        if constexpr (!std::is_same_v<Record, TTextBlk>) {
            extents.add(record);
        }
        pens.stamp(record);
    });
}

} // namespace

void MapExtentsAndPens(TDrawing& d, std::size_t ocsSegments)
{
    const std::size_t records = d.LineAry.size() + d.CircleAry.size() + d.ArcAry.size() + d.TextAry.size();
    ExtentsBuilder extents(d);
    if (records < TwoThreadSweepRecords) {
        sweep(d, ocsSegments, {0, records}, extents);
    } else {
        // Each thread takes one half of the records through: every record's memory is then
        // fetched by one core once. The extents of the two halves joined in order are those of
        // one sweep (see ExtentsBuilder::join).
        const std::size_t middle = records / 2;
        ExtentsBuilder backExtents(d);
        // A failure (out of memory) fails the load as a whole.
        runSideBySide(
            [&] {
                sweep(d, ocsSegments, {middle, records}, backExtents);
            },
            [&] {
                sweep(d, ocsSegments, {0, middle}, extents);
            });
        if (backExtents.tookNotANumber()) {
            visitRecords(
                d, {middle, records}, false, [&](const auto& record, std::size_t) { extents.add(record); });
        } else {
            extents.join(backExtents);
        }
    }
    if (!extents.any()) { // texts size only a drawing that has nothing else
        for (const TTextBlk& text : d.TextAry) {
            extents.add(text);
        }
    }
    d.DrawExtents = extents.extents();
}

} // namespace zelkova
