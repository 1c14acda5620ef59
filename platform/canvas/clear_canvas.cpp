/*
 * Paints an area in one colour by drawing it as a filled rectangle on the canvas.
 */
#include "platform/canvas/clear_canvas.h"

#include "platform/canvas/canvas.h"

namespace zelkova {

void ClearCanvas(Canvas& canvas, int width, int height, ScreenColor color)
{
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setBrushColor(color);
    // Matching the pen to the brush keeps the outline from showing.
    canvas.setPenColor(color);
    canvas.setPenMode(PenMode::Copy);
    canvas.rectangle(0, 0, width, height);
    canvas.setPenColor(colors::White);
}

} // namespace zelkova
