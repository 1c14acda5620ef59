#pragma once

#include <QFont>

namespace zelkova {

// The face the windows use where their design names Tahoma: one that has Japanese glyphs.
inline constexpr const char* UiFontFamily = "Noto Sans CJK JP";

// The window font of a design pixel size at 96 dpi, scaled to the display scale in percent.
QFont uiFont(int pixelSizeAt96Dpi, int displayScale);

} // namespace zelkova
