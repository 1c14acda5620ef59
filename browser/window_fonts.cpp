/*
 * Builds the window font from UiFontFamily at a 96-dpi pixel size scaled to the display. The
 * sans-serif hint lets font matching choose a sans face when that family is missing.
 */
#include "browser/window_fonts.h"

#include <QString>

#include "platform/widgets/display_scale.h"

namespace zelkova {

QFont uiFont(int pixelSizeAt96Dpi, int displayScale)
{
    QFont font(QString::fromLatin1(UiFontFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(scaledPixels(pixelSizeAt96Dpi, displayScale));
    return font;
}

} // namespace zelkova
