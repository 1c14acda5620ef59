#include "dxf/layer_lookup.h"

#include <cstdint>

#include "platform/base/vector_state.h"

namespace zelkova {

LayerLookup::LayerLookup(const std::vector<TLayer>& layers)
    : m_layers(layers)
{
    m_firstIndex.reserve(static_cast<qsizetype>(layers.size()));
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (!m_firstIndex.contains(layers[i].Name)) {
            m_firstIndex.insert(layers[i].Name, static_cast<int>(i));
        }
    }
    clearUpperVectorState(); // after hashing names
}

int LayerLookup::indexOf(const QString& name) const
{
    // Equal storage means equal text: a hit needs no hashing and no comparison of characters.
    const QChar* data = name.constData();
    const auto slot = (reinterpret_cast<std::uintptr_t>(data) >> 4) * 0x9E3779B97F4A7C15ull >> 56;
    CacheEntry& entry = m_cache[slot % CacheSize];
    if (entry.data == data && entry.size == name.size()) {
        return entry.index;
    }
    const int index = m_firstIndex.value(name, -1);
    clearUpperVectorState(); // after hashing the name
    entry = {data, name.size(), index};
    return index;
}

bool LayerLookup::isVisible(const QString& name) const
{
    const int index = indexOf(name);
    return index < 0 || m_layers[static_cast<std::size_t>(index)].visible;
}

} // namespace zelkova
