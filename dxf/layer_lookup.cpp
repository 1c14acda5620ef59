#include "dxf/layer_lookup.h"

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
}

int LayerLookup::indexOf(const QString& name) const
{
    return m_firstIndex.value(name, -1);
}

bool LayerLookup::isVisible(const QString& name) const
{
    const int index = indexOf(name);
    return index < 0 || m_layers[static_cast<std::size_t>(index)].visible;
}

} // namespace zelkova
