#include "viewer/layer_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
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

// The order of the named items (indices into items) by the collator's own keys: case-folded
// names in the C locale, whose collator compares the names themselves ignoring case and whose
// sort keys would not; the collator's sort keys elsewhere. One key per name, compared plainly:
// asking the collator at each of the n log n comparisons takes seconds for a million layers.
std::vector<std::size_t> orderByCollatorKeys(
    const std::vector<LayerListItem>& items, const std::vector<std::size_t>& named, const QCollator& collator)
{
    std::vector<std::size_t> order;
    if (collator.locale().language() == QLocale::C) {
        std::vector<QString> keys;
        keys.reserve(named.size());
        for (const std::size_t index : named) {
            keys.push_back(items[index].name.toCaseFolded());
        }
        order = orderOfKeys(keys, [](const QString& a, const QString& b) { return a < b; });
    } else {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(named.size());
        for (const std::size_t index : named) {
            keys.push_back(collator.sortKey(items[index].name));
        }
        order = orderOfKeys(
            keys, [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    }
    for (std::size_t& position : order) {
        position = named[position];
    }
    return order;
}

// The weights of the characters of a list of names under a collator, in the collator's order
// of single characters: equal for characters it holds equal ('A' and 'a' when case is ignored),
// 0 for a character it ignores or that is half of a surrogate pair, and for a character that
// no name holds. Names made of weighted characters compare, as a rule, as their strings of
// weights do, which are sorted without asking the collator. A locale may break that rule
// (letters that pair up, as "ch" in Czech; marks that change the letter before them), so the
// order found this way is checked against the collator before it is used.
struct CharacterWeights {
    std::vector<std::uint16_t> weight; ///< by UTF-16 code unit
    int bits = 1; ///< the bits that hold the highest weight
    int perKey = 64; ///< the weights that one 64-bit key holds

    std::uint16_t of(QChar c) const { return weight[c.unicode()]; }
};

CharacterWeights characterWeights(const std::vector<LayerListItem>& items, const QCollator& collator)
{
    std::vector<bool> held(65536, false);
    for (const LayerListItem& item : items) {
        for (const QChar c : item.name) {
            held[c.unicode()] = true;
        }
    }
    std::vector<char16_t> characters;
    for (std::size_t c = 1; c < held.size(); ++c) {
        const auto unit = static_cast<char16_t>(c);
        if (held[c] && !QChar::isSurrogate(unit)
            && collator.compare(QStringView(&unit, 1), QStringView()) != 0) {
            characters.push_back(unit);
        }
    }
    std::sort(characters.begin(), characters.end(), [&collator](const char16_t& a, const char16_t& b) {
        return collator.compare(QStringView(&a, 1), QStringView(&b, 1)) < 0;
    });
    CharacterWeights weights;
    weights.weight.assign(65536, 0);
    std::uint16_t weight = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i == 0
            || collator.compare(QStringView(&characters[i - 1], 1), QStringView(&characters[i], 1)) != 0) {
            ++weight;
        }
        weights.weight[characters[i]] = weight;
    }
    while (weights.bits < 16 && (weight >> weights.bits) != 0) {
        ++weights.bits;
    }
    weights.perKey = 64 / weights.bits;
    return weights;
}

// Whether every character of name has a weight.
bool isWeighted(const QString& name, const CharacterWeights& weights)
{
    return std::all_of(name.cbegin(), name.cend(), [&weights](QChar c) { return weights.of(c) != 0; });
}

// A weighted name's first weights, as many as a key holds, the first in the highest bits:
// comparing two of these numbers compares the names up to that many characters, a shorter name
// before a longer one that begins with it (no weight is 0).
std::uint64_t leadingWeights(const QString& name, const CharacterWeights& weights)
{
    std::uint64_t key = 0;
    for (qsizetype i = 0; i < weights.perKey; ++i) {
        key = (key << weights.bits) | (i < name.size() ? weights.of(name[i]) : 0u);
    }
    return key;
}

