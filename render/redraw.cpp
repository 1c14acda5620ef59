#include "render/redraw.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include <QGuiApplication>

#include "dxf/color_mapping.h"
#include "dxf/dxf_constants.h"
#include "dxf/geometry.h"
#include "platform/base/side_by_side.h"
#include "platform/canvas/canvas.h"
#include "platform/text/string_replace.h"
#include "render/band_lines.h"
#include "render/band_rows.h"
#include "render/band_split.h"
#include "render/entity_filter.h"
#include "render/prefetch_record.h"
#include "render/primitives.h"
#include "render/segment_work_budget.h"
#include "render/text_drawing.h"
#include "render/view_tests.h"
#include "render/view_transform.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

// An arc spanning at most this many degrees is drawn as its chord.
constexpr double ChordArcDegrees = 1.0;

TAcadPoint relativeTo(const TAcadPoint& p, const TAcadPoint& centre)
{
    return {p.x - centre.x, p.y - centre.y, p.z};
}

} // namespace

QString ReplacePercentCodes(const QString& text)
{
    if (!text.contains(u"%%")) {
        return text;
    }
    // Each replacement in one pass: QString::replace is quadratic in the matches when it shortens.
    QString s = replacedEvery(text, u"%%C", u"Φ");
    s = replacedEvery(s, u"%%c", u"Φ");
    s = replacedEvery(s, u"%%D", u"°");
    s = replacedEvery(s, u"%%d", u"°");
    s = replacedEvery(s, u"%%P", u"±");
    s = replacedEvery(s, u"%%p", u"±");
    return replacedEvery(s, u"%%%", u"%");
}

namespace {

// What one walk over the tables draws, and what it left out.
struct WalkResult {
    int count = 0;
    std::size_t textsSkipped = 0;
    std::size_t segmentsSkipped = 0;
};

// The circles and arcs recorded for both bands: how many passed the filters, and their segment
// work (SegmentWorkBudget::cost) summed.
struct RecordedCurves {
    int counted = 0;
    double work = 0.0;
};

// What was worked out once for both bands: the recordings of the circles and arcs (in order),
// and the lines sorted by band, in parts of the table in order (none where the band walks the
// lines itself); nullptr where the band walks the curves itself.
struct PreparedWork {
    std::array<const CanvasRecording*, 2> curves {};
    int curvesCounted = 0;
    std::span<const BandLines> lines;
    bool upperBand = true;
};

// One redraw's walk over the four tables, into the whole image or into one band of its rows.
// Every band walks the same entities in the same order and takes the same decisions (filters,
// budgets); what a band leaves out is only what cannot set a pixel in its rows, and only where
// leaving it out changes nothing that is drawn later (a dashed pen's place in its pattern runs
// on from curve to curve, so dashed circles and arcs are always drawn). The drawing is only
// read: the arcs whose end angle is to be turned by 360 degrees are collected when asked for.
class RedrawWalk {
public:
    RedrawWalk(const TDrawing& drawing, const EntityFilter& filter, const TAcadPoint& centre, double o,
        const TAcadBox& view, int penWidth, QPoint centrePixel, int imageWidth, int imageHeight, bool fast,
        std::size_t textWork, double segmentWork)
        : m_drawing(drawing)
        , m_filter(filter)
        , m_centre(centre)
        , m_o(o)
        , m_view(view)
        , m_penWidth(penWidth)
        , m_centrePixel(centrePixel)
        , m_imageWidth(imageWidth)
        , m_imageHeight(imageHeight)
        , m_fast(fast)
        , m_textWork(textWork)
        , m_segmentWork(segmentWork)
    {
    }

    // The circles and arcs in one sequence, circles first: their number, and the two halves that
    // two threads record side by side.
    std::size_t curveCount() const { return m_drawing.CircleAry.size() + m_drawing.ArcAry.size(); }

