#pragma once

#include <vector>

#include "dxf/load_sequence.h"
#include "platform/base/screen_color.h"

// The rules of the viewer's layer list: its order and how an item's colour swatch is drawn.
namespace zelkova {

// The items in the order the list shows them: sorted by name as the user's locale sorts,
// ignoring letter case; equal names keep their table order.
std::vector<LayerListItem> SortedLayerItems(std::vector<LayerListItem> items);

// The border in pixels left around an item's swatch at a display scale in percent: the scale
// over 100 rounded to the nearest integer (halves to even), at least 1; 1 for a scale of 0 or
// below (unknown).
int SwatchBorder(int displayScalePercent);

// The fill colour of an item's swatch: the layer's colour, black instead of white.
ScreenColor SwatchColour(ScreenColor layerColour);

} // namespace zelkova
