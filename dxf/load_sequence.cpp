#include "dxf/load_sequence.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include <QFileInfo>

#include "dxf/block_expansion.h"
#include "dxf/closing_sweep.h"
#include "dxf/color_mapping.h"
#include "dxf/dxf_probe.h"
#include "dxf/layer_lookup.h"
#include "dxf/polyline_segments.h"
#include "dxf/tessellation.h"
#include "platform/base/background_release.h"
#include "platform/base/page_population.h"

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
    BackgroundRelease consumed;
    // The passes fill hundreds of megabytes of the tables just grown; their pages are mapped in on
    // the side meanwhile, up to the closing sweep, which appends nothing.
    std::optional<BackgroundPagePopulation> pagesAhead(std::in_place,
        std::vector<BackgroundPagePopulation::Range> {unfilledPart(d.LineAry), unfilledPart(d.ArcAry),
            unfilledPart(d.CircleAry), unfilledPart(d.TextAry)});
    if (!d.LwpAry.empty()) {
        PolylinesToSegments(d);
        consumed.release(d.LwpAry, d.LwpVerAry);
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
    consumed.release(d.BlkInsertAry, d.ModelInsertAry, d.BlockAry);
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
    pagesAhead.reset();
    MapExtentsAndPens(d, ocsSegments);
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
