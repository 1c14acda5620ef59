#include "dxf/tessellation.h"

#include <algorithm>
#include <cmath>

#include "dxf/dxf_constants.h"
#include "dxf/geometry.h"
#include "dxf/segment_records.h"
#include "platform/base/rounding.h"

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

template <typename Curve> TAcadLineBlk chordOf(const Curve& curve, const TAcadPoint& st, const TAcadPoint& ed)
{
    TAcadLineBlk chord = makeSegment(st, ed, curve.layer, curve.ltype, curve.color);
    chord.code210 = curve.code210;
    return chord;
}

// The number of whole steps in one turn, rounded up: the most chords an arc needs before its
// chords repeat.
int stepsPerTurn(double stepRadians)
{
    return truncToInt(std::ceil(TwoPi / stepRadians));
}

} // namespace

void CirclesToSegments(TDrawing& drawing, double step, bool convertAll)
{
    if (!(step > 0.0) || !std::isfinite(step)) {
        return;
    }
    const int n = roundHalfEven(TwoPi / (step * DegToRad) - 0.5);
    std::size_t converted = 0;
    for (const TCircleBlk& circle : drawing.CircleAry) {
        converted += isConverted(circle, convertAll) ? 1 : 0;
    }
    if (converted == 0) {
        return;
    }
    auto& lines = drawing.LineAry;
    lines.reserve(lines.size() + converted * static_cast<std::size_t>(n + 1));
    for (TCircleBlk& circle : drawing.CircleAry) {
        if (!isConverted(circle, convertAll)) {
            continue;
        }
        circle.code67 = -1;
        const TAcadPoint first = PolarPoint(circle.center, 0.0, circle.hankei);
        TAcadPoint open = first;
        double a = step;
        for (int i = 0; i < n; ++i) {
            const TAcadPoint p = PolarPoint(circle.center, a * DegToRad, circle.hankei);
            lines.push_back(chordOf(circle, open, p));
            open = p;
            a += step;
        }
        lines.push_back(chordOf(circle, open, first));
    }
}

void ArcsToSegments(TDrawing& drawing, double step, bool convertAll)
{
    if (!(step > 0.0) || !std::isfinite(step)) {
        return;
    }
    const double stepRadians = step * DegToRad;
    const int turn = stepsPerTurn(stepRadians);
    auto stepsOf = [&](const TArcBlk& arc) {
        const double sa = arc.st * DegToRad;
        double ea = arc.ed * DegToRad;
        if (sa > ea) {
            ea += TwoPi;
        }
        return roundHalfEven((ea - sa) / stepRadians);
    };
    std::size_t chords = 0;
    for (const TArcBlk& arc : drawing.ArcAry) {
        if (isConverted(arc, convertAll)) {
            chords += static_cast<std::size_t>(std::clamp(stepsOf(arc), 0, turn)) + 1;
        }
    }
    if (chords == 0) {
        return;
    }
    auto& lines = drawing.LineAry;
    lines.reserve(lines.size() + chords);
    for (TArcBlk& arc : drawing.ArcAry) {
        if (!isConverted(arc, convertAll)) {
            continue;
        }
        arc.code67 = -1;
        const int n = stepsOf(arc);
        // Angles beyond one turn (only from odd files) would repeat the chords of the first turn
        // up to billions of times; draw that turn once and then the last chord to the end.
        const int repeats = std::min(n, turn);
        TAcadPoint open = PolarPoint(arc.center, arc.st * DegToRad, arc.hankei);
        double a = arc.st + step;
        for (int i = 0; i < repeats; ++i) {
            const TAcadPoint p = PolarPoint(arc.center, a * DegToRad, arc.hankei);
            lines.push_back(chordOf(arc, open, p));
            open = p;
            a += step;
        }
        if (repeats < n) {
            open = PolarPoint(arc.center, (arc.st + n * step) * DegToRad, arc.hankei);
        }
        lines.push_back(chordOf(arc, open, PolarPoint(arc.center, arc.ed * DegToRad, arc.hankei)));
    }
}

void EllipsesToSegments(TDrawing& drawing, double step)
{
    if (!(step > 0.0) || !std::isfinite(step)) {
        return;
    }
    const double stepRadians = step * Pi / 180.0;
    struct Sweep {
        bool drawn = false;
        double from = 0.0;
        double to = 0.0;
    };
    auto sweepOf = [stepRadians](const TEllipseBlk& ellipse) {
        Sweep sweep;
        const double length = std::sqrt(ellipse.endpoint.x * ellipse.endpoint.x
            + ellipse.endpoint.y * ellipse.endpoint.y + ellipse.endpoint.z * ellipse.endpoint.z);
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
        const double span = std::min(sweep.to - sweep.from, TwoPi); // further turns retrace the first
        if (!(sweep.from + stepRadians > sweep.from)) {
            // So large a parameter that a step would not move it: the same angle, reduced.
            sweep.from = std::fmod(sweep.from, TwoPi);
        }
        sweep.to = sweep.from + span;
        return sweep;
    };
    std::size_t chords = 0;
    for (const TEllipseBlk& ellipse : drawing.EllipseAry) {
        const Sweep sweep = sweepOf(ellipse);
        if (sweep.drawn) {
            chords
                += static_cast<std::size_t>(truncToInt(std::ceil((sweep.to - sweep.from) / stepRadians))) + 1;
        }
    }
    auto& lines = drawing.LineAry;
    lines.reserve(lines.size() + chords);
    for (const TEllipseBlk& ellipse : drawing.EllipseAry) {
        const Sweep sweep = sweepOf(ellipse);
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
                TAcadLineBlk chord = makeSegment(previous, p, ellipse.layer, ellipse.ltype, ellipse.color);
                chord.code210 = DefaultExtrusion;
                lines.push_back(std::move(chord));
            }
            previous = p;
        }
    }
}

void SplinesToSegments(TDrawing& drawing)
{
    auto drawn = [](const TSplineBlk& spline) {
        return spline.code60 == 0 && (spline.code70 & 8) != 0 && spline.code10Ary.size() > 1;
    };
    std::size_t segments = 0;
    for (const TSplineBlk& spline : drawing.SplineAry) {
        segments += drawn(spline) ? spline.code10Ary.size() - 1 : 0;
    }
    auto& lines = drawing.LineAry;
    lines.reserve(lines.size() + segments);
    for (const TSplineBlk& spline : drawing.SplineAry) {
        if (!drawn(spline)) {
            continue;
        }
        const auto& points = spline.code10Ary;
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            TAcadLineBlk segment
                = makeSegment(points[k], points[k + 1], spline.layer, spline.ltype, spline.color);
            segment.bname = spline.bname;
            lines.push_back(std::move(segment));
        }
    }
}

void SegmentsOcsToWcs(TDrawing& drawing)
{
    for (TAcadLineBlk& line : drawing.LineAry) {
        if (!hasDefaultExtrusion(line.code210)) {
            line.st = OcsToWcs(line.st, line.code210);
            line.ed = OcsToWcs(line.ed, line.code210);
        }
    }
}

void TextsOcsToWcs(TDrawing& drawing)
{
    for (TTextBlk& text : drawing.TextAry) {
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
