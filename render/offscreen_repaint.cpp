/*
 * Paints the viewer's picture off screen: a black RGB32 image gets its aqua frame from DrawFrame,
 * then DrawDxfImage draws the drawing with the ViewerView's centre, extents, fill factor and
 * colour mode, taking the image centre as the view-centre pixel.
 */
#include "render/offscreen_repaint.h"

#include <algorithm>

#include "platform/canvas/canvas.h"
#include "platform/canvas/clear_canvas.h"
#include "render/redraw.h"

namespace zelkova {

void DrawFrame(Canvas& canvas, int width, int height)
{
    canvas.setPenColor(colors::Aqua);
    canvas.moveTo(0, 0);
    canvas.lineTo(width - 1, 0);
    canvas.lineTo(width - 1, height - 1);
    canvas.lineTo(0, height - 1);
    canvas.lineTo(0, 0);
}

QImage OffscreenRepaint(TDrawing& drawing, const ViewerView& view, int width, int height, bool drawAll,
    bool fast, RedrawStats* stats, std::size_t textWork)
{
    // Sizes under 1 become 1, so the image always has a pixel to draw into.
    width = std::max(width, 1);
    height = std::max(height, 1);
    QImage image(width, height, QImage::Format_RGB32);
    {
        Canvas canvas(image);
        ClearCanvas(canvas, width, height, colors::Black);
        DrawFrame(canvas, width, height);
        DrawDxfImage(drawing, view.layerFilter, view.g_cadpt, view.g_cadw, view.g_cadh, colors::Black, 1,
            canvas, {width / 2, height / 2}, width, height, view.g_DispScale, view.g_CoSw, drawAll, fast,
            stats, textWork);
    }
    return image;
}

} // namespace zelkova
