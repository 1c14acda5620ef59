#pragma once

// The display scale of the primary screen in percent: its logical dots per inch over 96, so
// 100 at 96 dpi, 125 at 120 dpi, 150 at 144 dpi; 100 when no screen is known.
namespace zelkova {

int DisplayScalePercent();

// A length in pixels at 96 dpi scaled to the display scale, rounded to the nearest pixel.
int scaledPixels(int pixelsAt96Dpi, int scalePercent);

} // namespace zelkova
