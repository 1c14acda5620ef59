/*
 * Draws the drawing and the marks over it onto a Canvas. Each function turns a ZoomView and a
 * ViewImage into the arguments of the redraw or of the drawing primitives, with the image's centre
 * as the pixel origin. The canvas keeps its pen between calls, so each function sets the mode,
 * colour, width and style it needs before drawing. The rubber band and the blink put the pen mode
 * back to Copy when done.
 */
#include "viewer/view_marks.h"

#include "dxf/dxf_constants.h"
#include "dxf/point_arithmetic.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/clear_canvas.h"
#include "render/primitives.h"
#include "render/redraw.h"
#include "render/view_transform.h"

namespace zelkova {

namespace {

constexpr int BlinkPenWidth = 5;
constexpr int PickPenWidth = 7;
constexpr int RubberBandPenWidth = 3;
constexpr ScreenColor CrossHairColour = makeScreenColor(0, 128, 0);

QPoint centreOf(QSize image)
{
    // The origin is the integer half of the image's size; for example, 801 by 601 pixels give
    // (400,300).
    return {image.width() / 2, image.height() / 2};
}

bool within(int index, std::size_t size)
{
    // Rejects -1 (nothing picked) and any index past the end of its table, so the pick mark moves
    // on to the next kind.
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

} // namespace

int DrawView(Canvas& canvas, TDrawing& drawing, const ZoomView& view, const ViewImage& image, int colourMode,
    const QString& layer, int penWidth)
{
    // The view's centre and size go straight to the redraw, with the image centre as the origin;
    // the count returned is the redraw's.
    return DrawDxfImage(drawing, layer, view.centre, view.width, view.height, colors::Black, penWidth, canvas,
        centreOf(image.size), image.size.width(), image.size.height(), image.fillFactor, colourMode, false,
        false);
}

void RedrawView(
    Canvas& canvas, TDrawing& drawing, const ZoomView& view, const ViewImage& image, int colourMode)
{
    // DrawView draws over whatever is on the canvas, so the picture is cleared first.
    ClearCanvas(canvas, image.size.width(), image.size.height(), colors::Black);
    DrawView(canvas, drawing, view, image, colourMode);
}

void DrawCrossHair(Canvas& canvas, QSize image, QPoint pt)
{
    canvas.setPenMode(PenMode::Xor);
    canvas.setPenColor(CrossHairColour);
    canvas.setPenStyle(PenStyle::Solid);
    canvas.setPenWidth(1);
    // Both lines run the full width or height of the image. Drawing them again at the same pt
    // restores the pixels; the pen is left white afterwards.
    canvas.moveTo(0, pt.y() - 1);
    canvas.lineTo(image.width(), pt.y() - 1);
    canvas.moveTo(pt.x() - 1, 0);
    canvas.lineTo(pt.x() - 1, image.height());
    canvas.setPenColor(colors::White);
}

void DrawRubberBand(Canvas& canvas, QPoint a, QPoint b)
{
    canvas.setPenStyle(PenStyle::DashDotDot);
    canvas.setPenMode(PenMode::NotXor);
    canvas.setPenWidth(RubberBandPenWidth);
    canvas.setPenColor(colors::Black);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.rectangle(a.x(), a.y(), b.x(), b.y());
    // Drawing the same rectangle again restores the picture; the mode then goes back to Copy for
    // the drawing that follows.
    canvas.setPenMode(PenMode::Copy);
}

void DrawPickMark(Canvas& canvas, const TDrawing& drawing, const ZoomView& view, const ViewImage& image,
    const PickedEntities& picked)
{
    const TDrawing& d = drawing;
    const double o
        = ViewScale(view.width, view.height, image.size.width(), image.size.height(), image.fillFactor);
    const QPoint origin = centreOf(image.size);
    canvas.setPenMode(PenMode::Invert);
    canvas.setPenColor(colors::Black);
    canvas.setPenWidth(PickPenWidth);
    canvas.setPenStyle(PenStyle::Solid);
    const auto mark = [&](const TAcadPoint& centre, double radius, double start, double end) {
        // Points are made relative to the view's centre before the primitive maps them about
        // origin with scale o. Circles and texts pass 0 for both angles, while arcs pass their
        // start and end converted from degrees to radians.
        DrawArc(canvas, origin, o, SubPointsXY(centre, view.centre), radius, start, end, 1.0, 1.0, 0.0,
            colors::Black, PickPenWidth, PenStyle::Solid);
    };
    // The else-if chain marks only the first valid kind, in the order line, circle, arc, text.
    if (within(picked.line, d.LineAry.size())) {
        const TAcadLineBlk& l = d.LineAry[static_cast<std::size_t>(picked.line)];
        DrawSegment(canvas, origin, o, SubPointsXY(l.st, view.centre), SubPointsXY(l.ed, view.centre), 1.0,
            1.0, 0.0, colors::Black, PickPenWidth, PenStyle::Solid);
    } else if (within(picked.circle, d.CircleAry.size())) {
        const TCircleBlk& c = d.CircleAry[static_cast<std::size_t>(picked.circle)];
        mark(c.center, c.hankei, 0.0, 0.0);
    } else if (within(picked.arc, d.ArcAry.size())) {
        const TArcBlk& a = d.ArcAry[static_cast<std::size_t>(picked.arc)];
        mark(a.center, a.hankei, a.st * DegToRad, a.ed * DegToRad);
    } else if (within(picked.text, d.TextAry.size())) {
        const TTextBlk& t = d.TextAry[static_cast<std::size_t>(picked.text)];
        mark(TextReferencePoint(t), t.code40, 0.0, 0.0);
    }
}

int DrawLayerBlink(Canvas& canvas, TDrawing& drawing, const ZoomView& view, const ViewImage& image,
    int colourMode, const QString& layer)
{
    canvas.setPenMode(PenMode::Invert);
    canvas.setPenStyle(PenStyle::Solid);
    // Passing the layer's name restricts the redraw to that layer, drawn with pens 5 pixels wide
    // in Invert mode.
    const int drawn = DrawView(canvas, drawing, view, image, colourMode, layer, BlinkPenWidth);
    // Width and mode are reset so that later drawing is neither thick nor inverted.
    canvas.setPenWidth(1);
    canvas.setPenMode(PenMode::Copy);
    return drawn;
}

} // namespace zelkova