    // Draws the whole walk into canvas, with what was worked out beforehand for it in place of
    // the walk over the lines or the curves.
    WalkResult run(
        Canvas& canvas, std::vector<std::size_t>* arcsToTurn, const PreparedWork& prepared = {}) const
    {
        const BandRows rows = rowsOf(canvas);
        WalkResult result;
        double segmentWork = m_segmentWork;
        if (!prepared.lines.empty()) {
            // The lines were sorted only when the work of every line and curve together is
            // within the budget: none is left out, and the curves find enough of it.
            drawSortedLines(canvas, prepared.lines, prepared.upperBand, result);
            for (const BandLines& part : prepared.lines) {
                segmentWork -= part.work;
            }
        }
        SegmentWorkBudget segmentBudget(segmentWork, m_imageWidth, m_imageHeight);
        if (prepared.lines.empty()) {
            drawLines(canvas, rows, segmentBudget, result);
        }
        const auto take = [&segmentBudget](double pixels) {
            return segmentBudget.take(pixels);
        };
        if (prepared.curves[0] == nullptr || prepared.curves[1] == nullptr) {
            result.count += walkCurves(canvas, rows, 0, curveCount(), arcsToTurn, take);
        } else {
            for (const CanvasRecording* recording : prepared.curves) {
                canvas.replay(*recording, take);
            }
            result.count += prepared.curvesCounted;
        }
        result.segmentsSkipped = segmentBudget.skipped;
        if (!m_fast) {
            drawTexts(canvas, result);
        }
        return result;
    }

    // Records the circles and arcs from..to - 1 of the curve sequence on recorder, each after a
    // mark holding the pixels it costs.
    RecordedCurves record(
        Canvas& recorder, std::size_t from, std::size_t to, std::vector<std::size_t>* arcsToTurn) const
    {
        RecordedCurves recorded;
        recorded.counted = walkCurves(
            recorder, BandRows(), from, to, arcsToTurn, [&recorder, &recorded, this](double pixels) {
                recorder.recordMark(pixels);
                recorded.work += SegmentWorkBudget::cost(pixels, m_imageWidth, m_imageHeight);
                return true;
            });
        return recorded;
    }

    // Sorts the lines from..to - 1 (from a multiple of the walk's step) into the two bands.
    BandLines sortLines(std::size_t from, std::size_t to, const BandRows& upper, const BandRows& lower) const
    {
        const LineSortView sortView {
            m_filter, m_view, m_o, m_imageWidth, m_imageHeight, upper, lower, m_centre, m_centrePixel};
        return SortLinesIntoBands(m_drawing.LineAry, from, to, lineStep(), sortView);
    }

    std::size_t lineStep() const { return m_fast ? 2 : 1; }
    std::size_t lineCount() const { return m_drawing.LineAry.size(); }

    BandRows rowsOf(const Canvas& band) const
    {
        return BandRows(band, m_centre, m_o, m_centrePixel, m_penWidth);
    }

private:
    void drawLines(
        Canvas& canvas, const BandRows& rows, SegmentWorkBudget& segmentBudget, WalkResult& result) const
    {
        const std::size_t step = lineStep();
        // A line starts the dash pattern afresh, so a line left out changes nothing for the next
        // line; only the last one's place in the pattern runs on into the curves. When that one
        // was left out it is drawn after all (which sets no pixel in these rows).
        const auto& lines = m_drawing.LineAry;
        const TAcadLineBlk* lastLeftOut = nullptr;
        for (std::size_t i = 0; i < lines.size(); i += step) {
            prefetchRecord(lines, i + PrefetchSteps * step, &TAcadLineBlk::st);
            const TAcadLineBlk& line = lines[i];
            if (!LinePasses(line, m_filter, m_view)) {
                continue;
            }
            ++result.count;
            if (!segmentBudget.take(std::hypot(line.ed.x - line.st.x, line.ed.y - line.st.y) / m_o)) {
                continue;
            }
            if (rows.misses(std::min(line.st.y, line.ed.y), std::max(line.st.y, line.ed.y))) {
                lastLeftOut = &line;
                continue;
            }
            lastLeftOut = nullptr;
            drawLine(canvas, line);
        }
        if (lastLeftOut != nullptr) {
            drawLine(canvas, *lastLeftOut);
        }
    }

    // Draws the lines sorted into this band, part by part (as drawLines would draw them with
    // nothing left out for want of work).
    void drawSortedLines(
        Canvas& canvas, std::span<const BandLines> parts, bool upperBand, WalkResult& result) const
    {
        const auto& lines = m_drawing.LineAry;
        std::optional<std::uint32_t> drawnLast;
        std::optional<std::uint32_t> last;
        for (const BandLines& part : parts) {
            const std::vector<BandLine>& mine = upperBand ? part.upper : part.lower;
            for (const BandLine& line : mine) {
                if (line.isByIndex()) {
                    drawLine(canvas, lines[line.index()]);
                    continue;
                }
                SetPen(canvas, line.colour(), m_penWidth, line.style());
                canvas.moveTo(line.x1, line.y1);
                canvas.lineTo(line.x2, line.y2);
            }
            const std::optional<std::uint32_t>& partLast = upperBand ? part.upperLast : part.lowerLast;
            if (partLast) {
                drawnLast = partLast;
            }
            if (part.last) {
                last = part.last;
            }
            result.count += part.count;
        }
        // The last line's place in the dash pattern runs on into the curves, as in drawLines.
        if (last && drawnLast != last) {
            drawLine(canvas, lines[*last]);
        }
    }

