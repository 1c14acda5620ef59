#pragma once

#include <cstddef>

#include "dxf/drawing_model.h"
#include "dxf/dxf_constants.h"
#include "dxf/geometry.h"

// Curves to straight segments of LineAry, and the object-to-world mapping of segments and texts
// that carry an extrusion direction other than (0, 0, 1). Each pass appends to LineAry once per
// load; running one twice over the same tables would convert twice.
namespace zelkova {

// Replaces visible circles by n + 1 chords, n = 360/step - 0.5 rounded (36 for step 10), and
// marks each converted circle with code67 = -1 so it is neither drawn nor measured again. With
// convertAll false only circles whose extrusion is not (0, 0, 1) are converted. step in degrees,
// greater than 0 (nothing is converted otherwise). Chords copy code210, layer, ltype and colour.
void CirclesToSegments(TDrawing& drawing, double step, bool convertAll);

// Replaces visible arcs by chords from the start angle in steps of step degrees, the last chord
// ending exactly at the end angle; an arc whose start is past its end runs through 0 degrees.
// Marks and filters like CirclesToSegments.
void ArcsToSegments(TDrawing& drawing, double step, bool convertAll);

// Every visible ellipse and elliptical arc to chords, in steps of step degrees of the ellipse
// parameter, skipping chords shorter than the point tolerance. An end parameter not greater than
// the start runs through parameter 0 (2 pi is added, as for arcs). The chords are in world
// coordinates and carry the extrusion (0, 0, 1).
void EllipsesToSegments(TDrawing& drawing, double step);

// Every visible planar spline (flag 8) as its open control polygon; knots and weights are not
// used. The segments copy bname, layer, colour and linetype and keep extrusion (0, 0, 0).
void SplinesToSegments(TDrawing& drawing);

// Maps both end points of every segment whose extrusion is not (0, 0, 1) from its object
// coordinate system to world coordinates; the extrusion is kept.
void SegmentsOcsToWcs(TDrawing& drawing);

// Maps both end points of one segment from the object coordinate system of its extrusion to
// world coordinates, whatever the extrusion.
void MapSegmentToWorld(TAcadLineBlk& line);

// SegmentsOcsToWcs for one segment. Inline for the sweeps over every segment, where nearly all
// carry the default extrusion and need only the test.
inline void SegmentOcsToWcs(TAcadLineBlk& line)
{
    if (!SamePoint(line.code210, DefaultExtrusion, PointTolerance)) {
        MapSegmentToWorld(line);
    }
}

// Maps pt10, pt11 and the rotation of every text whose extrusion is not (0, 0, 1), visible or
// not, so that the text keeps its direction as seen in plan.
void TextsOcsToWcs(TDrawing& drawing);

// About how many segments CirclesToSegments, ArcsToSegments (over the arcs there are now),
// EllipsesToSegments and SplinesToSegments would append to LineAry: a capacity hint, so that the
// table can be grown once for all the passes.
std::size_t CurveSegmentsHint(const TDrawing& drawing, double step, bool convertAll);

} // namespace zelkova
