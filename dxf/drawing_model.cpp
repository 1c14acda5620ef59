/*
 * Builds a default layer record, and resets every table of a drawing while keeping its extents.
 */
#include "dxf/drawing_model.h"

namespace zelkova {

TLayer makeDefaultLayer(const QString& name)
{
    TLayer layer;
    layer.Name = name;
    layer.color = 7;
    layer.code70 = 0;
    layer.ltype = QStringLiteral("CONTINUOUS");
    layer.visible = true;
    return layer;
}

void TDrawing::clearTables()
{
    const auto extents = DrawExtents;
    *this = TDrawing {};
    DrawExtents = extents;
}

} // namespace zelkova