    // Walks the circles and arcs from..to - 1 of the curve sequence (every other one in the fast
    // preview), asking take(pixels) of each that passes the filters whether it is drawn; returns
    // how many passed.
    template <typename Take>
    int walkCurves(Canvas& canvas, const BandRows& rows, std::size_t from, std::size_t to,
        std::vector<std::size_t>* arcsToTurn, Take&& take) const
    {
        const std::size_t step = m_fast ? 2 : 1;
        const bool thinPen = m_penWidth <= 1;
        const auto firstOf = [step](std::size_t index) {
            return (index + step - 1) / step * step;
        };
        int count = 0;

        const auto& circles = m_drawing.CircleAry;
        const std::size_t circlesEnd = std::min(to, circles.size());
        for (std::size_t i = firstOf(std::min(from, circles.size())); i < circlesEnd; i += step) {
            prefetchRecord(circles, i + PrefetchSteps * step, &TCircleBlk::center);
            const TCircleBlk& circle = circles[i];
            if (circle.code60 != 0 || circle.code67 != 0
                || !m_filter.passes(circle.layindex, [&] { return CircleInView(circle, m_view); })) {
                continue;
            }
            ++count;
            if (!take(TwoPi * circle.hankei / m_o)) {
                continue;
            }
            const bool dashed = thinPen && circle.PenStyle != PenStyle::Solid;
            if (!dashed && rows.misses(circle.center.y - circle.hankei, circle.center.y + circle.hankei)) {
                continue;
            }
            DrawArc(canvas, m_centrePixel, m_o, relativeTo(circle.center, m_centre), circle.hankei, 0.0, 0.0,
                1.0, 1.0, 0.0, m_filter.colourOf(circle.PenColor), m_penWidth, circle.PenStyle);
        }

        const auto& arcs = m_drawing.ArcAry;
        const std::size_t arcsFrom = from > circles.size() ? from - circles.size() : 0;
        const std::size_t arcsEnd = std::min(to > circles.size() ? to - circles.size() : 0, arcs.size());
        for (std::size_t i = firstOf(arcsFrom); i < arcsEnd; i += step) {
            prefetchRecord(arcs, i + PrefetchSteps * step, &TArcBlk::center);
            const TArcBlk& arc = arcs[i];
            if (arc.code60 != 0 || arc.code67 != 0
                || !m_filter.passes(arc.layindex, [&] { return ArcInView(arc, m_view); })) {
                continue;
            }
            ++count;
            double end = arc.ed;
            if (arc.st > end) {
                end += 360.0;
                if (arcsToTurn != nullptr) {
                    arcsToTurn->push_back(i);
                }
            }
            if (!take((end - arc.st) * DegToRad * arc.hankei / m_o)) {
                continue;
            }
            const bool chord = std::abs(end - arc.st) <= ChordArcDegrees;
            const bool dashed = thinPen && arc.PenStyle != PenStyle::Solid;
            if (!dashed && rows.misses(arc.center.y - arc.hankei, arc.center.y + arc.hankei)) {
                if (chord) {
                    canvas.restartDashes(); // as the chord's moveTo would
                }
                continue;
            }
            const ScreenColor colour = m_filter.colourOf(arc.PenColor);
            const TAcadPoint c = relativeTo(arc.center, m_centre);
            if (chord) {
                DrawSegment(canvas, m_centrePixel, m_o, PolarPoint(c, arc.st * DegToRad, arc.hankei),
                    PolarPoint(c, end * DegToRad, arc.hankei), 1.0, 1.0, 0.0, colour, m_penWidth,
                    arc.PenStyle);
            } else {
                DrawArc(canvas, m_centrePixel, m_o, c, arc.hankei, arc.st * DegToRad, end * DegToRad, 1.0,
                    1.0, 0.0, colour, m_penWidth, arc.PenStyle);
            }
        }
        return count;
    }

