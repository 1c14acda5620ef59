#pragma once

#include <algorithm>
#include <cstddef>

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
//
// budget, when given, bounds the work: each string measured and written takes its length (at
// least TextWorkPerCall) from it, and a string the rest does not cover is not written (an MTEXT
// stops at that line); budget->spent then tells that something was left out.
struct TextWorkBudget;
void DrawAcadText(Canvas& canvas, QPoint origin, double scale, const QString& text, const TAcadPoint& p10,
    const TAcadPoint& p11, int hAlign, int vAlign, double height, double widthFactor, double rotation,
    double lineSpacing, double addedRotation, ScreenColor colour, int attachment, bool isMText,
    const TAcadPoint& direction, TextWorkBudget* budget = nullptr);

// The least work a string costs, in characters: the font set-up and the painter's own steps.
inline constexpr std::size_t TextWorkPerCall = 16;

// The work the font machinery may still do, counted in characters (see DrawAcadText).
struct TextWorkBudget {
    std::size_t left = 0;
    bool spent = false; ///< a string was left out because the budget did not cover it

    // Takes the work of one string, or marks the budget spent and returns false.
    bool take(const QString& s)
    {
        const std::size_t cost = std::max<std::size_t>(static_cast<std::size_t>(s.size()), TextWorkPerCall);
        if (spent || cost > left) {
            spent = true;
            return false;
        }
        left -= cost;
        return true;
    }
};

// Whether DrawAcadText writes nothing for a text of this height at this scale because its cell
// would be one pixel or less (the minimum text size), or too tall to be anything but part of a
// stroke. Costs no font work.
bool IsTextOutOfSize(double height, double scale);

} // namespace zelkova
