#include "dxf/tessellation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dxf/dxf_constants.h"
#include "dxf/geometry.h"
#include "dxf/segment_records.h"
#include "platform/base/rounding.h"
#include "platform/base/vector_state.h"

namespace zelkova {

namespace {

bool hasDefaultExtrusion(const TAcadPoint& extrusion)
{
    return SamePoint(extrusion, DefaultExtrusion, PointTolerance);
}

template <typename Curve> bool isConverted(const Curve& curve, bool convertAll)
{
    return curve.code60 == 0 && (convertAll || !hasDefaultExtrusion(curve.code210));
}

// The scans below read a field or two of each record of tables of up to millions of records.
// A record spans several cache lines, and at that stride the processor's own prefetching falls
// behind: each scan asks for the record this many places ahead.
constexpr std::size_t PrefetchDistance = 16;

template <typename Record, typename Field>
void prefetchAhead(const std::vector<Record>& table, std::size_t i, Field Record::*field)
{
    if (i + PrefetchDistance < table.size()) {
        __builtin_prefetch(&(table[i + PrefetchDistance].*field));
    }
}

// The indices of the curves that a pass converts, in table order: the pass then reads only
// those, and not the whole table a second time.
template <typename Curve>
std::vector<std::size_t> convertedCurves(const std::vector<Curve>& curves, bool convertAll)
{
    std::vector<std::size_t> converted;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        prefetchAhead(curves, i, &Curve::code210);
        if (isConverted(curves[i], convertAll)) {
            converted.push_back(i);
        }
    }
    return converted;
}

template <typename Curve>
void appendChord(
    std::vector<TAcadLineBlk>& lines, const Curve& curve, const TAcadPoint& st, const TAcadPoint& ed)
{
    appendSegment(lines, st, ed, curve.layer, curve.ltype, curve.color).code210 = curve.code210;
}

// The number of whole steps in one turn, rounded up: the most chords an arc needs before its
// chords repeat.
int stepsPerTurn(double stepRadians)
{
    return truncToInt(std::ceil(TwoPi / stepRadians));
}

bool isUsableStep(double step)
{
    return step > 0.0 && std::isfinite(step);
}

int circleSteps(double step)
{
    return roundHalfEven(TwoPi / (step * DegToRad) - 0.5);
}

std::size_t circleChordCount(const TDrawing& drawing, double step, bool convertAll)
{
    std::size_t converted = 0;
    const auto& circles = drawing.CircleAry;
    for (std::size_t i = 0; i < circles.size(); ++i) {
        prefetchAhead(circles, i, &TCircleBlk::code210);
        converted += isConverted(circles[i], convertAll) ? 1 : 0;
    }
    return converted * (static_cast<std::size_t>(std::max(circleSteps(step), 0)) + 1);
}

// The number of whole steps in the arc's sweep, rounded; an arc whose start is past its end runs
// through 0 degrees.
int arcSteps(const TArcBlk& arc, double step)
{
    const double sa = arc.st * DegToRad;
    double ea = arc.ed * DegToRad;
    if (sa > ea) {
        ea += TwoPi;
    }
    return roundHalfEven((ea - sa) / (step * DegToRad));
}

std::size_t arcChordCount(const TDrawing& drawing, double step, bool convertAll)
{
    const int turn = stepsPerTurn(step * DegToRad);
    std::size_t chords = 0;
    const auto& arcs = drawing.ArcAry;
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        prefetchAhead(arcs, i, &TArcBlk::code210);
        if (isConverted(arcs[i], convertAll)) {
            chords += static_cast<std::size_t>(std::clamp(arcSteps(arcs[i], step), 0, turn)) + 1;
        }
    }
    return chords;
}

// The ellipse step is computed as step * pi, then divided by 180.
double ellipseStepRadians(double step)
{
    return step * Pi / 180.0;
}

struct EllipseSweep {
    bool drawn = false;
    double from = 0.0;
    double to = 0.0;
};

