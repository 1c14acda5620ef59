#pragma once

#include <QImage>
#include <QString>

#include "dxf/acad_point.h"
#include "dxf/drawing_model.h"
#include "render/redraw.h"

namespace zelkova {

class Canvas;

// The part of the image that a fitted view fills.
inline constexpr double ViewerFillFactor = 0.95;

// The viewer's view and display choices, owned by the viewer window.
struct ViewerView {
    TAcadPoint g_cadpt {}; ///< drawing point shown at the centre of the image
    double g_cadw = 0.0; ///< width in drawing units that must fit into the image
    double g_cadh = 0.0; ///< height in drawing units that must fit into the image
    double g_DispScale = ViewerFillFactor; ///< fill factor: the fitted view fills this part of the image
    int g_CoSw = 0; ///< colour mode: 0 own colours, 1 everything white on black
    QString layerFilter; ///< a layer drawn alone; empty draws every visible layer (the viewer's way)
};

// Draws the image's aqua frame: the outermost pixels of a width x height image.
void DrawFrame(Canvas& canvas, int width, int height);

// The picture of the viewer's image: a width x height picture cleared to black, with its aqua
// frame and the drawing drawn over it in the view with pen width 1. drawAll switches the view
// tests off (for a view known to show everything); fast draws the thinned pan preview. stats,
// when given, tells how many texts the redraw left out to stay quick (see DrawDxfImage).
QImage OffscreenRepaint(TDrawing& drawing, const ViewerView& view, int width, int height, bool drawAll,
    bool fast, RedrawStats* stats = nullptr, std::size_t textWork = RedrawTextWork);

} // namespace zelkova
