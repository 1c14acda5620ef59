#pragma once

#include <cstddef>

#include "dxf/drawing_model.h"

namespace zelkova {

// The last three passes of a load in one sweep over the drawing tables: SegmentsOcsToWcs on the
// first ocsSegments segments, CalcDrawExtents and ResolveEntityPens. The result is that of the
// three passes run one after the other, provided the passes between the coordinate mapping and
// the extents only appended segments (they never read the earlier ones).
void MapExtentsAndPens(TDrawing& drawing, std::size_t ocsSegments);

} // namespace zelkova