EllipseSweep ellipseSweep(const TEllipseBlk& ellipse, double stepRadians)
{
    EllipseSweep sweep;
    const TAcadPoint& e = ellipse.endpoint;
    const double length = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
    // A zero major axis has no direction; such an ellipse is skipped rather than divided by 0.
    if (ellipse.code60 != 0 || !(length > 0.0) || !std::isfinite(length) || !std::isfinite(ellipse.kaisi)
        || !std::isfinite(ellipse.owari)) {
        return sweep;
    }
    sweep.drawn = true;
    sweep.from = ellipse.kaisi;
    sweep.to = ellipse.owari;
    if (sweep.to <= sweep.from) {
        sweep.to += TwoPi; // runs through parameter 0, as an arc does
    }
    // Further turns retrace the first. An end that lies more than a turn before the start is
    // still before it after the turn is added: the loop draws nothing for such an ellipse, and
    // its span is 0 rather than negative (a negative span would count a huge number of chords).
    const double span = std::clamp(sweep.to - sweep.from, 0.0, TwoPi);
    if (!(sweep.from + stepRadians > sweep.from)) {
        // So large a parameter that a step would not move it: the same angle, reduced.
        sweep.from = std::fmod(sweep.from, TwoPi);
    }
    sweep.to = sweep.from + span;
    return sweep;
}

// At most one chord per step of the parameter loop.
std::size_t ellipseChordBound(const TDrawing& drawing, double step)
{
    const double stepRadians = ellipseStepRadians(step);
    std::size_t chords = 0;
    for (const TEllipseBlk& ellipse : drawing.EllipseAry) {
        const EllipseSweep sweep = ellipseSweep(ellipse, stepRadians);
        if (sweep.drawn) {
            chords
                += static_cast<std::size_t>(truncToInt(std::ceil((sweep.to - sweep.from) / stepRadians))) + 1;
        }
    }
    return chords;
}

bool isDrawnSpline(const TSplineBlk& spline)
{
    return spline.code60 == 0 && (spline.code70 & 8) != 0 && spline.code10Ary.size() > 1;
}

std::size_t splineSegmentCount(const TDrawing& drawing)
{
    std::size_t segments = 0;
    for (const TSplineBlk& spline : drawing.SplineAry) {
        segments += isDrawnSpline(spline) ? spline.code10Ary.size() - 1 : 0;
    }
    return segments;
}

} // namespace

std::size_t CurveSegmentsHint(const TDrawing& drawing, double step, bool convertAll)
{
    if (!isUsableStep(step)) {
        return splineSegmentCount(drawing);
    }
    return circleChordCount(drawing, step, convertAll) + arcChordCount(drawing, step, convertAll)
        + ellipseChordBound(drawing, step) + splineSegmentCount(drawing);
}

void CirclesToSegments(TDrawing& drawing, double step, bool convertAll)
{
    clearUpperVectorState();
    if (!isUsableStep(step)) {
        return;
    }
    const int n = circleSteps(step);
    const std::vector<std::size_t> converted = convertedCurves(drawing.CircleAry, convertAll);
    auto& lines = drawing.LineAry;
    lines.reserve(lines.size() + converted.size() * (static_cast<std::size_t>(std::max(n, 0)) + 1));
    for (const std::size_t index : converted) {
        TCircleBlk& circle = drawing.CircleAry[index];
        circle.code67 = -1;
        const TAcadPoint first = PolarPoint(circle.center, 0.0, circle.hankei);
        TAcadPoint open = first;
        double a = step;
        for (int i = 0; i < n; ++i) {
            const TAcadPoint p = PolarPoint(circle.center, a * DegToRad, circle.hankei);
            appendChord(lines, circle, open, p);
            open = p;
            a += step;
        }
        appendChord(lines, circle, open, first);
    }
}

