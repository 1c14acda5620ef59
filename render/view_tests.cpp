#include "render/view_tests.h"

#include <algorithm>
#include <array>

#include "dxf/draw_extents.h"
#include "dxf/dxf_constants.h"
#include "dxf/geometry.h"

namespace zelkova {

namespace {

bool isInside(const TAcadPoint& p, const TAcadBox& view)
{
    return view.min.x <= p.x && p.x <= view.max.x && view.min.y <= p.y && p.y <= view.max.y;
}

// The four edges of a rectangle with lower-left corner a and upper-right corner b.
std::array<std::array<TAcadPoint, 2>, 4> edgesOf(const TAcadBox& r)
{
    const TAcadPoint& a = r.min;
    const TAcadPoint& b = r.max;
    return {{{a, {a.x, b.y, 0.0}}, {a, {b.x, a.y, 0.0}}, {b, {a.x, b.y, 0.0}}, {b, {b.x, a.y, 0.0}}}};
}

// Whether two segments cross. Segments whose bounding boxes are apart cannot, which spares the
// exact test for most entities of a large drawing.
bool segmentsCross(const TAcadPoint& a1, const TAcadPoint& a2, const TAcadPoint& b1, const TAcadPoint& b2)
{
    if (std::max(a1.x, a2.x) < std::min(b1.x, b2.x) || std::max(b1.x, b2.x) < std::min(a1.x, a2.x)
        || std::max(a1.y, a2.y) < std::min(b1.y, b2.y) || std::max(b1.y, b2.y) < std::min(a1.y, a2.y)) {
        return false;
    }
    TAcadPoint crossing;
    return SegmentIntersection(a1, a2, b1, b2, true, crossing);
}

bool segmentCrossesView(const TAcadPoint& p1, const TAcadPoint& p2, const TAcadBox& view)
{
    for (const auto& edge : edgesOf(view)) {
        if (segmentsCross(p1, p2, edge[0], edge[1])) {
            return true;
        }
    }
    return false;
}

// Whether two rectangles lie wholly beside each other. False for NaN.
bool boxesApart(const TAcadBox& a, const TAcadBox& b)
{
    return a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y;
}

bool boxCrossesView(const TAcadBox& box, const TAcadBox& view)
{
    // Rectangles apart cannot have crossing edges.
    if (boxesApart(box, view)) {
        return false;
    }
    for (const auto& viewEdge : edgesOf(view)) {
        for (const auto& boxEdge : edgesOf(box)) {
            if (segmentsCross(viewEdge[0], viewEdge[1], boxEdge[0], boxEdge[1])) {
                return true;
            }
        }
    }
    return false;
}

// Whether the square about centre with sides 2 * radius lies wholly beside the view. Every point
// of the circle, as PolarPoint and ArcBox work them out, lies within that square (a rounded
// centre.x + radius * cos a never passes the rounded centre.x + radius), so an arc in such a
// square has no point in the view and no box that reaches it. False for NaN.
bool circleSquareApart(const TAcadPoint& centre, double radius, const TAcadBox& view)
{
    const double x1 = centre.x - radius;
    const double x2 = centre.x + radius;
    const double y1 = centre.y - radius;
    const double y2 = centre.y + radius;
    const TAcadBox square {
        {std::min(x1, x2), std::min(y1, y2), 0.0}, {std::max(x1, x2), std::max(y1, y2), 0.0}};
    return boxesApart(square, view);
}

} // namespace

bool LineInView(const TAcadLineBlk& line, const TAcadBox& view)
{
    if (isInside(line.st, view) && isInside(line.ed, view)) {
        return true;
    }
    return segmentCrossesView(line.st, line.ed, view);
}

bool CircleInView(const TCircleBlk& circle, const TAcadBox& view)
{
    if (isInside(circle.center, view)) {
        return true;
    }
    return boxCrossesView(CircleBox(circle.center, circle.hankei), view);
}

bool ArcInView(const TArcBlk& arc, const TAcadBox& view)
{
    if (isInside(arc.center, view)) {
        return true;
    }
    // Most arcs of a zoomed-in view lie far beside it: they are told apart before any sine.
    if (circleSquareApart(arc.center, arc.hankei, view)) {
        return false;
    }
    if (isInside(PolarPoint(arc.center, arc.st * DegToRad, arc.hankei), view)
        || isInside(PolarPoint(arc.center, arc.ed * DegToRad, arc.hankei), view)) {
        return true;
    }
    return boxCrossesView(ArcBox(arc.center, arc.hankei, arc.st * DegToRad, arc.ed * DegToRad), view);
}

bool TextInView(const TTextBlk& text, const TAcadBox& view)
{
    if (isInside(text.pt10, view)) {
        return true;
    }
    return boxCrossesView(TextBox(text.pt10, text.pt11, text.code40, text.code41, text.code50, text.code44,
                              text.code71, text.code72, text.code73, text.str, text.mtflag),
        view);
}

} // namespace zelkova
