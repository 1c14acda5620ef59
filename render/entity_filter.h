#pragma once

#include <cstddef>
#include <vector>

#include "dxf/color_mapping.h"
#include "dxf/drawing_model.h"
#include "platform/base/screen_color.h"
#include "render/redraw.h"

namespace zelkova {

// The filters of a redraw shared by the four tables (the layer asked for, the layers' visible
// flags, the view test unless everything is drawn), and the colour an entity is drawn in.
class EntityFilter {
public:
    EntityFilter(
        const TDrawing& drawing, int layerFilter, bool drawAll, ScreenColor background, int colourMode)
        : m_layerFilter(layerFilter)
        , m_drawAll(drawAll)
        , m_background(background & 0xFFFFFF)
        , m_inverse(InvertColor(background))
        , m_colourMode(colourMode)
    {
        // The layers' visible flags as a table of their own, read once per entity without a call
        // into the layer table (answers as IsLayerIndexVisible's).
        m_layerVisible.reserve(drawing.LayerAry.size());
        for (const TLayer& layer : drawing.LayerAry) {
            m_layerVisible.push_back(layer.visible ? 1 : 0);
        }
    }

    // Whether an entity on layer index layindex passes; inView is asked only when needed.
    template <typename InView> bool passes(int layindex, InView&& inView) const
    {
        if (m_layerFilter >= 0) {
            return layindex == m_layerFilter;
        }
        return isLayerVisible(layindex) && (m_drawAll || inView());
    }

    ScreenColor colourOf(ScreenColor penColor) const
    {
        if (m_colourMode == ColourModeInverse || (penColor & 0xFFFFFF) == m_background) {
            return m_inverse;
        }
        return penColor;
    }

private:
    // A layer index outside the table (an entity whose layer is not in it) counts as visible.
    bool isLayerVisible(int layindex) const
    {
        return layindex < 0 || static_cast<std::size_t>(layindex) >= m_layerVisible.size()
            || m_layerVisible[static_cast<std::size_t>(layindex)] != 0;
    }

    std::vector<char> m_layerVisible;
    int m_layerFilter;
    bool m_drawAll;
    ScreenColor m_background;
    ScreenColor m_inverse;
    int m_colourMode;
};

} // namespace zelkova
