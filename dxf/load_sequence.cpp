#include "dxf/load_sequence.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <QFileInfo>

#include "dxf/block_expansion.h"
#include "dxf/closing_sweep.h"
#include "dxf/color_mapping.h"
#include "dxf/dxf_probe.h"
#include "dxf/layer_lookup.h"
#include "dxf/memory_budget.h"
#include "dxf/polyline_segments.h"
#include "dxf/tessellation.h"
#include "platform/base/background_release.h"
#include "platform/base/page_population.h"
#include "platform/text/file_names.h"

namespace zelkova {

namespace {

// A drawing whose block references would expand to more records than allowed.
class ExpansionLimitExceeded : public std::length_error {
public:
    using std::length_error::length_error;
};

// The angle step in degrees of every curve the viewer turns into chords.
constexpr double CurveStep = 10.0;

template <typename Table> void releaseTable(Table& table)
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
        const int first = lookup.indexOf(layer.Name);
        const bool visible = first < 0 || drawing.LayerAry[static_cast<std::size_t>(first)].visible;
        items.push_back({layer.Name, AciToColor(layer.color), visible, first});
    }
    return items;
}

// Grows the four drawing tables once for everything the passes will append: a large drawing
// grows them by hundreds of megabytes, and growing them pass by pass would copy them each time
// and hold the old and the new copy at once.
// The bytes the records of the drawing's tables take (their strings and point lists aside).
std::size_t tableBytes(const TDrawing& d)
{
    std::size_t bytes = 0;
    auto add = [&bytes](const auto& table) {
        using Record = typename std::decay_t<decltype(table)>::value_type;
        bytes = addBytes(bytes, recordBytes<Record>(table.capacity()));
    };
    add(d.BlkLineAry);
    add(d.BlkCircleAry);
    add(d.BlkArcAry);
    add(d.BlockAry);
    add(d.BlkLwpAry);
    add(d.BlkLwpVerAry);
    add(d.BlkTextAry);
    add(d.LayerAry);
    add(d.BlkInsertAry);
    add(d.LineAry);
    add(d.CircleAry);
    add(d.ArcAry);
    add(d.ModelInsertAry);
    add(d.LwpAry);
    add(d.LwpVerAry);
    add(d.TextAry);
    add(d.FaceAry);
    add(d.EllipseAry);
    add(d.BlkEllipseAry);
    add(d.DimensionAry);
    add(d.BlkSolidAry);
    add(d.SolidAry);
    add(d.LeaderAry);
    add(d.SplineAry);
    add(d.ViewAry);
    return bytes;
}

// Grows a table to hold `added` more records, once the memory budget has room for them.
template <typename Record> std::size_t growthBytes(const std::vector<Record>& table, std::size_t added)
{
    const std::size_t wanted = addBytes(table.size(), added);
    return wanted > table.capacity() ? recordBytes<Record>(wanted - table.capacity()) : 0;
}

// Grows the four drawing tables once for everything the passes will append: a large drawing
// grows them by hundreds of megabytes, and growing them pass by pass would copy them each time
// and hold the old and the new copy at once. Nothing grows when the tables would pass the memory
// limit: the load fails instead (MemoryBudgetExceeded).
void reserveForPasses(TDrawing& d, const ExpansionCounts& expanded)
{
    const SegmentCounts segments = DrawingSegmentsHint(d);
    const std::size_t lines
        = addBytes(addBytes(segments.lines, CurveSegmentsHint(d, CurveStep, false)), expanded.lines);
    const std::size_t arcs = addBytes(segments.arcs, expanded.arcs);
    std::size_t bytes = tableBytes(d);
    bytes = addBytes(bytes, growthBytes(d.LineAry, lines));
    bytes = addBytes(bytes, growthBytes(d.ArcAry, arcs));
    bytes = addBytes(bytes, growthBytes(d.CircleAry, expanded.circles));
    bytes = addBytes(bytes, growthBytes(d.TextAry, expanded.texts));
    bytes = addBytes(bytes, growthBytes(d.BlkInsertAry, expanded.nestedReferences));
    checkMemoryBudget(bytes);
    d.LineAry.reserve(d.LineAry.size() + lines);
    d.ArcAry.reserve(d.ArcAry.size() + arcs);
    d.CircleAry.reserve(d.CircleAry.size() + expanded.circles);
    d.TextAry.reserve(d.TextAry.size() + expanded.texts);
    d.BlkInsertAry.reserve(d.BlkInsertAry.size() + expanded.nestedReferences);
}

} // namespace

