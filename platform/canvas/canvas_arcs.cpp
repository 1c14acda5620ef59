#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include <QVarLengthArray>

#include "platform/base/fast_sin_cos.h"
#include "platform/base/rounding.h"
#include "platform/canvas/canvas.h"

// The canvas's arcs: GDI-style arcs by bounding rectangle and radial points, and arcs of an
// ellipse by centre, radii and angles, both drawn as chains of chords.
namespace zelkova {

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 6.283185307179586;

// Largest distance in pixels by which the chords of a tessellated arc may leave the curve.
constexpr double ArcTolerance = 0.25;

// An upper bound for the chords of one arc; only reached by wild input.
constexpr int MaxArcChords = 1 << 20;

// The angle of the ray from (cx, cy) to (x, y), counter-clockwise as seen on the screen.
double screenAngle(double cx, double cy, double x, double y)
{
    return std::atan2(-(y - cy), x - cx);
}

// The angle between chord ends that keeps the chords within the tolerance of a curve of this
// radius in pixels.
double chordStep(double radius)
{
    return radius > ArcTolerance ? 2.0 * std::acos(1.0 - ArcTolerance / radius) : Pi;
}

int chordCount(double length, double step)
{
    return std::clamp(static_cast<int>(std::ceil(length / step)), 1, MaxArcChords);
}

} // namespace

void Canvas::arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    const double cx = (static_cast<double>(left) + right) / 2.0;
    const double cy = (static_cast<double>(top) + bottom) / 2.0;
    const double rx = std::abs(static_cast<double>(right) - left) / 2.0;
    const double ry = std::abs(static_cast<double>(bottom) - top) / 2.0;
    // The radial points give rays; on an ellipse the ray's angle maps to the curve's parameter.
    const auto parameterOf = [&](int x, int y) {
        const double a = screenAngle(cx, cy, x, y);
        return std::atan2(rx * std::sin(a), ry * std::cos(a));
    };
    const auto rangeOf = [&](double& start, double& sweep) {
        start = parameterOf(xStart, yStart);
        sweep = TwoPi;
        if (xStart != xEnd || yStart != yEnd) {
            sweep = parameterOf(xEnd, yEnd) - start;
            while (sweep <= 0.0) {
                sweep += TwoPi;
            }
            while (sweep > TwoPi) {
                sweep -= TwoPi;
            }
        }
    };
    const double radius = std::max(rx, ry);
    if (radius > ArcChordCache::LargestRadius || std::abs(cx) > ArcChordCache::FarthestCentre
        || std::abs(cy) > ArcChordCache::FarthestCentre) {
        double start = 0.0;
        double sweep = 0.0;
        rangeOf(start, sweep);
        ellipticArc(cx, cy, rx, ry, start, sweep);
        return;
    }
    if (arcMissesImage(cx, cy, rx, ry)) {
        return;
    }
    // The range and the chord ends relative to the centre depend only on the key: they are
    // worked out (exactly as ellipticArc would) for the first arc of a key and taken over by
    // the next ones.
    const auto offset = [](int a, int b) {
        return static_cast<std::int64_t>(a) - b;
    };
    ArcChords& chords = m_arcChords.slotOf({offset(right, left), offset(bottom, top), offset(xStart, left),
        offset(yStart, top), offset(xEnd, left), offset(yEnd, top)});
    if (!chords.known) {
        rangeOf(chords.start, chords.sweep);
        const double from = chords.start;
        const double length = chords.sweep;
        const int n = chordCount(length, chordStep(radius));
        chords.unit.clear();
        // The chord ends are only ever rounded to pixels, at cx + rx * cos t and cy - ry * sin t,
        // and cx and cy are whole or half pixels by the rectangle's size: where the polynomial
        // sine and cosine put both well clear of halfway between two pixels, they round as the
        // library's would wherever the arc sits.
        const double halfX = (right - left) % 2 == 0 ? 0.0 : 0.5;
        const double halfY = (bottom - top) % 2 == 0 ? 0.0 : 0.5;
        for (int i = 0; i <= n; ++i) {
            const double t = from + length * i / n;
            if (std::abs(t) <= FastSinCosLimit) {
                const SinCos fast = FastSinCos(t);
                int pixel = 0;
                if (roundsClearOfHalfway(halfX + rx * fast.cos, ArcChordCache::RoundingMargin, pixel)
                    && roundsClearOfHalfway(halfY - ry * fast.sin, ArcChordCache::RoundingMargin, pixel)) {
                    chords.unit.emplace_back(fast.cos, fast.sin);
                    continue;
                }
            }
            chords.unit.emplace_back(std::cos(t), std::sin(t));
        }
        chords.known = true;
    }
    m_arcExact.clear();
    for (const auto& [c, s] : chords.unit) {
        m_arcExact.emplace_back(cx + rx * c, cy - ry * s);
    }
    drawChordChain();
}

bool Canvas::arcMissesImage(double cx, double cy, double rx, double ry) const
{
    const double margin = m_penWidth + 2.0;
    return cx + rx < -margin || cx - rx > m_width - 1 + margin || cy + ry < -margin
        || cy - ry > m_height - 1 + margin;
}

