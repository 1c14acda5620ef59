/*
 * Computes axis-parallel 2D boxes for segments, circles, arcs and texts and unions them into a
 * drawing's extents. The free box functions are pure. ExtentsBuilder drops records that are
 * invisible, not in space 0 or on a hidden layer, and grows one running box from the boxes it
 * keeps. CalcDrawExtents sends lines, circles and arcs through one builder, then texts only if
 * none of those counted, and stores the result in DrawExtents.
 */
#include "dxf/draw_extents.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <QStringList>

#include "dxf/dxf_constants.h"
#include "dxf/geometry.h"
#include "dxf/mtext_codes.h"

namespace zelkova {

namespace {

// Seeds the box from the first point, so the list must not be empty; z is flattened to 0 because
// only x and y matter.
TAcadBox boxOfPoints(std::initializer_list<TAcadPoint> points)
{
    TAcadBox box {*points.begin(), *points.begin()};
    for (const TAcadPoint& p : points) {
        box.min.x = std::min(box.min.x, p.x);
        box.min.y = std::min(box.min.y, p.y);
        box.max.x = std::max(box.max.x, p.x);
        box.max.y = std::max(box.max.y, p.y);
    }
    box.min.z = 0.0;
    box.max.z = 0.0;
    return box;
}

TAcadPoint plus(const TAcadPoint& a, const TAcadPoint& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

TAcadBox textLineBox(const TAcadPoint& anchor, double height, double width, double rot, int hAlign,
    int vAlign, const QString& text)
{
    // The run width grows with the character count in UTF-16 units; empty text gives width 0, so
    // the box collapses to the height offsets alone.
    const double w = height * width * 0.855 * static_cast<double>(text.size());
    double dx = 0.0;
    // hAlign 1 and 4 move the run back by half its width, and 2, 3 and 5 by all of it; any other
    // value leaves the anchor at the run's start.
    switch (hAlign) {
    case 1:
    case 4:
        dx = -w / 2;
        break;
    case 2:
    case 3:
    case 5:
        dx = -w;
        break;
    default:
        break;
    }
    double dy = height;
    // vAlign scales the offset above the anchor: height 10 with vAlign 1 gives dy 9.94. vAlign 0
    // uses the middle factor only when hAlign is 4; other vAlign values keep the full height.
    switch (vAlign) {
    case 0:
        dy = hAlign == 4 ? (0.5 - 0.03) * height : 0.855 * height;
        break;
    case 1:
        dy = 0.994 * height;
        break;
    case 2:
        dy = (0.5 - 0.03) * height;
        break;
    case 3:
        dy = 0.086 * height;
        break;
    default:
        break;
    }
    const TAcadPoint off = RotatePoint({dx, dy, 0.0}, rot);
    // The offset goes in twice: the estimate leans up and away from the anchor.
    const TAcadPoint b {anchor.x + 2 * off.x, anchor.y + 2 * off.y, anchor.z + 2 * off.z};
    const TAcadPoint c1 = PolarPoint(b, rot, w);
    const TAcadPoint c2 = PolarPoint(b, rot - Pi / 4, height);
    const TAcadPoint c3 = PolarPoint(c2, rot, w);
    // The anchor is included, so the box always reaches the insertion point even when the offsets
    // point away from it.
    return boxOfPoints({anchor, c2, c3, b, c1});
}

TAcadBox mtextBox(const TAcadPoint& anchor, double height, double width, double rot, double lineSpacing,
    int attachment, const QString& text)
{
    QStringList lines;
    // The line count is held as a double so that h * n is computed in floating point.
    const double n = SplitMTextLines(text, lines);
    const double h = height * lineSpacing * 1.86;
    double x0 = 0.0;
    double x1 = width;
    // Attachments 2, 5 and 8 centre the width on the anchor, 3, 6 and 9 extend it to the left, and
    // all others extend it to the right.
    switch (attachment) {
    case 2:
    case 5:
    case 8:
        x0 = width / 2;
        x1 = -width / 2;
        break;
    case 3:
    case 6:
    case 9:
        x1 = -width;
        break;
    default:
        break;
    }
    // By default the text hangs below the anchor. Attachments 4 to 6 centre it vertically, and 7
    // to 9 place it above. For example, height 2, spacing 1 and 3 lines give h = 3.72 and y0 =
    // -11.16.
    double y0 = -h * n;
    double y1 = 0.0;
    if (attachment >= 4 && attachment <= 6) {
        y1 = h * n / 2;
        y0 = -h * n / 2;
    } else if (attachment >= 7 && attachment <= 9) {
        y1 = h * n;
        y0 = 0.0;
    }
    auto corner = [&](double x, double y) {
        return plus(RotatePoint({x, y, 0.0}, rot), anchor);
    };
    return boxOfPoints({anchor, corner(x0, y1), corner(x1, y0), corner(x1, y1), corner(x0, y0)});
}

} // namespace

TAcadBox SegmentBox(const TAcadPoint& p1, const TAcadPoint& p2)
{
    return boxOfPoints({p1, p2});
}

TAcadBox CircleBox(const TAcadPoint& centre, double radius)
{
    return {{centre.x - radius, centre.y - radius, 0.0}, {centre.x + radius, centre.y + radius, 0.0}};
}

TAcadBox ArcBox(const TAcadPoint& centre, double radius, double startAngle, double endAngle)
{
    const double sa = startAngle;
    const double ea = endAngle;
    // Starts from the box of the two end points, then widens it to each axis extreme that the arc
    // passes.
    TAcadBox box = SegmentBox(PolarPoint(centre, sa, radius), PolarPoint(centre, ea, radius));
    if (ea > sa) {
        // With sa < ea inside [0, 2π], angle 0 lies on the arc only when one end sits exactly on
        // it. For example, sa = π/4 and ea = π extend only the top and the left side.
        if (sa == 0.0 || ea == TwoPi) {
            box.max.x = centre.x + radius;
        }
        if (sa <= HalfPi && HalfPi <= ea) {
            box.max.y = centre.y + radius;
        }
        if (sa <= Pi && Pi <= ea) {
            box.min.x = centre.x - radius;
        }
        if (sa <= ThreeHalfPi && ThreeHalfPi <= ea) {
            box.min.y = centre.y - radius;
        }
        return box;
    }
    // Through angle 0.
    box.max.x = centre.x + radius;
    // A wrapping arc covers [sa, 2π] and [0, ea], so a quadrant angle lies on it when it is at
    // least sa or at most ea.
    if (sa <= HalfPi || ea >= HalfPi) {
        box.max.y = centre.y + radius;
    }
    if (sa <= Pi || ea >= Pi) {
        box.min.x = centre.x - radius;
    }
    if (sa <= ThreeHalfPi || ea >= ThreeHalfPi) {
        box.min.y = centre.y - radius;
    }
    return box;
}

TAcadBox TextBox(const TAcadPoint& pt10, const TAcadPoint& pt11, double height, double width, double rotation,
    double lineSpacing, int attachment, int hAlign, int vAlign, const QString& text, bool isMText)
{
    const double rot = rotation * DegToRad;
    if (isMText) {
        return mtextBox(pt10, height, width, rot, lineSpacing, attachment, text);
    }
    // A TEXT with both alignment codes 0 is placed by pt10; any other alignment is placed by pt11.
    const TAcadPoint& anchor = hAlign == 0 && vAlign == 0 ? pt10 : pt11;
    return textLineBox(anchor, height, width, rot, hAlign, vAlign, text);
}

ExtentsBuilder::ExtentsBuilder(const TDrawing& drawing)
    : m_layers(drawing.LayerAry)
{
}

template <typename Record> bool ExtentsBuilder::counts(const Record& record) const
{
    return record.code60 == 0 && record.code67 == 0 && m_layers.isVisible(record.layer);
}

void ExtentsBuilder::take(const TAcadBox& box)
{
    // The NaN flag is sticky. std::min and std::max return their first argument when a comparison
    // involves NaN, so a NaN already in m_box stays there and a NaN in a new box is dropped.
    m_tookNotANumber = m_tookNotANumber || std::isnan(box.min.x) || std::isnan(box.min.y)
        || std::isnan(box.max.x) || std::isnan(box.max.y);
    // The first box is copied whole, z included.
    if (!m_any) {
        m_box = box;
        m_any = true;
        return;
    }
    m_box.min.x = std::min(m_box.min.x, box.min.x);
    m_box.min.y = std::min(m_box.min.y, box.min.y);
    m_box.max.x = std::max(m_box.max.x, box.max.x);
    m_box.max.y = std::max(m_box.max.y, box.max.y);
}

bool ExtentsBuilder::holds(const TAcadBox& box) const
{
    // Returns false before any box has been taken, so the first arc always computes its own box.
    return m_any && box.min.x >= m_box.min.x && box.min.y >= m_box.min.y && box.max.x <= m_box.max.x
        && box.max.y <= m_box.max.y;
}

void ExtentsBuilder::add(const TAcadLineBlk& line)
{
    if (counts(line)) {
        take(SegmentBox(line.st, line.ed));
    }
}

void ExtentsBuilder::add(const TCircleBlk& circle)
{
    if (counts(circle)) {
        take(CircleBox(circle.center, circle.hankei));
    }
}

void ExtentsBuilder::add(const TArcBlk& arc)
{
    // An arc lies within its circle's box: when that is inside the extents already, the arc
    // cannot widen them, and its end points need not be worked out.
    if (counts(arc) && !(arc.hankei >= 0.0 && holds(CircleBox(arc.center, arc.hankei)))) {
        take(ArcBox(arc.center, arc.hankei, arc.st * DegToRad, arc.ed * DegToRad));
    }
}

void ExtentsBuilder::add(const TTextBlk& text)
{
    if (counts(text)) {
        take(TextBox(text.pt10, text.pt11, text.code40, text.code41, text.code50, text.code44, text.code71,
            text.code72, text.code73, text.str, text.mtflag));
    }
}

void ExtentsBuilder::join(const ExtentsBuilder& later)
{
    // An empty later builder adds nothing; otherwise its union is taken as a single box.
    if (later.m_any) {
        take(later.m_box);
    }
}

std::array<TAcadPoint, 2> ExtentsBuilder::extents() const
{
    if (!m_any) {
        return {TAcadPoint {}, TAcadPoint {}};
    }
    return {TAcadPoint {m_box.min.x, m_box.min.y, 0.0}, TAcadPoint {m_box.max.x, m_box.max.y, 0.0}};
}

void CalcDrawExtents(TDrawing& drawing)
{
    ExtentsBuilder extents(drawing);
    for (const TAcadLineBlk& line : drawing.LineAry) {
        extents.add(line);
    }
    for (const TCircleBlk& circle : drawing.CircleAry) {
        extents.add(circle);
    }
    for (const TArcBlk& arc : drawing.ArcAry) {
        extents.add(arc);
    }
    // Texts only size a drawing that has nothing else: their boxes are rough estimates.
    if (!extents.any()) {
        for (const TTextBlk& text : drawing.TextAry) {
            extents.add(text);
        }
    }
    drawing.DrawExtents = extents.extents();
}

} // namespace zelkova