    void drawLine(Canvas& canvas, const TAcadLineBlk& line) const
    {
        DrawSegment(canvas, m_centrePixel, m_o, relativeTo(line.st, m_centre), relativeTo(line.ed, m_centre),
            1.0, 1.0, 0.0, m_filter.colourOf(line.PenColor), m_penWidth, line.PenStyle);
    }

    void drawTexts(Canvas& canvas, WalkResult& result) const
    {
        // The %% codes are replaced once a text is known to be drawn (the result is the same: the
        // filters look at the record, not at the string), and texts below the minimum size leave
        // before any work on their string.
        TextWorkBudget budget {m_textWork};
        for (const TTextBlk& text : m_drawing.TextAry) {
            if (text.code60 != 0 || (text.code70 & 1) != 0 || text.code67 != 0
                || !m_filter.passes(text.layindex, [&] { return TextInView(text, m_view); })) {
                continue;
            }
            ++result.count;
            if (IsTextOutOfSize(text.code40, m_o)) {
                continue;
            }
            if (budget.spent) {
                ++result.textsSkipped;
                continue;
            }
            DrawAcadText(canvas, m_centrePixel, m_o, ReplacePercentCodes(text.str),
                relativeTo(text.pt10, m_centre), relativeTo(text.pt11, m_centre), text.code72, text.code73,
                text.code40, text.code41, text.code50, text.code44, 0.0, m_filter.colourOf(text.PenColor),
                text.code71, text.mtflag, text.pt11, &budget);
            result.textsSkipped += budget.spent ? 1 : 0;
        }
    }

    const TDrawing& m_drawing;
    const EntityFilter& m_filter;
    TAcadPoint m_centre;
    double m_o;
    TAcadBox m_view;
    int m_penWidth;
    QPoint m_centrePixel;
    int m_imageWidth;
    int m_imageHeight;
    bool m_fast;
    std::size_t m_textWork;
    double m_segmentWork;
};

// Whether a redraw is worth two threads: enough entities to pay for the second thread's start,
// a second processor, and, when texts are to be written, the application's font machinery
// (which Qt 6 runs on any thread).
bool worthBands(const TDrawing& drawing, const Canvas& canvas, bool fast, std::size_t bandedFrom)
{
    const std::size_t entities
        = drawing.LineAry.size() + drawing.CircleAry.size() + drawing.ArcAry.size() + drawing.TextAry.size();
    if (entities < bandedFrom || canvas.bandBottom() - canvas.bandTop() < 2
        || std::thread::hardware_concurrency() < 2) {
        return false;
    }
    return fast || drawing.TextAry.empty() || qGuiApp != nullptr;
}

// The lines sorted by band in one part; even, so that the fast preview's every other line starts
// each part afresh.
constexpr std::size_t LinePart = 65536;

// Draws the walk in two bands of canvas's rows, split at row split, side by side.
WalkResult drawInBands(const RedrawWalk& walk, Canvas& canvas, int split, int penWidth, double segmentWork,
    std::vector<std::size_t>& arcsToTurn)
{
    Canvas upper(canvas, canvas.bandTop(), split);
    Canvas lower(canvas, split, canvas.bandBottom());
    // The circles' and arcs' chords cost more to work out than to draw, and a band cannot leave
    // out a dashed one (its place in the pattern runs on): they are worked out once, half on each
    // thread, and both bands draw the two recordings. The lines are sorted by band once, half on
    // each thread, so that neither band walks the whole table.
    const std::size_t middle = walk.curveCount() / 2;
    CanvasRecording firstHalf(middle);
    CanvasRecording secondHalf(walk.curveCount() - middle);
    const bool recordCurves = penWidth <= 1 && walk.curveCount() > 0;
    std::optional<Canvas> firstRecorder;
    std::optional<Canvas> secondRecorder;
    if (recordCurves) {
        firstRecorder.emplace(canvas, 0, 0);
        secondRecorder.emplace(canvas, 0, 0);
        firstRecorder->recordInto(&firstHalf);
        secondRecorder->recordInto(&secondHalf);
    }
    const std::size_t lineCount = walk.lineCount();
    const bool sortLines = lineCount <= std::numeric_limits<std::uint32_t>::max();
    const BandRows upperRows = walk.rowsOf(upper);
    const BandRows lowerRows = walk.rowsOf(lower);
    // The lines are sorted in parts, each taken by whichever thread is free first: the curves'
    // halves seldom cost the same.
    std::vector<BandLines> lineParts(sortLines ? (lineCount + LinePart - 1) / LinePart : 0);
    std::atomic<std::size_t> nextPart {0};
    const auto sortParts = [&] {
        for (std::size_t k = nextPart++; k < lineParts.size(); k = nextPart++) {
            lineParts[k]
                = walk.sortLines(k * LinePart, std::min(lineCount, (k + 1) * LinePart), upperRows, lowerRows);
        }
    };
    RecordedCurves firstCurves;
    RecordedCurves secondCurves;
    std::vector<std::size_t> secondTurned;
    runSideBySide(
        [&] {
            if (recordCurves) {
                secondCurves = walk.record(*secondRecorder, middle, walk.curveCount(), &secondTurned);
            }
            sortParts();
        },
        [&] {
            if (recordCurves) {
                firstCurves = walk.record(*firstRecorder, 0, middle, &arcsToTurn);
            }
            sortParts();
        });
    arcsToTurn.insert(arcsToTurn.end(), secondTurned.begin(), secondTurned.end());

    PreparedWork prepared;
    const int curvesCounted = firstCurves.counted + secondCurves.counted;
    const bool curvesRecorded = curvesCounted > 0 && firstHalf.complete() && secondHalf.complete();
    if (curvesRecorded) {
        prepared.curves = {&firstHalf, &secondHalf};
        prepared.curvesCounted = curvesCounted;
    } else {
        arcsToTurn.clear(); // the upper band's walk collects them
    }
    // The sorted lines leave the budget out of their choice: they are drawn only when no line or
    // curve can be left out for want of work, with room to spare for the rounding of the sums.
    const bool curvesWorkKnown
        = curvesRecorded || (recordCurves ? curvesCounted == 0 : walk.curveCount() == 0);
    const double curvesWork = curvesRecorded ? firstCurves.work + secondCurves.work : 0.0;
    constexpr double RoundingRoom = 1.0e-6;
    double linesWork = 0.0;
    for (const BandLines& part : lineParts) {
        linesWork += part.work;
    }
    if (sortLines && curvesWorkKnown && linesWork + curvesWork <= segmentWork * (1.0 - RoundingRoom)) {
        prepared.lines = lineParts;
    }
    PreparedWork lowerPrepared = prepared;
    lowerPrepared.upperBand = false;
    WalkResult result;
    runSideBySide([&] { walk.run(lower, nullptr, lowerPrepared); },
        [&] { result = walk.run(upper, curvesRecorded ? nullptr : &arcsToTurn, prepared); });
    canvas.takeStateOf(upper);
    return result;
}

} // namespace

