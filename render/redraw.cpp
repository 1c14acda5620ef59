#include "render/redraw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <thread>
#include <vector>

#include <QGuiApplication>

#include "dxf/color_mapping.h"
#include "dxf/dxf_constants.h"
#include "dxf/geometry.h"
#include "platform/base/side_by_side.h"
#include "platform/canvas/canvas.h"
#include "platform/text/string_replace.h"
#include "render/band_split.h"
#include "render/primitives.h"
#include "render/text_drawing.h"
#include "render/view_tests.h"
#include "render/view_transform.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

// An arc spanning at most this many degrees is drawn as its chord.
constexpr double ChordArcDegrees = 1.0;

// The walks below read a few fields of every (or, in the fast preview, every other) record of
// tables of up to millions of records. A record takes 100 to 200 bytes, and the fields in use
// (the geometry up to the flags at its end) span two or three cache lines; at that stride the
// processor's own prefetching falls behind, and a walk left to it waits for memory at each
// record for much of a pan preview frame. Each walk therefore asks for the record this many
// steps ahead.
constexpr std::size_t PrefetchSteps = 8;

// Asks for the cache lines of table[i] from its field first to its end; nothing beyond the table.
template <typename Record, typename Field>
void prefetchRecord(const std::vector<Record>& table, std::size_t i, Field Record::*first)
{
    if (i >= table.size()) {
        return;
    }
    constexpr std::size_t CacheLine = 64;
    const char* const record = reinterpret_cast<const char*>(&table[i]);
    const auto from = static_cast<std::size_t>(reinterpret_cast<const char*>(&(table[i].*first)) - record);
    for (std::size_t offset = from; offset < sizeof(Record); offset += CacheLine) {
        __builtin_prefetch(record + offset);
    }
    __builtin_prefetch(record + sizeof(Record) - 1);
}

TAcadPoint relativeTo(const TAcadPoint& p, const TAcadPoint& centre)
{
    return {p.x - centre.x, p.y - centre.y, p.z};
}

// The filters shared by the four tables, and the colour choice.
class EntityFilter {
public:
    EntityFilter(
        const TDrawing& drawing, int layerFilter, bool drawAll, ScreenColor background, int colourMode)
        : m_layerFilter(layerFilter)
        , m_drawAll(drawAll)
        , m_background(background & 0xFFFFFF)
        , m_inverse(InvertColor(background))
        , m_colourMode(colourMode)
    {
        // The layers' visible flags as a table of their own, read once per entity without a call
        // into the layer table (answers as IsLayerIndexVisible's).
        m_layerVisible.reserve(drawing.LayerAry.size());
        for (const TLayer& layer : drawing.LayerAry) {
            m_layerVisible.push_back(layer.visible ? 1 : 0);
        }
    }

    // Whether an entity on layer index layindex passes; inView is asked only when needed.
    template <typename InView> bool passes(int layindex, InView&& inView) const
    {
        if (m_layerFilter >= 0) {
            return layindex == m_layerFilter;
        }
        return isLayerVisible(layindex) && (m_drawAll || inView());
    }

    ScreenColor colourOf(ScreenColor penColor) const
    {
        if (m_colourMode == ColourModeInverse || (penColor & 0xFFFFFF) == m_background) {
            return m_inverse;
        }
        return penColor;
    }

private:
    // A layer index outside the table (an entity whose layer is not in it) counts as visible.
    bool isLayerVisible(int layindex) const
    {
        return layindex < 0 || static_cast<std::size_t>(layindex) >= m_layerVisible.size()
            || m_layerVisible[static_cast<std::size_t>(layindex)] != 0;
    }

    std::vector<char> m_layerVisible;
    int m_layerFilter;
    bool m_drawAll;
    ScreenColor m_background;
    ScreenColor m_inverse;
    int m_colourMode;
};

// The pixels the lines, circles and arcs of one redraw may still set. Once one is left out,
// every later one is too, so that what is drawn does not depend on the sizes of what follows.
class SegmentWorkBudget {
public:
    SegmentWorkBudget(double work, int imageWidth, int imageHeight)
        : m_left(work)
        , m_most(2.0 * (std::max(imageWidth, 1) + std::max(imageHeight, 1)))
    {
    }

    // Takes the work of a segment or curve of this length in pixels; false when it is left out.
    bool take(double pixels)
    {
        const double cost = 1.0 + (std::isfinite(pixels) ? std::min(std::abs(pixels), m_most) : m_most);
        if (cost > m_left) {
            m_left = 0.0;
            ++skipped;
            return false;
        }
        m_left -= cost;
        return true;
    }

    std::size_t skipped = 0;

private:
    double m_left;
    double m_most; ///< what a segment or curve through the image can set at most
};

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

// The rows of a canvas's band as drawing y coordinates: what lies wholly above or below them
// (with a margin for rounding and the pen's width) cannot set a pixel there.
class Rows {
public:
    Rows() = default; // no rows left out
    Rows(const Canvas& canvas, const TAcadPoint& centre, double o, QPoint centrePixel, int penWidth)
    {
        if (canvas.bandTop() == 0 && canvas.bandBottom() == canvas.height()) {
            return; // the whole image: nothing is left out
        }
        const double margin = std::max(penWidth, 1) + 2.0;
        // Pixel row r shows the drawing's y = centre.y - (r - centrePixel.y) * o.
        m_lowest = centre.y - (canvas.bandBottom() - 1 + margin - centrePixel.y()) * o;
        m_highest = centre.y - (canvas.bandTop() - margin - centrePixel.y()) * o;
    }