void Canvas::ellipticArc(double cx, double cy, double rx, double ry, double startAngle, double sweep)
{
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx) || !std::isfinite(ry)
        || !std::isfinite(startAngle) || !(sweep > 0.0)) {
        return;
    }
    sweep = std::min(sweep, TwoPi);
    if (arcMissesImage(cx, cy, rx, ry)) {
        return;
    }
    const double margin = m_penWidth + 2.0;
    const double xmin = -margin;
    const double ymin = -margin;
    const double xmax = m_width - 1 + margin;
    const double ymax = m_height - 1 + margin;

    // The parameter ranges to draw: the whole arc, or for a large circle only the part that
    // passes through the image (at most four ranges). They are held in place, and the chord ends
    // in the canvas's buffers: a large drawing has hundreds of thousands of arcs of two or three
    // chords, and a heap allocation costs about as much as such an arc's pixels.
    QVarLengthArray<std::pair<double, double>, 4> ranges {{startAngle, sweep}};
    const double radius = std::max(rx, ry);
    if (rx == ry && radius > 1024.0) {
        const double nearX = std::clamp(cx, xmin, xmax);
        const double nearY = std::clamp(cy, ymin, ymax);
        const double farX = std::max(std::abs(cx - xmin), std::abs(cx - xmax));
        const double farY = std::max(std::abs(cy - ymin), std::abs(cy - ymax));
        if (std::hypot(cx - nearX, cy - nearY) > radius + 1.0 || std::hypot(farX, farY) < radius - 1.0) {
            return; // the circle passes beside the image or around it
        }
        if (nearX != cx || nearY != cy) {
            // Seen from a centre outside it, the image spans less than half a turn.
            const double ref = screenAngle(cx, cy, (xmin + xmax) / 2.0, (ymin + ymax) / 2.0);
            double lo = 0.0;
            double hi = 0.0;
            for (const auto& [x, y] : {std::pair {xmin, ymin}, std::pair {xmax, ymin}, std::pair {xmin, ymax},
                     std::pair {xmax, ymax}}) {
                const double d = std::remainder(screenAngle(cx, cy, x, y) - ref, TwoPi);
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
            ranges.clear();
            double windowStart = std::remainder(ref + lo - startAngle, TwoPi) + startAngle - TwoPi;
            const double windowLength = hi - lo;
            for (int k = 0; k < 4; ++k, windowStart += TwoPi) {
                const double a = std::max(windowStart, startAngle);
                const double b = std::min(windowStart + windowLength, startAngle + sweep);
                if (b > a) {
                    ranges.emplace_back(a, b - a);
                }
            }
        }
    }

    const double step = chordStep(radius);
    for (const auto& [from, length] : ranges) {
        const int chords = chordCount(length, step);
        m_arcExact.clear();
        m_arcExact.reserve(static_cast<std::size_t>(chords) + 1);
        for (int i = 0; i <= chords; ++i) {
            const double t = from + length * i / chords;
            m_arcExact.emplace_back(cx + rx * std::cos(t), cy - ry * std::sin(t));
        }
        drawChordChain();
    }
}

void Canvas::drawChordChain()
{
    const std::vector<std::pair<double, double>>& exact = m_arcExact;
    const bool safe
        = std::all_of(exact.begin(), exact.end(), [](const auto& p) { return isSafe(p.first, p.second); });
    if (!safe) {
        for (std::size_t i = 1; i < exact.size(); ++i) {
            drawSegment(exact[i - 1].first, exact[i - 1].second, exact[i].first, exact[i].second);
        }
        return;
    }
    std::vector<QPoint>& points = m_arcPoints;
    points.clear();
    for (const auto& [x, y] : exact) {
        const QPoint p(roundHalfEven(x), roundHalfEven(y));
        if (points.empty() || points.back() != p) {
            points.push_back(p);
        }
    }
    if (m_recording != nullptr) {
        if (m_penWidth != 1) {
            recordingUnkept();
            return;
        }
        if (m_recording->roomFor(points.size())) {
            std::vector<QPoint>& kept = m_recording->m_points;
            m_recording->m_steps.push_back({.kind = CanvasRecording::Kind::Chain,
                .style = m_penStyle,
                .colour = m_penColor,
                .a = static_cast<std::int32_t>(kept.size()),
                .b = static_cast<std::int32_t>(points.size())});
            kept.insert(kept.end(), points.begin(), points.end());
        }
        return;
    }
    drawPointChain(std::span<const QPoint>(points));
}

void Canvas::drawPointChain(std::span<const QPoint> points)
{
    if (points.size() == 1) {
        // An arc that rounds to one pixel still shows that pixel.
        const QPoint p = points.front();
        if (inBand(p.x(), p.y())) {
            plot(p.x(), p.y(), m_penRgb);
        }
    } else if (m_penWidth == 1) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            rasterizeLine(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y());
        }
        // An open arc shows both of its ends; a closed one has drawn its end as its start.
        const QPoint end = points.back();
        const std::vector<bool>& dashes = *m_dashes;
        const bool dashOn = dashes.empty() || dashes[m_dashPosition % dashes.size()];
        if (end != points.front() && dashOn && inBand(end.x(), end.y())) {
            plot(end.x(), end.y(), m_penRgb);
        }
    } else if (m_painter.isActive()) {
        // Only the painter's drawing needs its pen; the thin chords above are set directly.
        applyPen();
        m_painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
}

} // namespace zelkova
