/*
 * Computes the viewer's gestures as plain functions of views, pixels and drawing points, keeping
 * no state between calls. The wheel zoom scales the view about the cursor's drawing point. A drag
 * is first classified by its pixel direction (ClassifyDrag) and then turned into a new view
 * (ApplyDrag); the caller stores the previous view when savePrevious is set. The pick passes every
 * visible candidate through one Nearest, so the order of the table scans decides ties. The measure
 * compares a line with whatever line the caller passes as the previous one, and the text functions
 * format the results with three decimals.
 */
#include "viewer/view_gestures.h"

#include <numbers>

#include "dxf/geometry.h"
#include "dxf/layer_lookup.h"
#include "viewer/viewer_texts.h"

namespace zelkova {

namespace {

// Half the length of the perpendicular through the picked point that is crossed with each line.
constexpr double PerpendicularReach = 1000000.0;
// The length of the perpendicular at the start of a measured line.
constexpr double MeasurePerpendicular = 1000.0;
// A crossing this far from the measured line or farther gives no mutual distance.
constexpr double MutualDistanceLimit = 1e12;

// Every pick and measure status text opens with this bracketed layer name.
QString layerPrefix(const QString& layer)
{
    return u'[' + layer + u"] ";
}

QString threeDecimals(double value)
{
    return QString::asprintf("%.3f", value);
}

// Keeps the nearest candidate; on equal distances the one offered first.
class Nearest {
public:
    // The None test lets the first candidate in whatever its distance; without it, the default
    // distance of 0 would beat every real candidate. The strict less-than keeps the earlier of two
    // equal candidates.
    void offer(PickKind kind, std::size_t index, double distance)
    {
        if (m_best.kind == PickKind::None || distance < m_best.distance) {
            m_best = {kind, static_cast<int>(index), distance};
        }
    }
    const PickResult& result() const { return m_best; }

private:
    PickResult m_best;
};

template <typename Record>
void offerCurves(const std::vector<Record>& table, PickKind kind, const LayerLookup& layers,
    const TAcadPoint& p, Nearest& nearest)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Record& curve = table[i];
        if (!layers.isVisible(curve.layer)) {
            continue;
        }
        // q is the point on the circle in the direction of p from the centre, so the distance is
        // |PointDistance(p, centre) - radius|. For example, with centre (0,0) and radius 5, p =
        // (6,8) gives q = (3,4) and a distance of 5.
        const TAcadPoint q = PolarPoint(curve.center, PointAngle(curve.center, p), curve.hankei);
        nearest.offer(kind, i, PointDistance(p, q));
    }
}

} // namespace

ZoomView WheelZoom(const ZoomView& view, const TAcadPoint& m, double factor)
{
    ZoomView zoomed = view;
    zoomed.width = view.width * factor;
    zoomed.height = view.height * factor;
    // Each coordinate of m keeps the same fraction of the view's size from the centre, so m stays
    // on the same pixel. Example: centre x 0, width 100, m.x 10, factor 0.5 gives centre x 10 -
    // 0.5 * 10 = 5 and width 50, so m lies 5 of 50 units right of the centre, as it lay 10 of 100
    // before.
    zoomed.centre.x = m.x - factor * (m.x - view.centre.x);
    zoomed.centre.y = m.y - factor * (m.y - view.centre.y);
    return zoomed;
}

DragGesture ClassifyDrag(QPoint down, QPoint up)
{
    const int dx = up.x() - down.x();
    const int dy = up.y() - down.y();
    // Both axes must pass the threshold, so only diagonal drags zoom. From (100,100) to (150,160)
    // is ZoomWindow; a drag of 200 pixels straight right, or of exactly 10 pixels each way, falls
    // through to Recentre.
    if (dx > DragThreshold && dy > DragThreshold) {
        return DragGesture::ZoomWindow;
    }
    if (dx > DragThreshold && -dy > DragThreshold) {
        return DragGesture::ZoomExtents;
    }
    if (-dx > DragThreshold && -dy > DragThreshold) {
        return DragGesture::ZoomOut;
    }
    if (-dx > DragThreshold && dy > DragThreshold) {
        return DragGesture::PreviousView;
    }
    return DragGesture::Recentre;
}