// The order of the weighted items (indices into items, all weighted): by their strings of
// weights, equal ones in table order.
std::vector<std::size_t> orderByWeights(const std::vector<LayerListItem>& items,
    const std::vector<std::size_t>& weighted, const CharacterWeights& weights)
{
    struct Key {
        std::uint64_t leading;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(weighted.size());
    for (const std::size_t index : weighted) {
        keys.push_back({leadingWeights(items[index].name, weights), index});
    }
    const auto restLess = [&](const QString& a, const QString& b) {
        const qsizetype common = std::min(a.size(), b.size());
        for (qsizetype i = weights.perKey; i < common; ++i) {
            const std::uint16_t wa = weights.of(a[i]);
            const std::uint16_t wb = weights.of(b[i]);
            if (wa != wb) {
                return wa < wb ? -1 : 1;
            }
        }
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    };
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.leading != b.leading) {
            return a.leading < b.leading;
        }
        const int rest = restLess(items[a.index].name, items[b.index].name);
        return rest != 0 ? rest < 0 : a.index < b.index;
    });
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (const Key& key : keys) {
        order.push_back(key.index);
    }
    return order;
}

// The items in order (indices into items, each once), moved out of items.
std::vector<LayerListItem> movedInOrder(
    std::vector<LayerListItem>& items, const std::vector<std::size_t>& order)
{
    std::vector<LayerListItem> moved;
    moved.reserve(order.size());
    for (const std::size_t index : order) {
        moved.push_back(std::move(items[index]));
    }
    return moved;
}

// Whether the collator puts each of the sorted items before the next one, equal names in table
// order (tableIndex: each item's place in the table). The items are read one after the other:
// reading them in the table's order instead costs a cache miss per name.
bool inCollatorOrder(const std::vector<LayerListItem>& sorted, const std::vector<std::size_t>& tableIndex,
    const QCollator& collator)
{
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const int c = collator.compare(sorted[i - 1].name, sorted[i].name);
        if (c > 0 || (c == 0 && tableIndex[i - 1] > tableIndex[i])) {
            return false;
        }
    }
    return true;
}

// The items of two sorted runs merged as the collator compares the names, equal names in table
// order (firstIndex, secondIndex: each item's place in the table).
std::vector<LayerListItem> mergedInCollatorOrder(std::vector<LayerListItem> first,
    const std::vector<std::size_t>& firstIndex, std::vector<LayerListItem> second,
    const std::vector<std::size_t>& secondIndex, const QCollator& collator)
{
    std::vector<LayerListItem> merged;
    merged.reserve(first.size() + second.size());
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < first.size() && j < second.size()) {
        const int c = collator.compare(second[j].name, first[i].name);
        if (c < 0 || (c == 0 && secondIndex[j] < firstIndex[i])) {
            merged.push_back(std::move(second[j++]));
        } else {
            merged.push_back(std::move(first[i++]));
        }
    }
    std::move(first.begin() + static_cast<std::ptrdiff_t>(i), first.end(), std::back_inserter(merged));
    std::move(second.begin() + static_cast<std::ptrdiff_t>(j), second.end(), std::back_inserter(merged));
    return merged;
}

} // namespace

std::vector<LayerListItem> SortedLayerItems(std::vector<LayerListItem> items)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The names are sorted by the weights of their characters, which costs no collator call per
    // name; only names with a character without a weight by the collator's keys.
    const CharacterWeights weights = characterWeights(items, collator);
    std::vector<std::size_t> weighted;
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < items.size(); ++i) {
        (isWeighted(items[i].name, weights) ? weighted : others).push_back(i);
    }
    const std::vector<std::size_t> weightOrder = orderByWeights(items, weighted, weights);
    std::vector<LayerListItem> sorted = movedInOrder(items, weightOrder);
    if (!inCollatorOrder(sorted, weightOrder, collator)) {
        // The weights do not hold in this locale: all names by the collator's keys.
        for (std::size_t k = 0; k < sorted.size(); ++k) {
            items[weightOrder[k]] = std::move(sorted[k]);
        }
        std::vector<std::size_t> all(items.size());
        std::iota(all.begin(), all.end(), std::size_t {0});
        return movedInOrder(items, orderByCollatorKeys(items, all, collator));
    }
    if (others.empty()) {
        return sorted;
    }
    const std::vector<std::size_t> otherOrder = orderByCollatorKeys(items, others, collator);
    std::vector<LayerListItem> sortedOthers = movedInOrder(items, otherOrder);
    return mergedInCollatorOrder(
        std::move(sorted), weightOrder, std::move(sortedOthers), otherOrder, collator);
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
