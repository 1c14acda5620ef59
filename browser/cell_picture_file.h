#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "platform/base/screen_color.h"

namespace zelkova {

// The cell picture of the DWG file at path (any name the folder walk gave, undecodable bytes
// included), as DrawDwgImage draws it.
QImage cellPictureForFile(const QString& path, QSize cellSize, ScreenColor backColor, bool clip);

} // namespace zelkova
