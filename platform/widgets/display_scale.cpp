/*
 * Derives the scale from the primary screen's logical dpi and applies it to lengths. It falls back
 * to 100 percent when there is no screen, no usable dpi or no positive percent.
 */
#include "platform/widgets/display_scale.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

namespace zelkova {

int DisplayScalePercent()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return 100;
    }
    const double dpi = screen->logicalDotsPerInch();
    // Written as a negation so that a NaN dpi also falls back.
    if (!(dpi > 0.0)) {
        return 100;
    }
    return static_cast<int>(std::nearbyint(dpi / 96.0 * 100.0));
}

int scaledPixels(int pixelsAt96Dpi, int scalePercent)
{
    const int percent = scalePercent > 0 ? scalePercent : 100;
    return static_cast<int>(std::nearbyint(static_cast<double>(pixelsAt96Dpi) * percent / 100.0));
}

} // namespace zelkova
