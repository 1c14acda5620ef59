#include "viewer/layer_list.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include <QCollator>

namespace zelkova {

namespace {

// The indices of keys in the order of less; equal keys keep their order.
template <typename Key, typename Less>
std::vector<std::size_t> orderOfKeys(const std::vector<Key>& keys, Less less)
{
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t {0});
    std::stable_sort(
        order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return less(keys[a], keys[b]); });
    return order;
}

} // namespace

std::vector<LayerListItem> SortedLayerItems(std::vector<LayerListItem> items)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One key per name, compared plainly: asking the collator at each of the n log n comparisons
    // takes seconds for a million layers. The collator of the C locale compares the names
    // themselves, ignoring case, and its sort keys would not: there the key is the case-folded
    // name, which compares as that collator does.
    std::vector<std::size_t> order;
    if (collator.locale().language() == QLocale::C) {
        std::vector<QString> keys;
        keys.reserve(items.size());
        for (const LayerListItem& item : items) {
            keys.push_back(item.name.toCaseFolded());
        }
        order = orderOfKeys(keys, [](const QString& a, const QString& b) { return a < b; });
    } else {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(items.size());
        for (const LayerListItem& item : items) {
            keys.push_back(collator.sortKey(item.name));
        }
        order = orderOfKeys(
            keys, [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    }
    std::vector<LayerListItem> sorted;
    sorted.reserve(items.size());
    for (const std::size_t index : order) {
        sorted.push_back(std::move(items[index]));
    }
    return sorted;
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
