#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include "platform/base/screen_color.h"

// Small helpers for checking pictures pixel by pixel.
namespace zelkova::test {

// A Format_RGB32 image of the given size filled with color.
QImage filledImage(int width, int height, ScreenColor color);

// A Format_RGB32 image with every pixel different, so that a pen mode that does not restore or
// combine with the picture shows.
QImage gradientImage(int width, int height);

// The pixel at (x, y) as a screen colour (0x00BBGGRR).
ScreenColor pixelAt(const QImage& image, int x, int y);

// The number of pixels in which two images of equal size differ.
int differingPixels(const QImage& a, const QImage& b);

// The number of pixels that are not background.
int countNot(const QImage& image, ScreenColor background);

// The smallest rectangle holding every pixel that is not background (null when there is none).
QRect boundsOfNot(const QImage& image, ScreenColor background);

// The picture as rows of '#' (not background) and '.', for failure messages.
QString asciiArt(const QImage& image, ScreenColor background);

} // namespace zelkova::test
