#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "platform/base/screen_color.h"

namespace zelkova {

// Share of the cell that a preview fills at most, across and down.
inline constexpr double CellFillFactor = 0.9;

// The picture one grid cell of cellSize pixels shows for the DWG file fileName, on backColor:
// the plain background when the file does not exist, the aqua cross when its preview cannot be
// read, otherwise the preview made by cellPictureOf. The grid calls it with black and its clip
// setting ("拡大" crops to the content, "そのまま" shows the whole preview).
QImage DrawDwgImage(const QString& fileName, QSize cellSize, ScreenColor backColor, bool clip);

// The cell picture of a loaded preview: its background (the colour most of its four corners
// share) found; a white background turned black by exchanging pure black and pure white; with
// clip, cropped to its content and a one-pixel margin unless the content is smaller than
// 3 pixels; scaled with the OR-merging stretch to fit 90 % of the cell, proportions kept; centred
// on backColor. The picture is Format_RGB32 of cellSize.
QImage cellPictureOf(const QImage& preview, QSize cellSize, ScreenColor backColor, bool clip);

// The cell picture for a preview that cannot be read: backColor with a small aqua cross, the
// diagonals of the square from (c, c) to (2c, 2c), c = width / 8, end points left out.
QImage unreadableCellPicture(QSize cellSize, ScreenColor backColor);

} // namespace zelkova