void ArcsToSegments(TDrawing& drawing, double step, bool convertAll)
{
    clearUpperVectorState();
    if (!isUsableStep(step)) {
        return;
    }
    const int turn = stepsPerTurn(step * DegToRad);
    const std::vector<std::size_t> converted = convertedCurves(drawing.ArcAry, convertAll);
    std::size_t chords = 0;
    for (const std::size_t index : converted) {
        chords += static_cast<std::size_t>(std::clamp(arcSteps(drawing.ArcAry[index], step), 0, turn)) + 1;
    }
    auto& lines = drawing.LineAry;
    lines.reserve(lines.size() + chords);
    for (const std::size_t index : converted) {
        TArcBlk& arc = drawing.ArcAry[index];
        arc.code67 = -1;
        const int n = arcSteps(arc, step);
        // Angles beyond one turn (only from odd files) would repeat the chords of the first turn
        // up to billions of times; draw that turn once and then the last chord to the end.
        const int repeats = std::min(n, turn);
        TAcadPoint open = PolarPoint(arc.center, arc.st * DegToRad, arc.hankei);
        double a = arc.st + step;
        for (int i = 0; i < repeats; ++i) {
            const TAcadPoint p = PolarPoint(arc.center, a * DegToRad, arc.hankei);
            appendChord(lines, arc, open, p);
            open = p;
            a += step;
        }
        if (repeats < n) {
            open = PolarPoint(arc.center, (arc.st + n * step) * DegToRad, arc.hankei);
        }
        appendChord(lines, arc, open, PolarPoint(arc.center, arc.ed * DegToRad, arc.hankei));
    }
}

void EllipsesToSegments(TDrawing& drawing, double step)
{
    clearUpperVectorState();
    if (!isUsableStep(step)) {
        return;
    }
    const double stepRadians = ellipseStepRadians(step);
    auto& lines = drawing.LineAry;
    lines.reserve(lines.size() + ellipseChordBound(drawing, step));
    for (const TEllipseBlk& ellipse : drawing.EllipseAry) {
        const EllipseSweep sweep = ellipseSweep(ellipse, stepRadians);
        if (!sweep.drawn) {
            continue;
        }
        const TAcadPoint& e = ellipse.endpoint;
        const double major = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
        const TAcadPoint u {e.x / major, e.y / major, e.z / major};
        const TAcadPoint& normal = ellipse.code210;
        const TAcadPoint v = CrossProduct(u, normal);
        auto pointAt = [&](double t) {
            TAcadPoint local = PolarPoint(TAcadPoint {}, t, major);
            local.y = -local.y * ellipse.henpei;
            local.z = 0.0;
            return LocalToWorld(local, ellipse.center, u, v, normal);
        };
        double t = sweep.from;
        TAcadPoint previous = pointAt(t);
        while (t < sweep.to) {
            const double next = t + stepRadians;
            if (!(next > t)) {
                break; // a parameter so large that the step no longer counts
            }
            t = next > sweep.to ? sweep.to : next;
            const TAcadPoint p = pointAt(t);
            if (!SamePoint(previous, p, PointTolerance)) {
                appendSegment(lines, previous, p, ellipse.layer, ellipse.ltype, ellipse.color).code210
                    = DefaultExtrusion;
            }
            previous = p;
        }
    }
}

void SplinesToSegments(TDrawing& drawing)
{
    auto& lines = drawing.LineAry;
    lines.reserve(lines.size() + splineSegmentCount(drawing));
    for (const TSplineBlk& spline : drawing.SplineAry) {
        if (!isDrawnSpline(spline)) {
            continue;
        }
        const auto& points = spline.code10Ary;
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            appendSegment(lines, points[k], points[k + 1], spline.layer, spline.ltype, spline.color).bname
                = spline.bname;
        }
    }
}

void MapSegmentToWorld(TAcadLineBlk& line)
{
    line.st = OcsToWcs(line.st, line.code210);
    line.ed = OcsToWcs(line.ed, line.code210);
}

void SegmentsOcsToWcs(TDrawing& drawing)
{
    clearUpperVectorState();
    auto& lines = drawing.LineAry;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        prefetchAhead(lines, i, &TAcadLineBlk::code210);
        SegmentOcsToWcs(lines[i]);
    }
}

void TextsOcsToWcs(TDrawing& drawing)
{
    clearUpperVectorState();
    auto& texts = drawing.TextAry;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        prefetchAhead(texts, i, &TTextBlk::code210);
        TTextBlk& text = texts[i];
        if (hasDefaultExtrusion(text.code210)) {
            continue;
        }
        text.pt10 = OcsToWcs(text.pt10, text.code210);
        text.pt11 = OcsToWcs(text.pt11, text.code210);
        const TAcadPoint origin = OcsToWcs(TAcadPoint {}, text.code210);
        const TAcadPoint xAxis = OcsToWcs(TAcadPoint {100.0, 0.0, 0.0}, text.code210);
        text.code50 += PointAngle(origin, xAxis) * RadToDeg;
    }
}

} // namespace zelkova
