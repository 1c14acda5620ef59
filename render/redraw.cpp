#include "render/redraw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "dxf/color_mapping.h"
#include "dxf/dxf_constants.h"
#include "dxf/geometry.h"
#include "platform/canvas/canvas.h"
#include "platform/text/string_replace.h"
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

int DrawDxfImage(TDrawing& drawing, const QString& layerName, const TAcadPoint& centre, double viewWidth,
    double viewHeight, ScreenColor background, int penWidth, Canvas& canvas, QPoint centrePixel,
    int imageWidth, int imageHeight, double fillFactor, int colourMode, bool drawAll, bool fast,
    RedrawStats* stats, std::size_t textWork, double segmentWork)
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
    const std::size_t step = fast ? 2 : 1;
    int count = 0;
    SegmentWorkBudget segmentBudget(segmentWork, imageWidth, imageHeight);

    for (std::size_t i = 0; i < drawing.LineAry.size(); i += step) {
        prefetchRecord(drawing.LineAry, i + PrefetchSteps * step, &TAcadLineBlk::st);
        const TAcadLineBlk& line = drawing.LineAry[i];
        if (line.code60 != 0 || line.code67 != 0
            || !filter.passes(line.layindex, [&] { return LineInView(line, view); })) {
            continue;
        }
        ++count;
        if (!segmentBudget.take(std::hypot(line.ed.x - line.st.x, line.ed.y - line.st.y) / o)) {
            continue;
        }
        DrawSegment(canvas, centrePixel, o, relativeTo(line.st, centre), relativeTo(line.ed, centre), 1.0,
            1.0, 0.0, filter.colourOf(line.PenColor), penWidth, line.PenStyle);
    }

    for (std::size_t i = 0; i < drawing.CircleAry.size(); i += step) {
        prefetchRecord(drawing.CircleAry, i + PrefetchSteps * step, &TCircleBlk::center);
        const TCircleBlk& circle = drawing.CircleAry[i];
        if (circle.code60 != 0 || circle.code67 != 0
            || !filter.passes(circle.layindex, [&] { return CircleInView(circle, view); })) {
            continue;
        }
        ++count;
        if (!segmentBudget.take(TwoPi * circle.hankei / o)) {
            continue;
        }
        DrawArc(canvas, centrePixel, o, relativeTo(circle.center, centre), circle.hankei, 0.0, 0.0, 1.0, 1.0,
            0.0, filter.colourOf(circle.PenColor), penWidth, circle.PenStyle);
    }

    for (std::size_t i = 0; i < drawing.ArcAry.size(); i += step) {
        prefetchRecord(drawing.ArcAry, i + PrefetchSteps * step, &TArcBlk::center);
        TArcBlk& arc = drawing.ArcAry[i];
        if (arc.code60 != 0 || arc.code67 != 0
            || !filter.passes(arc.layindex, [&] { return ArcInView(arc, view); })) {
            continue;
        }
        ++count;
        const ScreenColor colour = filter.colourOf(arc.PenColor);
        if (arc.st > arc.ed) {
            arc.ed += 360.0;
        }
        if (!segmentBudget.take((arc.ed - arc.st) * DegToRad * arc.hankei / o)) {
            continue;
        }
        const TAcadPoint c = relativeTo(arc.center, centre);
        if (std::abs(arc.ed - arc.st) <= ChordArcDegrees) {
            DrawSegment(canvas, centrePixel, o, PolarPoint(c, arc.st * DegToRad, arc.hankei),
                PolarPoint(c, arc.ed * DegToRad, arc.hankei), 1.0, 1.0, 0.0, colour, penWidth, arc.PenStyle);
        } else {
            DrawArc(canvas, centrePixel, o, c, arc.hankei, arc.st * DegToRad, arc.ed * DegToRad, 1.0, 1.0,
                0.0, colour, penWidth, arc.PenStyle);
        }
    }

    if (stats != nullptr) {
        stats->segmentsSkipped = segmentBudget.skipped;
    }
    if (fast) {
        return count;
    }
    // The %% codes are replaced once a text is known to be drawn (the result is the same: the
    // filters look at the record, not at the string), and texts below the minimum size leave
    // before any work on their string.
    TextWorkBudget budget {textWork};
    std::size_t skipped = 0;
    for (const TTextBlk& text : drawing.TextAry) {
        if (text.code60 != 0 || (text.code70 & 1) != 0 || text.code67 != 0
            || !filter.passes(text.layindex, [&] { return TextInView(text, view); })) {
            continue;
        }
        ++count;
        if (IsTextOutOfSize(text.code40, o)) {
            continue;
        }
        if (budget.spent) {
            ++skipped;
            continue;
        }
        DrawAcadText(canvas, centrePixel, o, ReplacePercentCodes(text.str), relativeTo(text.pt10, centre),
            relativeTo(text.pt11, centre), text.code72, text.code73, text.code40, text.code41, text.code50,
            text.code44, 0.0, filter.colourOf(text.PenColor), text.code71, text.mtflag, text.pt11, &budget);
        skipped += budget.spent ? 1 : 0;
    }
    if (stats != nullptr) {
        stats->textsSkipped = skipped;
    }
    return count;
}

} // namespace zelkova
