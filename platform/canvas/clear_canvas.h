#pragma once

#include "platform/base/screen_color.h"

namespace zelkova {

class Canvas;

// Fills the rectangle (0, 0)-(width, height) with color in copy mode (pen and brush in that
// colour, solid brush), then leaves the canvas with a white pen, the solid brush and copy mode.
void ClearCanvas(Canvas& canvas, int width, int height, ScreenColor color);

} // namespace zelkova
