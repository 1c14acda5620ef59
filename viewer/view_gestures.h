#pragma once

#include <QPoint>
#include <QString>

#include "dxf/acad_point.h"
#include "dxf/drawing_model.h"

// The arithmetic of the viewer's mouse gestures, without a window: the wheel zoom about the
// cursor, the left and right drags told apart by their direction, the pan, the status texts of
// the view, the pick of the entity nearest to the cursor and the measure of a picked line.
namespace zelkova {

// A view: the drawing point at the centre of the image, and the width and height in drawing
// units that must fit into it.
struct ZoomView {
    TAcadPoint centre;
    double width = 0.0;
    double height = 0.0;

    friend bool operator==(const ZoomView&, const ZoomView&) = default;
};

// The factors of one wheel step: down zooms out, up zooms in.
inline constexpr double WheelDownFactor = 2.0;
inline constexpr double WheelUpFactor = 0.5;

// The view after one wheel step with factor f about the drawing point m under the cursor: the
// size times f, the centre moved so that m stays under the cursor; z of the centre kept.
ZoomView WheelZoom(const ZoomView& view, const TAcadPoint& m, double factor);

// A drag counts in a direction only when it moved more than this many pixels that way.
inline constexpr int DragThreshold = 10;

// What a left or right drag does, by its direction on the screen (y grows downwards).
enum class DragGesture {
    ZoomWindow, ///< right and down: the dragged rectangle
    ZoomExtents, ///< right and up: the whole drawing
    ZoomOut, ///< left and up: twice the width and height
    PreviousView, ///< left and down: the view saved last
    Recentre, ///< a click, or a drag too short in x or in y: centre on the midpoint
};

// The gesture of a drag from the press pixel to the release pixel; the first rule that matches.
DragGesture ClassifyDrag(QPoint down, QPoint up);

// What a drag gives: the new view, whether the view before it becomes the previous view, and
// whether the repaint may skip the view tests (the whole drawing is in view).
struct DragOutcome {
    ZoomView view;
    bool savePrevious = false;
    bool drawAll = false;
};

// The outcome of a gesture. a and b are the drawing points of the press and release pixels in
// the view as it was; previous is the view saved last; extents is the drawing's (min, max).
DragOutcome ApplyDrag(DragGesture gesture, const ZoomView& current, const ZoomView& previous,
    const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& extentsMin, const TAcadPoint& extentsMax);

// The view centre moved by the displacement from the drawing point a (where the drag started)
// to b (where the pointer is now): centre + a - b in x and y, z kept.
TAcadPoint PanCentre(const TAcadPoint& centre, const TAcadPoint& a, const TAcadPoint& b);

// Drawing units per pixel for the coordinate read-out: the view's height over the image height
// when the view is relatively taller than the image, otherwise its width over the image width,
// divided by the fill factor. Unlike the redraw's scale it does not test the view size for
// positive values; the caller skips the read-out for a view width of 0.
double ReadoutScale(double viewWidth, double viewHeight, int imageWidth, int imageHeight, double fillFactor);

// "W= %.2f , H= %.2f": the visible width and height in drawing units.
QString VisibleSizeText(double visibleWidth, double visibleHeight);

// "W= %.2f , H= %.2f - X= %.2f , Y= %.2f": the visible size and the drawing point under the cursor.
QString CoordinateText(double visibleWidth, double visibleHeight, const TAcadPoint& point);

// The kind of entity a pick found.
enum class PickKind { None, Line, Circle, Arc, Text };

// The entity nearest to a drawing point, with its index in its table and its distance.
struct PickResult {
    PickKind kind = PickKind::None;
    int index = -1;
    double distance = 0.0;
};

// The point a text is picked by: pt10 when both code72 and code73 are 0, otherwise pt11.
TAcadPoint TextReferencePoint(const TTextBlk& text);

// The entity nearest to p among the lines (by the perpendicular foot on the segment; a line
// whose foot misses the segment is no candidate), circles and arcs (by the distance to the
// circle; an arc's extent is not considered) and texts (by the reference point) on visible
// layers; code60 and code67 are not looked at and there is no distance limit. On equal distances
// the one found first wins, in the order lines, circles, arcs, texts.
PickResult PickNearest(const TDrawing& drawing, const TAcadPoint& p);

// The status text of a picked circle, arc or text ("[layer] 円半径 = %.3f", "[layer] 円弧半径 = %.3f",
// "[layer] 文字高さ = %.3f \"text\""); empty for a line or nothing (the status line stays).
QString PickStatusText(const TDrawing& drawing, const PickResult& pick);

// A picked line measured: its length, and its distance to the line measured before when there
// is one to measure against.
struct LineMeasure {
    double length = 0.0;
    bool hasMutual = false;
    double mutual = 0.0; ///< from the start of the line to the previous line, along its perpendicular
};

// The length of line, and the distance from its start, along its perpendicular, to the infinite
// line through previous; none when they do not cross (parallel directions, a previous line of
// length 0) or cross 1e12 units or more away.
LineMeasure MeasureLine(const TAcadLineBlk& line, const TAcadLineBlk& previous);

// "[layer] 長さ = %.3f", followed by " 相互距離 = %.3f" when there is a mutual distance.
QString MeasureText(const QString& layer, const LineMeasure& measure);

} // namespace zelkova
