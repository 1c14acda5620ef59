#pragma once

#include <optional>

#include <QRect>
#include <QSize>

#include "platform/text/ini_file.h"

// Where the viewer window opens and how wide its layer panel is, kept from one run to the next in
// the settings file's section "Viewer" (Left, Top, Width, Height, PanelWidth), beside the keys of
// the main window, which stay as they are.
namespace zelkova {

// The window as the user left it: its client area in screen coordinates (the position is that of
// the window's frame, as the main window's Left and Top are) and the width of the layer panel.
struct ViewerPlacement {
    QRect geometry;
    int panelWidth = 0;

    friend bool operator==(const ViewerPlacement&, const ViewerPlacement&) = default;
};

// The stored placement, or none when a key of it is missing or not an integer.
std::optional<ViewerPlacement> ReadViewerPlacement(const IniFile& ini);

// Sets the keys of the section "Viewer"; other sections and keys keep their lines.
void WriteViewerPlacement(IniFile& ini, const ViewerPlacement& placement);

// The window's geometry at its first show on a screen whose free area is screen: the stored
// geometry at least designSize and at most the screen's size, moved wholly onto the screen; or,
// when nothing is stored, half the screen's width and height (at least designSize), centred.
QRect PlacedViewerGeometry(const std::optional<QRect>& stored, const QRect& screen, QSize designSize);

// The layer panel's width in a window windowWidth wide: the stored width, leaving at least
// minimumWidth to the panel and to the image; defaultWidth when nothing is stored (0 or less).
int PlacedPanelWidth(int stored, int windowWidth, int minimumWidth, int defaultWidth);

} // namespace zelkova