QString describeLoadFailure(const std::exception& e)
{
    if (dynamic_cast<const MemoryBudgetExceeded*>(&e) != nullptr
        || dynamic_cast<const ExpansionLimitExceeded*>(&e) != nullptr) {
        return QString::fromUtf8(e.what());
    }
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr
        || dynamic_cast<const std::length_error*>(&e) != nullptr) {
        return QStringLiteral("not enough memory for the drawing");
    }
    return QStringLiteral("the drawing cannot be prepared (%1)").arg(QString::fromUtf8(e.what()));
}

QString loadStatusText(double width, double height, double seconds)
{
    return QString::asprintf("dX=%.2f, dY=%.2f (%.2fsec)", width, height, seconds);
}

void RunPreparationPasses(TDrawing& d, std::size_t maxExpandedRecords)
{
    if (!d.BlkLwpAry.empty()) {
        BlockPolylinesToSegments(d);
        releaseTable(d.BlkLwpAry);
        releaseTable(d.BlkLwpVerAry);
    }
    // The block tables, definitions and references stay as they are from here to the expansion.
    const BlockExpansion expansion(d);
    const ExpansionCounts expanded = expansion.expandedRecords(d);
    if (expanded.total() > maxExpandedRecords) {
        throw ExpansionLimitExceeded("the block references would expand to more than "
            + std::to_string(maxExpandedRecords) + " records");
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
        releaseTable(d.EllipseAry);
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
        releaseTable(d.FaceAry);
    }
    if (!d.LeaderAry.empty()) {
        LeadersToSegments(d);
        releaseTable(d.LeaderAry);
    }
    if (!d.SolidAry.empty()) {
        SolidsToSegments(d);
        releaseTable(d.SolidAry);
    }
    if (!d.SplineAry.empty()) {
        SplinesToSegments(d);
        releaseTable(d.SplineAry);
    }
    pagesAhead.reset();
    MapExtentsAndPens(d, ocsSegments);
}

DxfLoadResult LoadDxfDrawing(
    TDrawing& drawing, const QString& fileName, const DxfProgress& progress, std::size_t maxExpandedRecords)
{
    DxfLoadResult result;
    const QFileInfo info(fileName);
    result.caption = displayFileName(info.fileName());
    const FileKind kind = fileKindOf(fileName);
    if (kind != FileKind::Regular) {
        result.failureReason = fileKindProblem(kind);
        return result;
    }
    if (info.suffix().toUpper() != u"DXF") {
        result.failureReason = QStringLiteral("not a .dxf file");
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
        if (result.read.overMemoryLimit) {
            // What was read fills the memory a drawing may take; the passes would only add.
            throw MemoryBudgetExceeded(memoryLimitBytes());
        }
        result.layers = layerListOf(drawing);

        RunPreparationPasses(drawing, maxExpandedRecords);
        result.passesNanoseconds = result.started.nsecsElapsed() - result.readNanoseconds;

        const TAcadPoint& min = drawing.DrawExtents[0];
        const TAcadPoint& max = drawing.DrawExtents[1];
        result.viewWidth = max.x - min.x;
        result.viewHeight = max.y - min.y;
        result.viewCentre = {(max.x + min.x) / 2, (max.y + min.y) / 2, 0.0};
    } catch (const std::exception& e) {
        drawing = TDrawing(); // hand back what the failed load took
        result.failureReason
            = result.read.overMemoryLimit ? result.read.failureReason : describeLoadFailure(e);
        result.errorCaption = QStringLiteral("情報xx");
        result.errorText = displayFileName(fileName) + u'\r' + QStringLiteral(" 読み込みエラーです");
        return result;
    }
    result.loaded = true;
    const double seconds = static_cast<double>(result.started.elapsed()) / 1000.0;
    result.statusText = loadStatusText(result.viewWidth, result.viewHeight, seconds);
    result.caption += QString::asprintf(" ( %.0f x %.0f )", result.viewWidth, result.viewHeight);
    return result;
}

} // namespace zelkova