DragOutcome ApplyDrag(DragGesture gesture, const ZoomView& current, const ZoomView& previous,
    const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& extentsMin, const TAcadPoint& extentsMax)
{
    DragOutcome outcome {current, false, false};
    const TAcadPoint midpoint {(a.x + b.x) / 2, (a.y + b.y) / 2, 0.0};
    switch (gesture) {
    case DragGesture::ZoomWindow:
        outcome.savePrevious = true;
        // The height is a.y - b.y, which is positive for a right-and-down drag when the drawing's
        // y falls as the screen's y grows.
        outcome.view = {midpoint, b.x - a.x, a.y - b.y};
        break;
    case DragGesture::ZoomExtents:
        outcome.savePrevious = true;
        // The extents hold the whole drawing, so the repaint may skip testing entities against the
        // view.
        outcome.drawAll = true;
        outcome.view = {{(extentsMax.x + extentsMin.x) / 2, (extentsMax.y + extentsMin.y) / 2, 0.0},
            extentsMax.x - extentsMin.x, extentsMax.y - extentsMin.y};
        break;
    case DragGesture::ZoomOut:
        outcome.savePrevious = true;
        // The centre stays as copied from current when outcome was initialised; only the size
        // doubles.
        outcome.view.width = current.width * 2;
        outcome.view.height = current.height * 2;
        break;
    case DragGesture::PreviousView:
        // savePrevious stays false, so the saved view is not overwritten and another left-and-down
        // drag returns to this same view.
        outcome.view = previous;
        break;
    case DragGesture::Recentre:
        // The size is kept; only the centre moves.
        outcome.view.centre = midpoint;
        break;
    }
    return outcome;
}

TAcadPoint PanCentre(const TAcadPoint& centre, const TAcadPoint& a, const TAcadPoint& b)
{
    // Moving the centre against the drag makes the drawing follow the pointer. For example, a =
    // (10,10) and b = (15,10) take centre (0,0) to (-5,0).
    return {centre.x + a.x - b.x, centre.y + a.y - b.y, centre.z};
}

double ReadoutScale(double viewWidth, double viewHeight, int imageWidth, int imageHeight, double fillFactor)
{
    const double w = imageWidth;
    const double h = imageHeight;
    // The axis whose view-to-image ratio is larger decides the scale, so the whole view fits.
    // Example: a 100 by 50 view in a 400 by 400 image gives 0.5 > 1 false, so o = 100 / 400 =
    // 0.25; with fill factor 0.8 the result is 0.3125 units per pixel.
    const double o = viewHeight / viewWidth > h / w ? viewHeight / h : viewWidth / w;
    return o / fillFactor;
}

QString VisibleSizeText(double visibleWidth, double visibleHeight)
{
    return QString::asprintf("W= %.2f , H= %.2f", visibleWidth, visibleHeight);
}

QString CoordinateText(double visibleWidth, double visibleHeight, const TAcadPoint& point)
{
    return QString::asprintf(
        "W= %.2f , H= %.2f - X= %.2f , Y= %.2f", visibleWidth, visibleHeight, point.x, point.y);
}

TAcadPoint TextReferencePoint(const TTextBlk& text)
{
    // In DXF, 72 and 73 are the horizontal and vertical justification. With both at 0, the text is
    // placed by its first alignment point (10); otherwise the second alignment point (11) sets its
    // place.
    return text.code72 == 0 && text.code73 == 0 ? text.pt10 : text.pt11;
}

