/*
 * Reads and writes the viewer's placement keys and fits a stored or absent placement onto a
 * screen. A read returns a placement only when all five keys parse as integers. Fitting bounds the
 * size first, between the design size and the screen's size, and then bounds the position using
 * that fitted size.
 */
#include "viewer/viewer_placement.h"

#include <algorithm>

namespace zelkova {

namespace {

constexpr QStringView Section = u"Viewer";

std::optional<int> storedInteger(const IniFile& ini, QStringView key)
{
    return parseProfileInteger(ini.readString(Section, key, QString()));
}

// A length kept between low and high; high wins where the two cross.
int fitted(int value, int low, int high)
{
    // For example, fitted(5, 10, 8) gives max(5, 10) = 10, then min(10, 8) = 8.
    return std::min(std::max(value, low), high);
}

} // namespace

std::optional<ViewerPlacement> ReadViewerPlacement(const IniFile& ini)
{
    const auto left = storedInteger(ini, u"Left");
    const auto top = storedInteger(ini, u"Top");
    const auto width = storedInteger(ini, u"Width");
    const auto height = storedInteger(ini, u"Height");
    const auto panel = storedInteger(ini, u"PanelWidth");
    if (!left || !top || !width || !height || !panel) {
        return std::nullopt;
    }
    return ViewerPlacement {QRect(*left, *top, *width, *height), *panel};
}

void WriteViewerPlacement(IniFile& ini, const ViewerPlacement& placement)
{
    ini.writeInteger(Section, u"Left", placement.geometry.x());
    ini.writeInteger(Section, u"Top", placement.geometry.y());
    ini.writeInteger(Section, u"Width", placement.geometry.width());
    ini.writeInteger(Section, u"Height", placement.geometry.height());
    ini.writeInteger(Section, u"PanelWidth", placement.panelWidth);
}

QRect PlacedViewerGeometry(const std::optional<QRect>& stored, const QRect& screen, QSize designSize)
{
    if (!stored) {
        // For example, a 1920×1080 screen with a 800×600 design size gives 960 wide, and 540
        // raised to 600 high.
        const QSize size(fitted(screen.width() / 2, designSize.width(), screen.width()),
            fitted(screen.height() / 2, designSize.height(), screen.height()));
        QRect centred(QPoint(), size);
        centred.moveCenter(screen.center());
        return centred;
    }
    const QSize size(fitted(stored->width(), designSize.width(), screen.width()),
        fitted(stored->height(), designSize.height(), screen.height()));
    // Wholly on the screen; a window larger than the screen keeps its top left corner on it.
    const int left = std::max(std::min(stored->x(), screen.right() + 1 - size.width()), screen.left());
    const int top = std::max(std::min(stored->y(), screen.bottom() + 1 - size.height()), screen.top());
    return {QPoint(left, top), size};
}

int PlacedPanelWidth(int stored, int windowWidth, int minimumWidth, int defaultWidth)
{
    // A stored width of zero or less takes the default width as it is, without fitting.
    if (stored <= 0) {
        return defaultWidth;
    }
    // For example, stored 900 in a 1000 wide window with a minimum of 150 gives 850. The max with
    // 1 keeps the width positive when the window is too narrow for two minimums.
    return std::max(fitted(stored, minimumWidth, windowWidth - minimumWidth), 1);
}

} // namespace zelkova
