#pragma once

#include <QPoint>
#include <QString>

#include "dxf/acad_point.h"
#include "platform/base/screen_color.h"

namespace zelkova {

class Canvas;

// Writes one TEXT, ATTRIB or MTEXT at the view scale (drawing units per pixel) with the canvas's
// font face, a cell height of 1.3 times the text height and a character width estimated from the
// height; texts whose cell would be one pixel or less are not written. p10 and p11 are relative
// to the view centre; hAlign (group 72: 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit)
// and vAlign (group 73: 0 baseline, 1 bottom, 2 middle, 3 top) place a TEXT; attachment
// (group 71, 1 to 9) and direction (the MTEXT's x-axis vector) place an MTEXT, whose lines are
// split at its line breaks and stripped of formatting codes. Rotations are in degrees.
void DrawAcadText(Canvas& canvas, QPoint origin, double scale, const QString& text, const TAcadPoint& p10,
    const TAcadPoint& p11, int hAlign, int vAlign, double height, double widthFactor, double rotation,
    double lineSpacing, double addedRotation, ScreenColor colour, int attachment, bool isMText,
    const TAcadPoint& direction);

} // namespace zelkova
