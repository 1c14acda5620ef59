#pragma once

#include <QString>

#include "dxf/drawing_model.h"

namespace zelkova {

// A new segment record as the preparation passes append it: end points, layer, linetype and
// colour set, every other field at the zero value of a new table entry (visible, drawn,
// extrusion (0, 0, 0)). Each pass then copies what else its source gives.
inline TAcadLineBlk makeSegment(
    const TAcadPoint& st, const TAcadPoint& ed, const QString& layer, const QString& ltype, SmallInt color)
{
    TAcadLineBlk segment;
    segment.st = st;
    segment.ed = ed;
    segment.layer = layer;
    segment.ltype = ltype;
    segment.color = color;
    return segment;
}

} // namespace zelkova
