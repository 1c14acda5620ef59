#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include "dxf/drawing_model.h"
#include "platform/base/screen_color.h"
#include "viewer/view_gestures.h"

// What the viewer draws over its picture, each a function of a canvas and a view: the drawing
// itself (the one redraw call of the window), the cross-hair, the rubber band, the mark of a picked
// entity and a layer's blink. Every mark is drawn in a mode that a second drawing undoes.
namespace zelkova {

class Canvas;

// The picture the marks are drawn over: its size and the fill factor of its views.
struct ViewImage {
    QSize size;
    double fillFactor = 0.0;
};

// Draws the visible layers of drawing (or the layer named alone) in the view with pens of
// penWidth, in colour mode colourMode (0 own colours, 1 white), testing nothing against the view
// size; the number of entities drawn.
int DrawView(Canvas& canvas, TDrawing& drawing, const ZoomView& view, const ViewImage& image, int colourMode,
    const QString& layer = {}, int penWidth = 1);

// Clears the picture to black and draws the drawing on it.
void RedrawView(
    Canvas& canvas, TDrawing& drawing, const ZoomView& view, const ViewImage& image, int colourMode);

// The cross-hair through pixel pt: a dark green line across the whole image one pixel left of pt
// and one above it, drawn XOR.
void DrawCrossHair(Canvas& canvas, QSize image, QPoint pt);

// The rubber band from corner a to corner b: a dash-dot-dot rectangle 3 pixels wide, drawn NotXor.
void DrawRubberBand(Canvas& canvas, QPoint a, QPoint b);

// The picked entities, by their index in their tables; -1 for none. The first valid one is marked.
struct PickedEntities {
    int line = -1;
    int circle = -1;
    int arc = -1;
    int text = -1;
};

// The mark of the first picked entity: the line, or the circle, arc or text's circle of its height
// about its reference point, 7 pixels wide, inverted.
void DrawPickMark(Canvas& canvas, const TDrawing& drawing, const ZoomView& view, const ViewImage& image,
    const PickedEntities& picked);

// One state of a layer's blink: the layer's entities inverted with pens 5 pixels wide (a second
// call turns them back); the number of entities drawn.
int DrawLayerBlink(Canvas& canvas, TDrawing& drawing, const ZoomView& view, const ViewImage& image,
    int colourMode, const QString& layer);

} // namespace zelkova
