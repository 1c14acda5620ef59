#pragma once

#include <array>
#include <vector>

#include <QHash>
#include <QString>

#include "dxf/drawing_model.h"

namespace zelkova {

// The layer table indexed by name once, for the passes that look up one layer per entity over
// large tables. Same answers as the linear scans of color_mapping.h (first match in table
// order, exact comparison); valid while the layer table is not changed and no record's layer
// string is freed (the reader shares one string per name among all records, so a small cache
// keyed by the string's storage answers most look-ups without hashing).
class LayerLookup {
public:
    explicit LayerLookup(const std::vector<TLayer>& layers);

    // Index of the first layer of that name, -1 when there is none.
    int indexOf(const QString& name) const;

    // The visible flag of the first layer of that name; true when there is none.
    bool isVisible(const QString& name) const;

private:
    struct CacheEntry {
        const QChar* data = nullptr;
        qsizetype size = 0;
        int index = -1;
    };
    static constexpr std::size_t CacheSize = 256;

    const std::vector<TLayer>& m_layers;
    QHash<QString, int> m_firstIndex;
    mutable std::array<CacheEntry, CacheSize> m_cache {};
};

} // namespace zelkova
