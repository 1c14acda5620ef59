#include "dxf/load_sequence.h"

#include <exception>
#include <stdexcept>
#include <thread>

#include <QFileInfo>

#include "dxf/block_expansion.h"
#include "dxf/color_mapping.h"
#include "dxf/draw_extents.h"
#include "dxf/dxf_probe.h"
#include "dxf/layer_lookup.h"
#include "dxf/polyline_segments.h"
#include "dxf/tessellation.h"
#include "platform/base/heap_trim.h"
#include "platform/base/page_population.h"
#include "platform/base/vector_state.h"

namespace zelkova {

namespace {

// The angle step in degrees of every curve the viewer turns into chords.
constexpr double CurveStep = 10.0;

template <typename Table> void empty(Table& table)
{
    Table().swap(table); // hand the memory back, not just the records
}

template <typename Record> BackgroundPagePopulation::Range unfilledPart(const std::vector<Record>& table)
{
    return {table.data() + table.size(), (table.capacity() - table.size()) * sizeof(Record)};
}

std::vector<LayerListItem> layerListOf(const TDrawing& drawing)
{
    std::vector<LayerListItem> items;
    items.reserve(drawing.LayerAry.size());
    const LayerLookup lookup(drawing.LayerAry); // a scan per layer would be quadratic in the layers
    for (const TLayer& layer : drawing.LayerAry) {
        items.push_back({layer.Name, AciToColor(layer.color), lookup.isVisible(layer.Name)});
    }
    return items;
}

// Grows the four drawing tables once for everything the passes will append: a large drawing
// grows them by hundreds of megabytes, and growing them pass by pass would copy them each time
// and hold the old and the new copy at once.
void reserveForPasses(TDrawing& d, const ExpansionCounts& expanded)
{
    const SegmentCounts segments = DrawingSegmentsHint(d);
    d.LineAry.reserve(
        d.LineAry.size() + segments.lines + CurveSegmentsHint(d, CurveStep, false) + expanded.lines);
    d.ArcAry.reserve(d.ArcAry.size() + segments.arcs + expanded.arcs);
    d.CircleAry.reserve(d.CircleAry.size() + expanded.circles);
    d.TextAry.reserve(d.TextAry.size() + expanded.texts);
    d.BlkInsertAry.reserve(d.BlkInsertAry.size() + expanded.nestedReferences);
}

// ResolveEntityPens, the tables visited back to front: run beside the extents sweep, which goes
// front to back, the two threads meet once instead of sharing cache lines all the way.
void stampPensBackwards(TDrawing& d)
{
    const EntityPens pens(d);
    auto stampAll = [&pens](auto& table) {
        for (auto it = table.rbegin(); it != table.rend(); ++it) {
            pens.stamp(*it);
        }
    };
    stampAll(d.TextAry);
    stampAll(d.ArcAry);
    stampAll(d.CircleAry);
    stampAll(d.LineAry);
}

// Below this many records the closing sweep stays on one thread.
constexpr std::size_t TwoThreadSweepRecords = 200'000;

// SegmentsOcsToWcs on the first ocsSegments segments and CalcDrawExtents in one sweep over the
// drawing tables, then ResolveEntityPens. The same segments: the passes between the mapping and
// the extents append segments but never read the earlier ones. The same extents: the tables are
// visited in the same order. On a large drawing the pens are stamped on a second thread during the
// sweep, from the other end of the tables: a pen depends only on the record's own layer, linetype
// and colour and on the layer table, which neither side changes, and the two sides write
// different fields.
void ocsExtentsAndPens(TDrawing& d, std::size_t ocsSegments)
{
    const std::size_t records = d.LineAry.size() + d.CircleAry.size() + d.ArcAry.size() + d.TextAry.size();
    const bool pensAside = records >= TwoThreadSweepRecords;
    std::exception_ptr pensFailure;
    std::jthread pensThread; // joined however this function is left
    if (pensAside) {
        pensThread = std::jthread([&d, &pensFailure] {
            try {
                stampPensBackwards(d);
            } catch (...) {
                pensFailure = std::current_exception(); // out of memory: the load fails as a whole
            }
        });
    }
    clearUpperVectorState();
    ExtentsBuilder extents(d);
    for (std::size_t i = 0; i < d.LineAry.size(); ++i) {
        TAcadLineBlk& line = d.LineAry[i];
        if (i < ocsSegments) {
            SegmentOcsToWcs(line);
        }
        extents.add(line);
    }
    for (const TCircleBlk& circle : d.CircleAry) {
        extents.add(circle);
    }
    for (const TArcBlk& arc : d.ArcAry) {
        extents.add(arc);
    }
    if (!extents.any()) { // texts size only a drawing that has nothing else
        for (const TTextBlk& text : d.TextAry) {
            extents.add(text);
        }
    }
    d.DrawExtents = extents.extents();
    if (pensAside) {
        pensThread.join();
        if (pensFailure) {
            std::rethrow_exception(pensFailure);
        }
    } else {
        ResolveEntityPens(d);
    }
}

} // namespace

QString loadStatusText(double width, double height, double seconds)
{
    return QString::asprintf("dX=%.2f, dY=%.2f (%.2fsec)", width, height, seconds);
}

void RunPreparationPasses(TDrawing& d, std::size_t maxExpandedRecords)
{
    if (!d.BlkLwpAry.empty()) {
        BlockPolylinesToSegments(d);
        empty(d.BlkLwpAry);
        empty(d.BlkLwpVerAry);
    }
    // The block tables, definitions and references stay as they are from here to the expansion.
    const BlockExpansion expansion(d);
    const ExpansionCounts expanded = expansion.expandedRecords(d);
    if (expanded.total() > maxExpandedRecords) {
        throw std::length_error("the block references expand to too many records");
    }
    reserveForPasses(d, expanded);
    // The passes fill hundreds of megabytes of the tables just grown; their pages are mapped in on
    // the side meanwhile.
    const BackgroundPagePopulation pagesAhead({unfilledPart(d.LineAry), unfilledPart(d.ArcAry),
        unfilledPart(d.CircleAry), unfilledPart(d.TextAry)});
    if (!d.LwpAry.empty()) {
        PolylinesToSegments(d);
        empty(d.LwpAry);
        empty(d.LwpVerAry);
        returnFreedHeapMemory();
    }
    if (!d.EllipseAry.empty()) {
        EllipsesToSegments(d, CurveStep);
        empty(d.EllipseAry);
    }
    // Only circles and arcs seen from another direction become chords; the redraw draws the rest.
    if (!d.ArcAry.empty()) {
        ArcsToSegments(d, CurveStep, false);
    }
    if (!d.CircleAry.empty()) {
        CirclesToSegments(d, CurveStep, false);
    }
    // The segments so far are mapped to world coordinates in the closing sweep.
    const std::size_t ocsSegments = d.LineAry.size();
    TextsOcsToWcs(d);
    if (!d.ModelInsertAry.empty()) {
        expansion.expandModelInserts(d);
    }
    if (!d.BlockAry.empty()) {
        try {
            expansion.expandBlocks(d);
        } catch (const std::exception&) {
            // Dimension pictures and nested references are extras: the drawing is shown with what
            // was appended before the failure.
        }
    }
    empty(d.BlkInsertAry);
    empty(d.ModelInsertAry);
    empty(d.BlockAry);
    returnFreedHeapMemory();
    if (!d.FaceAry.empty()) {
        FacesToSegments(d);
        empty(d.FaceAry);
    }
    if (!d.LeaderAry.empty()) {
        LeadersToSegments(d);
        empty(d.LeaderAry);
    }
    if (!d.SolidAry.empty()) {
        SolidsToSegments(d);
        empty(d.SolidAry);
    }
    if (!d.SplineAry.empty()) {
        SplinesToSegments(d);
        empty(d.SplineAry);
    }
    ocsExtentsAndPens(d, ocsSegments);
}

DxfLoadResult LoadDxfDrawing(
    TDrawing& drawing, const QString& fileName, const DxfProgress& progress, std::size_t maxExpandedRecords)
{
    DxfLoadResult result;
    const QFileInfo info(fileName);
    result.caption = info.fileName();
    if (!info.exists() || info.suffix().toUpper() != u"DXF") {
        return result;
    }
    if (isRefusedDxfHead(ReadFileHead(fileName))) {
        result.refused = true;
        result.statusText = QStringLiteral("AutoCAD Binary DXF");
        return result;
    }
    result.started.start();
    try {
        const DxfVersionResult version = GetDxfVersion(fileName);
        if (!version.ok) {
            return result;
        }
        result.encoding = encodingForDxfVersion(version.version);
        result.read = ReadDxfFile(drawing, fileName, result.encoding, progress);
        result.readNanoseconds = result.started.nsecsElapsed();
        result.layers = layerListOf(drawing);

        RunPreparationPasses(drawing, maxExpandedRecords);
        result.passesNanoseconds = result.started.nsecsElapsed() - result.readNanoseconds;

        const TAcadPoint& min = drawing.DrawExtents[0];
        const TAcadPoint& max = drawing.DrawExtents[1];
        result.viewWidth = max.x - min.x;
        result.viewHeight = max.y - min.y;
        result.viewCentre = {(max.x + min.x) / 2, (max.y + min.y) / 2, 0.0};
    } catch (const std::exception&) {
        result.errorCaption = QStringLiteral("情報xx");
        result.errorText = fileName + u'\r' + QStringLiteral(" 読み込みエラーです");
        return result;
    }
    result.loaded = true;
    const double seconds = static_cast<double>(result.started.elapsed()) / 1000.0;
    result.statusText = loadStatusText(result.viewWidth, result.viewHeight, seconds);
    result.caption += QString::asprintf(" ( %.0f x %.0f )", result.viewWidth, result.viewHeight);
    return result;
}

} // namespace zelkova