int DrawDxfImage(TDrawing& drawing, const QString& layerName, const TAcadPoint& centre, double viewWidth,
    double viewHeight, ScreenColor background, int penWidth, Canvas& canvas, QPoint centrePixel,
    int imageWidth, int imageHeight, double fillFactor, int colourMode, bool drawAll, bool fast,
    RedrawStats* stats, std::size_t textWork, double segmentWork, std::size_t bandedFrom)
{
    if (stats != nullptr) {
        *stats = {};
    }
    const int layerFilter = layerName.isEmpty() ? -1 : LayerIndexOf(drawing, layerName);
    if ((viewWidth == 0.0 && viewHeight == 0.0) || fillFactor == 0.0) {
        return 0;
    }
    const double o = ViewScale(viewWidth, viewHeight, imageWidth, imageHeight, fillFactor);
    const TAcadBox view = ViewBoxOf(centre, o, imageWidth, imageHeight);
    const EntityFilter filter(drawing, layerFilter, drawAll, background, colourMode);
    const RedrawWalk walk(drawing, filter, centre, o, view, penWidth, centrePixel, imageWidth, imageHeight,
        fast, textWork, segmentWork);

    std::vector<std::size_t> arcsToTurn;
    WalkResult result;
    const int split = worthBands(drawing, canvas, fast, bandedFrom)
        ? BandSplitRow(drawing, canvas.bandTop(), canvas.bandBottom(), centre, o, centrePixel)
        : 0;
    if (split > canvas.bandTop() && split < canvas.bandBottom()) {
        result = drawInBands(walk, canvas, split, penWidth, segmentWork, arcsToTurn);
    } else {
        result = walk.run(canvas, &arcsToTurn);
    }
    for (const std::size_t i : arcsToTurn) {
        drawing.ArcAry[i].ed += 360.0;
    }
    if (stats != nullptr) {
        stats->segmentsSkipped = result.segmentsSkipped;
        stats->textsSkipped = result.textsSkipped;
    }
    return result.count;
}

} // namespace zelkova
