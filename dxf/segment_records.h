#pragma once

#include <vector>

#include <QString>

#include "dxf/drawing_model.h"

namespace zelkova {

// Appends a new segment record as the preparation passes make it: end points, layer, linetype
// and colour set, every other field at the zero value of a new table entry (visible, drawn,
// extrusion (0, 0, 0)). The record is built in place; the pass then copies what else its source
// gives into the returned record.
inline TAcadLineBlk& appendSegment(std::vector<TAcadLineBlk>& table, const TAcadPoint& st,
    const TAcadPoint& ed, const QString& layer, const QString& ltype, SmallInt color)
{
    TAcadLineBlk& segment = table.emplace_back();
    segment.st = st;
    segment.ed = ed;
    segment.layer = layer;
    segment.ltype = ltype;
    segment.color = color;
    return segment;
}

} // namespace zelkova