PickResult PickNearest(const TDrawing& drawing, const TAcadPoint& p)
{
    // Built once and shared by all four table scans.
    const LayerLookup layers(drawing.LayerAry);
    Nearest nearest;
    for (std::size_t i = 0; i < drawing.LineAry.size(); ++i) {
        const TAcadLineBlk& line = drawing.LineAry[i];
        if (!layers.isVisible(line.layer)) {
            continue;
        }
        const double perpendicular = PointAngle(line.st, line.ed) + std::numbers::pi / 2;
        // q1 to q2 spans the perpendicular through p for 1,000,000 units each way. Its crossing
        // with the line, when the call reports one, is the foot that is measured.
        const TAcadPoint q1 = PolarPoint(p, perpendicular, -PerpendicularReach);
        const TAcadPoint q2 = PolarPoint(p, perpendicular, PerpendicularReach);
        TAcadPoint foot;
        if (SegmentIntersection(q1, q2, line.st, line.ed, true, foot)) {
            nearest.offer(PickKind::Line, i, PointDistance(p, foot));
        }
    }
    offerCurves(drawing.CircleAry, PickKind::Circle, layers, p, nearest);
    offerCurves(drawing.ArcAry, PickKind::Arc, layers, p, nearest);
    for (std::size_t i = 0; i < drawing.TextAry.size(); ++i) {
        const TTextBlk& text = drawing.TextAry[i];
        if (layers.isVisible(text.layer)) {
            nearest.offer(PickKind::Text, i, PointDistance(p, TextReferencePoint(text)));
        }
    }
    return nearest.result();
}

QString PickStatusText(const TDrawing& drawing, const PickResult& pick)
{
    // The index is used only for kinds that set it; None keeps -1 but reaches no table.
    const auto index = static_cast<std::size_t>(pick.index);
    switch (pick.kind) {
    case PickKind::Circle: {
        const TCircleBlk& circle = drawing.CircleAry[index];
        return layerPrefix(circle.layer) + viewer_texts::CircleRadius + threeDecimals(circle.hankei);
    }
    case PickKind::Arc: {
        const TArcBlk& arc = drawing.ArcAry[index];
        return layerPrefix(arc.layer) + viewer_texts::ArcRadius + threeDecimals(arc.hankei);
    }
    case PickKind::Text: {
        const TTextBlk& text = drawing.TextAry[index];
        return layerPrefix(text.layer) + viewer_texts::TextHeight + threeDecimals(text.code40) + u" \""
            + text.str + u'"';
    }
    case PickKind::None:
    case PickKind::Line:
        break;
    }
    return {};
}

LineMeasure MeasureLine(const TAcadLineBlk& line, const TAcadLineBlk& previous)
{
    LineMeasure measure;
    measure.length = PointDistance(line.st, line.ed);
    const double perpendicular = PointAngle(line.st, line.ed) + std::numbers::pi / 2;
    // Only the direction from st to q matters, because the crossing is taken on the lines through
    // the points rather than within the segments. The 1000 therefore sets no reach.
    const TAcadPoint q = PolarPoint(line.st, perpendicular, MeasurePerpendicular);
    TAcadPoint crossing;
    if (SegmentIntersection(line.st, q, previous.st, previous.ed, false, crossing)) {
        const double distance = PointDistance(crossing, line.st);
        // Nearly parallel lines cross very far out; such crossings are dropped. Example: the line
        // (0,0)-(10,0) and the previous line (0,5)-(3,5) give length 10 and, at the crossing
        // (0,5), a mutual distance of 5.
        if (distance < MutualDistanceLimit) {
            measure.hasMutual = true;
            measure.mutual = distance;
        }
    }
    return measure;
}

QString MeasureText(const QString& layer, const LineMeasure& measure)
{
    QString text = layerPrefix(layer) + viewer_texts::LineLength + threeDecimals(measure.length);
    if (measure.hasMutual) {
        text += viewer_texts::MutualDistance + threeDecimals(measure.mutual);
    }
    return text;
}

} // namespace zelkova
