#pragma once

#include <QPoint>

#include "dxf/acad_point.h"
#include "dxf/drawing_model.h"

// Where a redraw splits its image into two bands of rows, drawn side by side on two threads.
namespace zelkova {

// The row that starts the lower band, chosen so that each band gets about half of the drawing's
// work, judged from a sample of the entities' reference points in the rows from top to bottom - 1
// (a circle, an arc or a text costs more than a line); the middle row when the sample holds none.
// o is drawing units per pixel and centrePixel the pixel of the view centre. 0 when the rows are
// too few to split.
int BandSplitRow(
    const TDrawing& drawing, int top, int bottom, const TAcadPoint& centre, double o, QPoint centrePixel);

} // namespace zelkova
