#pragma once

#include <vector>

#include <QHash>
#include <QString>

#include "dxf/drawing_model.h"

namespace zelkova {

// The layer table indexed by name once, for the passes that look up one layer per entity over
// large tables. Same answers as the linear scans of color_mapping.h (first match in table
// order, exact comparison); valid while the layer table is not changed.
class LayerLookup {
public:
    explicit LayerLookup(const std::vector<TLayer>& layers);

    // Index of the first layer of that name, -1 when there is none.
    int indexOf(const QString& name) const;

    // The visible flag of the first layer of that name; true when there is none.
    bool isVisible(const QString& name) const;

private:
    const std::vector<TLayer>& m_layers;
    QHash<QString, int> m_firstIndex;
};

} // namespace zelkova