    // Whether drawing y from low to high lies wholly outside the rows; false for NaN.
    bool misses(double low, double high) const { return high < m_lowest || low > m_highest; }

private:
    double m_lowest = -std::numeric_limits<double>::infinity();
    double m_highest = std::numeric_limits<double>::infinity();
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

    // Draws the whole walk into canvas. curves, when given, holds the recordings of the circles
    // and arcs in order (each made by record()), drawn in place of the walk over them.
    WalkResult run(Canvas& canvas, std::vector<std::size_t>* arcsToTurn,
        std::initializer_list<const CanvasRecording*> curves = {}, int curvesCounted = 0) const
    {
        Rows rows(canvas, m_centre, m_o, m_centrePixel, m_penWidth);
        WalkResult result;
        SegmentWorkBudget segmentBudget(m_segmentWork, m_imageWidth, m_imageHeight);
        drawLines(canvas, rows, segmentBudget, result);
        const auto take = [&segmentBudget](double pixels) {
            return segmentBudget.take(pixels);
        };
        if (curves.size() == 0) {
            result.count += walkCurves(canvas, rows, 0, curveCount(), arcsToTurn, take);
        } else {
            for (const CanvasRecording* recording : curves) {
                canvas.replay(*recording, take);
            }
            result.count += curvesCounted;
        }
        result.segmentsSkipped = segmentBudget.skipped;
        if (!m_fast) {
            drawTexts(canvas, result);
        }
        return result;
    }

    // Records the circles and arcs from..to - 1 of the curve sequence on recorder, each after a
    // mark holding the pixels it costs, and returns how many passed the filters.
    int record(Canvas& recorder, std::size_t from, std::size_t to, std::vector<std::size_t>* arcsToTurn) const
    {
        return walkCurves(recorder, Rows(), from, to, arcsToTurn, [&recorder](double pixels) {
            recorder.recordMark(pixels);
            return true;
        });
    }

private:
    void drawLines(
        Canvas& canvas, const Rows& rows, SegmentWorkBudget& segmentBudget, WalkResult& result) const
    {
        const std::size_t step = m_fast ? 2 : 1;
        // A line starts the dash pattern afresh, so a line left out changes nothing for the next
        // line; only the last one's place in the pattern runs on into the curves. When that one
        // was left out it is drawn after all (which sets no pixel in these rows).
        const auto& lines = m_drawing.LineAry;
        const TAcadLineBlk* lastLeftOut = nullptr;
        for (std::size_t i = 0; i < lines.size(); i += step) {
            prefetchRecord(lines, i + PrefetchSteps * step, &TAcadLineBlk::st);
            const TAcadLineBlk& line = lines[i];
            if (line.code60 != 0 || line.code67 != 0
                || !m_filter.passes(line.layindex, [&] { return LineInView(line, m_view); })) {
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

    // Walks the circles and arcs from..to - 1 of the curve sequence (every other one in the fast
    // preview), asking take(pixels) of each that passes the filters whether it is drawn; returns
    // how many passed.
    template <typename Take>
    int walkCurves(Canvas& canvas, const Rows& rows, std::size_t from, std::size_t to,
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
        Canvas upper(canvas, canvas.bandTop(), split);
        Canvas lower(canvas, split, canvas.bandBottom());
        // The circles' and arcs' chords cost more to work out than to draw, and a band cannot
        // leave out a dashed one (its place in the pattern runs on): they are worked out once,
        // half on each thread, and both bands draw the two recordings.
        CanvasRecording firstHalf;
        CanvasRecording secondHalf;
        int curvesCounted = 0;
        if (penWidth <= 1 && walk.curveCount() > 0) {
            Canvas firstRecorder(canvas, 0, 0);
            Canvas secondRecorder(canvas, 0, 0);
            firstRecorder.recordInto(&firstHalf);
            secondRecorder.recordInto(&secondHalf);
            const std::size_t middle = walk.curveCount() / 2;
            std::vector<std::size_t> secondTurned;
            int secondCounted = 0;
            runSideBySide(
                [&] {
                    secondCounted = walk.record(secondRecorder, middle, walk.curveCount(), &secondTurned);
                },
                [&] { curvesCounted = walk.record(firstRecorder, 0, middle, &arcsToTurn); });
            curvesCounted += secondCounted;
            arcsToTurn.insert(arcsToTurn.end(), secondTurned.begin(), secondTurned.end());
        }
        if (curvesCounted > 0 && firstHalf.complete() && secondHalf.complete()) {
            runSideBySide(
                [&] {
                    walk.run(lower, nullptr, {&firstHalf, &secondHalf}, curvesCounted);
                },
                [&] {
                    result = walk.run(upper, nullptr, {&firstHalf, &secondHalf}, curvesCounted);
                });
        } else {
            arcsToTurn.clear();
            runSideBySide([&] { walk.run(lower, nullptr); }, [&] { result = walk.run(upper, &arcsToTurn); });
        }
        canvas.takeStateOf(upper);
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
