#include "viewer/layer_list.h"

#include <algorithm>
#include <cmath>

#include <QCollator>

namespace zelkova {

std::vector<LayerListItem> SortedLayerItems(std::vector<LayerListItem> items)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(), [&collator](const LayerListItem& a, const LayerListItem& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return items;
}

int SwatchBorder(int displayScalePercent)
{
    if (displayScalePercent <= 0) {
        return 1;
    }
    const int border = static_cast<int>(std::nearbyint(displayScalePercent / 100.0));
    return border == 0 ? 1 : border;
}

ScreenColor SwatchColour(ScreenColor layerColour)
{
    return layerColour == colors::White ? colors::Black : layerColour;
}

} // namespace zelkova
